// Which mouse buttons the user holds, told apart from the presses we inject.
//
// Our own synthetic events come back from the X server as raw events just
// like the user's, from the same kind of device. So we count the presses and
// releases we sent per button and take the next raw events of that kind to
// be ours. "Held" then means held by the user: our re-click's press never
// keeps a button "held" after the user has let it go, and a button that we
// pressed and the user has let go of is reported so it can be released.
#pragma once

#include <array>
#include <cstdint>

namespace pressomat::x11 {

class UserButtonTracker {
 public:
  using Millis = std::int64_t;
  static constexpr int kButtons = 3;  // logical buttons 1..3 at indices 0..2
  // Events of ours that have not come back by then never will; forgetting
  // them keeps one lost event from hiding the user's next ones.
  static constexpr Millis kReturnTimeoutMs = 1000;

  // We sent a press or release of `button` (0..2).
  void sent(int button, bool press, Millis now);
  // The server reported a raw press or release of `button`.
  void rawEvent(int button, bool press, Millis now);
  // The server's button state from a pointer query made before the raw
  // events that follow it are fed in.
  void serverState(int button, bool down, Millis now);

  bool userHeld(int button) const { return buttons_[index(button)].userHeld; }
  // Whether the user pressed it since the previous call; clears the bit.
  bool takeUserPressed(int button);
  // The server shows it down, the user does not hold it, our last event
  // for it was a press and all our events have come back: we left it down.
  bool leftDownByUs(int button, bool serverDown, Millis now);

 private:
  struct Button {
    int pendingPresses = 0;
    int pendingReleases = 0;
    Millis lastSent = 0;
    bool userHeld = false;
    bool userPressed = false;
    bool ourPressDown = false;
  };
  static std::size_t index(int button) { return static_cast<std::size_t>(button); }
  Button& expire(int button, Millis now);

  std::array<Button, kButtons> buttons_{};
};

}  // namespace pressomat::x11
