#include "desktop/x11/user_button_tracker.h"

namespace pressomat::x11 {

UserButtonTracker::Button& UserButtonTracker::expire(int button, Millis now) {
  Button& b = buttons_[index(button)];
  if (now - b.lastSent > kReturnTimeoutMs) {
    b.pendingPresses = 0;
    b.pendingReleases = 0;
  }
  return b;
}

void UserButtonTracker::sent(int button, bool press, Millis now) {
  Button& b = expire(button, now);
  (press ? b.pendingPresses : b.pendingReleases) += 1;
  b.ourPressDown = press;
  b.lastSent = now;
}

void UserButtonTracker::rawEvent(int button, bool press, Millis now) {
  Button& b = expire(button, now);
  int& pending = press ? b.pendingPresses : b.pendingReleases;
  if (pending > 0) {
    --pending;
    return;
  }
  b.userHeld = press;
  if (press) b.userPressed = true;
}

void UserButtonTracker::serverState(int button, bool down, Millis now) {
  Button& b = expire(button, now);
  if (b.pendingPresses > 0 || b.pendingReleases > 0) return;
  if (!down) {
    // Up for everyone: nobody holds it, whatever events were missed.
    b.userHeld = false;
    b.ourPressDown = false;
  } else if (!b.ourPressDown) {
    // Down, and not by a press of ours.
    b.userHeld = true;
  }
}

bool UserButtonTracker::takeUserPressed(int button) {
  Button& b = buttons_[index(button)];
  const bool pressed = b.userPressed;
  b.userPressed = false;
  return pressed;
}

bool UserButtonTracker::leftDownByUs(int button, bool serverDown, Millis now) {
  const Button& b = expire(button, now);
  return serverDown && !b.userHeld && b.ourPressDown && b.pendingPresses == 0 &&
         b.pendingReleases == 0;
}

}  // namespace pressomat::x11
