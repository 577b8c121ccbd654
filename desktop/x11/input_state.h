// The key and button state the X11 desktop answers queries from, kept from
// the XInput2 raw events it receives anyway, so that a query costs no
// request to the server. The server is asked only where events cannot
// tell: at the start, after a grab changed which devices drive the core
// pointer, after the device hierarchy changed, and again after a failed
// attempt. A failed attempt changes nothing that events have told.
//
// Plain C++: the X11 desktop feeds it what it reads and asks it what to
// answer.
#pragma once

#include <bitset>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "common/form_types.h"
#include "desktop/desktop_input.h"
#include "desktop/x11/core_pointer_buttons.h"
#include "desktop/x11/hot_keys.h"
#include "desktop/x11/pointer_mapping.h"
#include "desktop/x11/user_button_tracker.h"

namespace pressomat::x11 {

// X numbers the logical buttons from 1: left, middle, right, as ButtonIndex
// orders them.
constexpr int logicalButtonOf(ButtonIndex button) { return static_cast<int>(button) + 1; }

// What the server says of the keys and pointer devices at one moment.
struct ServerInputState {
  struct PointerDevice {
    enum Role { corePointer, attached, floating };
    int id = 0;
    Role role = attached;
    std::bitset<256> physicalButtonsDown;
  };
  HotKeys::Keycodes keysDown;
  std::vector<PointerDevice> pointers;
};

// The clock the X11 desktop stamps its events with.
inline UserButtonTracker::Millis steadyNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class InputState {
 public:
  using Millis = UserButtonTracker::Millis;

  void setKeyboardMapping(int minKeycode, const std::vector<unsigned long>& keysyms) {
    hotKeys_.setKeyboardMapping(minKeycode, keysyms);
  }
  void setPointerMapping(PointerMapping mapping) { mapping_ = std::move(mapping); }
  const PointerMapping& pointerMapping() const { return mapping_; }

  // Whether the server must be asked before the next answer.
  bool needsServerState() const { return needsServerState_; }
  // Events alone can no longer tell: ask the server before the next answer.
  void eventsCannotTell() { needsServerState_ = true; }
  // The server's answer, read before the events still waiting to be taken;
  // nullopt when asking failed: what events told stands, and the server is
  // asked again before the next answer.
  void serverAnswered(const std::optional<ServerInputState>& state, Millis now);

  void rawKey(int keycode, bool press) { hotKeys_.keyEvent(keycode, press); }
  // A raw button event of the core pointer from `sourceDevice`; returns the
  // logical button, 0 for buttons that are not ours to answer for (the wheel).
  int rawButton(int sourceDevice, int physicalButton, bool press, Millis now);
  void deviceRemoved(int device) { corePointer_.deviceGone(device); }
  // We sent a press or release of a logical button through XTest.
  void sent(int logicalButton, bool press, Millis now);

  // Whether the user holds a logical button (left, middle, right: 1 to 3).
  bool userHolds(int logicalButton) const {
    return isOurs(logicalButton) && user_.userHeld(logicalButton - 1);
  }
  // The KeyState of a virtual key; clears its pressed-since-the-query bit.
  // nullopt for a key we do not answer for.
  std::optional<KeyState> query(std::int32_t virtualKey);
  // The logical buttons the core pointer holds by a press of ours that the
  // user no longer backs: to be released.
  std::vector<int> buttonsLeftDownByUs(Millis now);

 private:
  static bool isOurs(int logicalButton) {
    return logicalButton >= 1 && logicalButton <= UserButtonTracker::kButtons;
  }
  CorePointerButtons::Held logicalButtons(const std::bitset<256>& physical) const;
  KeyState button(int logicalButton);

  HotKeys hotKeys_;
  PointerMapping mapping_;
  CorePointerButtons corePointer_;
  UserButtonTracker user_;
  bool needsServerState_ = true;
};

}  // namespace pressomat::x11
