#include "desktop/win32/re_press_guard.h"

namespace pressomat::win32 {

bool RePressGuard::released(std::size_t button) {
  if (button >= kButtons) return false;
  Button& b = buttons_[button];
  b.userHoldReleased = !b.ourPressDown;
  b.ourPressDown = false;
  return b.userHoldReleased;
}

bool RePressGuard::pressed(std::size_t button) {
  if (button >= kButtons) return false;
  Button& b = buttons_[button];
  const bool rePress = b.userHoldReleased;
  b.userHoldReleased = false;
  // A re-press leaves the button to the user's hand; a click's press is
  // ours until its release.
  b.ourPressDown = !rePress;
  return rePress;
}

}  // namespace pressomat::win32
