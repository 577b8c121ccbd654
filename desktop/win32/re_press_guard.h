// Tells the re-press of a button the user holds from the press of a click
// of our own, by the order of what we sent.
//
// A re-click of a held button goes release, then press: the press stands
// for the user's hand, and if the user let go of the button meanwhile it
// would keep the button down for good, so it must be ended at once. A
// click of our own goes press, then release, and ends released by itself.
// A release is a re-click's when it does not end a press of ours, however
// the user's hand was at that moment: the user may let go between the
// tick's look at the button and our release, and that re-press is the one
// that most needs ending.
#pragma once

#include <array>
#include <cstddef>

namespace pressomat::win32 {

class RePressGuard {
 public:
  static constexpr std::size_t kButtons = 3;  // left, middle, right

  // We sent a release of `button`.
  void released(std::size_t button);
  // We sent a press of `button`; `userHolds` is the user's hand now.
  // Returns whether to release it again at once: a re-press of a button
  // the user no longer holds. That release is part of this decision and is
  // not reported back.
  bool pressedNeedsRelease(std::size_t button, bool userHolds);

 private:
  struct Button {
    bool ourPressDown = false;      // a click of ours, its release still to come
    bool userHoldReleased = false;  // our last event released the user's hold
  };
  std::array<Button, kButtons> buttons_{};
};

}  // namespace pressomat::win32
