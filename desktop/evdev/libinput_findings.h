// Finds out at start what LibinputOutlook judges, from the system's own
// files, without root and without libinput: which process reads the input
// devices for the desktop (the one at the other end of its socket), when it
// started, whether it has libinput loaded and which package's library that
// is, and since when our quirks file is in place.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>

#include "desktop/evdev/libinput_outlook.h"

namespace pressomat::evdev {

// The process at the other end of a connected Unix socket; nullopt when the
// kernel does not tell (another kind of socket, or a process out of sight).
std::optional<pid_t> peerProcess(int socketFd);

// The process that serves the desktop: the Wayland compositor listening at
// `waylandDisplay` (a name in `runtimeDir`, or a path) when there is one,
// asked through a connection made for a moment; else the X server at the
// other end of `xConnection` (-1: none).
std::optional<pid_t> desktopServer(const char* waylandDisplay, const char* runtimeDir,
                                   int xConnection);

// What the files under `root` (/proc, the package databases, `quirksFile`)
// tell of the libinput `server` runs, or one of its children (a compositor
// started by a wrapper that keeps its socket), and of our quirks file.
LibinputFindings findLibinput(std::optional<pid_t> server, const std::filesystem::path& quirksFile,
                              const std::filesystem::path& root = "/");

}  // namespace pressomat::evdev
