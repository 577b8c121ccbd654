// Which of our outputs the compositor's libinput debounces, judged from what
// could be found out at start, and so what the desktop does about it.
//
// libinput debounces the buttons of every pointer device (see ButtonPace)
// but two kinds: a device its quirks give ModelBouncingKeys, which our
// quirks file does for the virtual mouse by its name (libinput reads quirks
// once, when the compositor starts, so the file counts only if it was there
// then), and from 1.29.2 on every virtual (uinput) device, which the virtual
// mouse and the copies of grabbed mice all are. A press through an output
// libinput debounces must keep its pace. A copy libinput leaves alone passes
// the mouse's own contact bounce on, so then we debounce that mouse
// ourselves. What cannot be told is taken the safe way: paced, and
// debounced by us.
#pragma once

#include <chrono>
#include <compare>
#include <optional>
#include <string_view>

namespace pressomat::evdev {

struct LibinputVersion {
  int major = 0;
  int minor = 0;
  int micro = 0;
  friend auto operator<=>(const LibinputVersion&, const LibinputVersion&) = default;
};

// The upstream version a package version names ("1.22.1-1",
// "1:1.29.2-1ubuntu1", "1.30.0-1" of pacman); nullopt when it names none.
std::optional<LibinputVersion> upstreamVersion(std::string_view packageVersion);

// What was found out about the process that reads the input devices for the
// desktop: the Wayland compositor, or the X server.
struct LibinputFindings {
  using Time = std::chrono::system_clock::time_point;
  // Whether it was seen to run libinput, and of which version when the
  // package the library came from tells.
  bool runsLibinput = false;
  std::optional<LibinputVersion> version;
  std::optional<Time> started;
  // When our quirks file was put in its place; nullopt when it is not there.
  std::optional<Time> quirksSince;
};

// What the desktop does.
struct Debouncing {
  bool paceVirtualMouse = true;
  bool paceCopies = true;
  bool debounceCopies = true;  // the grabbed mice's buttons, before their copies
  friend bool operator==(const Debouncing&, const Debouncing&) = default;
};

class LibinputOutlook {
 public:
  // The first release whose debouncing leaves virtual devices alone.
  static constexpr LibinputVersion kLeavesVirtualDevicesAlone{1, 29, 2};
  // The first that reads quirks files.
  static constexpr LibinputVersion kReadsQuirksFiles{1, 12, 0};

  explicit LibinputOutlook(const LibinputFindings& found);
  Debouncing debouncing() const;

 private:
  enum class Debounces { yes, no, unknown };
  static bool quirksRead(const LibinputFindings& found);

  Debounces virtualMouse_ = Debounces::unknown;
  Debounces copies_ = Debounces::unknown;
};

}  // namespace pressomat::evdev
