// What the button watch knows of one button of the user's hand, from the
// system's state when the watch begins and from the events its hook sees
// after that.
//
// A button the user already holds when the watch begins must be clicked
// from the first tick, so the watch starts from the system's state. That
// state cannot tell the hand from injected input: a click of ours (or of
// another program) whose press has taken effect and whose release is still
// on its way reads as held. So a hold read at the start only seems held
// until the hand is heard from, and a release that is no re-click of ours
// ends it, as it ends the press it belongs to.
#pragma once

#include <cstdint>

namespace pressomat::win32 {

enum class HandHold : std::uint8_t {
  up,
  seemsHeld,  // down in the system's state at the start; the hand not heard from since
  held,       // pressed by the hand, as the hook saw it
};

// A press or release of the button as the hook sees it.
struct HookedButtonEvent {
  bool press = false;
  bool injected = false;  // sent by a program, not the hand
  bool reClick = false;   // one of our re-click's events, tagged as such
};

constexpr HandHold holdAtStart(bool systemHolds) {
  return systemHolds ? HandHold::seemsHeld : HandHold::up;
}

constexpr HandHold holdAfter(HandHold now, HookedButtonEvent event) {
  if (!event.injected) return event.press ? HandHold::held : HandHold::up;
  if (now == HandHold::seemsHeld && !event.press && !event.reClick) return HandHold::up;
  return now;
}

constexpr bool isHeld(HandHold hold) { return hold != HandHold::up; }

}  // namespace pressomat::win32
