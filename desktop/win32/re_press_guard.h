// Keeps a re-click of a held button from outliving the user's hold.
//
// A re-click of a held button goes release, then press: the press stands
// for the user's hand, and if the user let go of the button meanwhile it
// would be a click the user never made, and would keep the button down for
// good. A click of our own goes press, then release, and ends released by
// itself. The guard tells the two apart by the order of what we send: a
// release is a re-click's when it does not end a press of ours, and the
// press right after it is the re-press.
//
// Our thread cannot tell whether the user let go before or after what it
// sends: the desktop takes physical and injected events into one input
// stream and passes each to the low-level hooks in that order before it
// acts on it, while our call returns at once. So the re-click's events
// carry a tag, and the hook, which sees them in their place in the stream,
// holds them back once the user's release has passed before them. A
// release of the user's after them ends our press as the hand would.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pressomat::win32 {

// The extra information that marks a re-click's events for the hook.
inline constexpr std::uintptr_t kReClickTag = 0x5052'4553;

// Whether the hook holds back a mouse-button event on its way: one of our
// re-click's, once the user's hand, as the hook has followed it up to this
// event, no longer holds the button.
constexpr bool holdsBack(bool injected, std::uintptr_t extraInfo, bool userHolds) {
  return injected && extraInfo == kReClickTag && !userHolds;
}

class RePressGuard {
 public:
  static constexpr std::size_t kButtons = 3;  // left, middle, right

  // We send a release of `button`. Returns whether it is a re-click's:
  // it lets go of the user's hold rather than ending a click of ours.
  bool released(std::size_t button);
  // We send a press of `button`. Returns whether it is a re-press: it
  // comes right after a re-click's release and stands for the user's hand.
  bool pressed(std::size_t button);

 private:
  struct Button {
    bool ourPressDown = false;      // a click of ours, its release still to come
    bool userHoldReleased = false;  // our last event released the user's hold
  };
  std::array<Button, kButtons> buttons_{};
};

}  // namespace pressomat::win32
