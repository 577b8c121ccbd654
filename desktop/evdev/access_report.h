// What the evdev desktop could not get at start, and what to tell the user:
// what is missing and the one command that fixes it.
#pragma once

#include <string>
#include <vector>

namespace pressomat::evdev {

struct AccessReport {
  // Input device nodes that refused to open for lack of permission.
  int devicesDenied = 0;
  // errno of making the virtual mouse through /dev/uinput; 0 when it worked.
  int uinputError = 0;
  // Where our udev rule for /dev/uinput is installed (the package's or an
  // install's); empty when it is nowhere udev reads rules.
  std::string installedRule;
  // There is no /dev/input at all: no evdev in the kernel.
  bool inputFolderMissing = false;
};

// The folders udev reads rules from, the administrator's first.
std::vector<std::string> udevRuleFolders();
// The path of our udev rule in the first of `folders` that holds it; empty
// when none does.
std::string findInstalledRule(const std::vector<std::string>& folders);

// Empty when nothing is missing; otherwise one paragraph per problem, each
// ending with its fix on a line of its own.
std::string accessMessage(const AccessReport& report);

// One line for a device plugged in while the program runs that stays closed
// to us.
std::string refusedLater(const std::string& node);

}  // namespace pressomat::evdev
