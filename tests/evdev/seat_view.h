// The pointer as a compositor makes it of the devices it reads, for the
// evdev desktop's tests: a button is down while any device holds it, so a
// press reaches the window under the pointer only when no other device held
// the button, and a release only when none holds it any more. A key event
// that repeats what its device already holds is dropped, as the kernel
// drops it.
#pragma once

#include <map>
#include <set>
#include <string>

#include "desktop/desktop_input.h"

namespace pressomat::evdev::testing {

class SeatView {
 public:
  // An event the compositor read from `device`: keys and relative motion
  // count, the rest is ignored. False for a key event that was dropped.
  bool event(const std::string& device, int type, int code, int value);
  // The device went away: what it held is let go.
  void gone(const std::string& device);

  bool down(int code) const;
  // What the window got of the button since the last call: "D" a press,
  // "U" a release, in order.
  std::string takeClicks(int code);
  // How far the pointer moved since the last call.
  ScreenPoint takeMotion();

 private:
  bool key(const std::string& device, int code, bool press);

  // By device, the buttons and keys it holds.
  std::map<std::string, std::set<int>> held_;
  std::map<int, std::string> clicks_;
  ScreenPoint moved_;
};

}  // namespace pressomat::evdev::testing
