// What both Linux backends (X11 and evdev) promise beyond every desktop's
// contract: clicks of a button the user's mouse holds, input that a query
// takes for the tick, and a grabbed mouse in hold mode. A typed test suite
// run with the same rigs as DesktopInputContract, which also give:
//
//   // desktop() is a DesktopBackend.
//   // The hand presses, and the press waits for the desktop, not yet
//   // taken: no event loop runs for it.
//   void pressUntaken(HandKey key);
//   // The hand moves its mouse; the motion waits for the desktop, not yet
//   // taken.
//   void moveMouseBy(int dx, int dy);
//   // From now on, what the pointer passes on to the window under it is
//   // recorded, for clicksSeen.
//   void watchClicks();
//   // What the window under the pointer got of the logical button (1 to 3)
//   // since the last call: "D" a press, "U" a release, in order.
//   std::string clicksSeen(int logicalButton);
//   // The same of what the desktop's own devices sent, whether the window
//   // got it or not.
//   std::string buttonEventsSent(int logicalButton);
//   // How far the pointer moved since the last call.
//   ScreenPoint pointerMovedBy();
//   // Whether the desktop holds a grab of the user's mouse.
//   bool mouseGrabbed();
//
// A backend's test instantiates the suite with its rig, in this namespace:
//   INSTANTIATE_TYPED_TEST_SUITE_P(X11, DesktopBackendContract, X11Hand);
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "click_engine/click_engine.h"
#include "common/form_types.h"
#include "desktop/posix/desktop_backend.h"
#include "tests/desktop/desktop_input_contract.h"

namespace pressomat::contract {

template <class Rig>
class DesktopBackendContract : public ::testing::Test {
 protected:
  DesktopBackend& desktop() { return rig.desktop(); }
  // A query that must be answered; a failed one reads as 0x7fff, which no
  // KeyState equals.
  int query(std::int32_t virtualKey) {
    const auto state = desktop().GetAsyncKeyState(virtualKey);
    EXPECT_TRUE(state.has_value()) << "key " << virtualKey << " unanswered";
    return state ? *state : 0x7fff;
  }
  bool send(std::int32_t flag) { return desktop().mouse_event(flag, 0, 0, 0, 0); }

  // The user holds the left button, whose clicking while held is on: the
  // desktop has grabbed the mouse and passes it on. The event loop runs as
  // the program's does after the mode is set.
  void holdTheLeftButtonInHoldMode() {
    desktop().setClickWhileHeldButtons({1});
    desktop().processEvents();
    rig.press(HandKey::leftButton);
    rig.settle();
    ASSERT_EQ(query(vk::kLButton), key_state::kFreshPress);
    desktop().sendQueued();
    rig.settle();
    ASSERT_TRUE(rig.mouseGrabbed());
    ASSERT_TRUE(desktop().needsEventsBetweenTicks()) << "the grabbed mouse is taken as it comes";
  }

  Rig rig;
};

TYPED_TEST_SUITE_P(DesktopBackendContract);

// The server or compositor passes a press on only while no other device
// holds the button: the auto-click that the user's latching press sets off
// would be swallowed while that press is down. One click a button waits
// instead; the clicks of a long hold are not stored up.
TYPED_TEST_P(DesktopBackendContract, OneClickOfAButtonTheUsersMouseHoldsWaitsUntilItLetsGo) {
  this->rig.watchClicks();
  this->rig.press(HandKey::leftButton);
  this->rig.settle();
  ASSERT_EQ(this->query(vk::kLButton), key_state::kFreshPress);
  for (int click = 0; click < 2; ++click) {
    EXPECT_TRUE(this->send(mouse_flag::kLeftDown));
    EXPECT_TRUE(this->send(mouse_flag::kLeftUp));
  }
  EXPECT_TRUE(this->send(mouse_flag::kRightDown));
  EXPECT_TRUE(this->send(mouse_flag::kRightUp));
  this->desktop().sendQueued();
  EXPECT_EQ(this->rig.clicksSeen(1), "D") << "the user's press alone";
  EXPECT_EQ(this->rig.buttonEventsSent(1), "") << "nothing of the held button is sent";
  EXPECT_EQ(this->rig.clicksSeen(3), "DU") << "a button the user does not hold at once";

  this->rig.release(HandKey::leftButton);
  this->rig.settle();
  EXPECT_EQ(this->query(vk::kLButton), key_state::kUp);
  this->desktop().sendQueued();
  EXPECT_EQ(this->rig.clicksSeen(1), "UDU") << "the user's release, then one click";
  EXPECT_EQ(this->rig.buttonEventsSent(1), "DU");
  const HeldBackTally tally = this->desktop().takeHeldBackTally();
  EXPECT_EQ(tally.notSent, (std::array<int, 3>{2, 0, 0}));
  EXPECT_EQ(tally.sentLater, (std::array<int, 3>{1, 0, 0}));
  EXPECT_FALSE(this->rig.pointerShowsDown(1));
  EXPECT_EQ(this->rig.clicksSeen(3), "");
}

// A pause, an unlatch or a change of mode drops the click that waits.
TYPED_TEST_P(DesktopBackendContract, AWaitingClickThatIsDroppedNeverGoes) {
  this->rig.watchClicks();
  this->rig.press(HandKey::rightButton);
  this->rig.settle();
  ASSERT_EQ(this->query(vk::kRButton), key_state::kFreshPress);
  EXPECT_TRUE(this->send(mouse_flag::kRightDown));
  EXPECT_TRUE(this->send(mouse_flag::kRightUp));
  this->desktop().sendQueued();
  this->desktop().dropHeldBackClick(buttonRight);

  this->rig.release(HandKey::rightButton);
  this->rig.settle();
  EXPECT_EQ(this->query(vk::kRButton), key_state::kUp);
  this->desktop().sendQueued();
  EXPECT_EQ(this->rig.clicksSeen(3), "DU") << "the user's click alone";
  EXPECT_EQ(this->rig.buttonEventsSent(3), "");
  const HeldBackTally tally = this->desktop().takeHeldBackTally();
  EXPECT_EQ(tally.notSent, (std::array<int, 3>{0, 0, 1}));
  EXPECT_EQ(tally.sentLater, (std::array<int, 3>{0, 0, 0}));
  EXPECT_FALSE(this->rig.pointerShowsDown(3));
}

// Within one tick the left button is sampled, then the user presses it,
// then Scroll Lock's query takes the press: the tick must learn that input
// came while it sampled, or it may rest on a stale sample.
TYPED_TEST_P(DesktopBackendContract, APressThatAnotherKeysQueryTakesCountsAsInputTaken) {
  ASSERT_EQ(this->query(vk::kLButton), key_state::kUp);
  const std::uint64_t before = this->desktop().inputTaken();
  this->query(vk::kScroll);
  EXPECT_EQ(this->desktop().inputTaken(), before) << "nothing came";

  this->rig.pressUntaken(HandKey::leftButton);
  this->query(vk::kScroll);
  EXPECT_NE(this->desktop().inputTaken(), before);
  EXPECT_EQ(this->query(vk::kLButton), key_state::kFreshPress)
      << "the press waits for the next tick";
  this->rig.release(HandKey::leftButton);
}

// A doubled re-click sleeps between its two pairs; the user's hand on the
// grabbed mouse must not freeze meanwhile.
TYPED_TEST_P(DesktopBackendContract, TheGrabbedMouseIsPassedOnWhileTheDoubleClickPauseSleeps) {
  this->holdTheLeftButtonInHoldMode();
  if (::testing::Test::HasFatalFailure()) return;
  this->rig.pointerMovedBy();

  this->rig.moveMouseBy(30, -20);
  EXPECT_TRUE(this->desktop().Sleep(ClickEngine::kDoubleClickPauseMs));
  EXPECT_EQ(this->rig.pointerMovedBy(), (ScreenPoint{30, -20}))
      << "passed on during the pause, not after it";
  this->rig.release(HandKey::leftButton);
}

// A re-click is our release of the button the user holds, then our press.
// Once the desktop knows that the user let go in between, the press would
// be a click the user never asked for, and would leave the button down.
TYPED_TEST_P(DesktopBackendContract, AReClicksPressAfterTheUserLetGoIsNotSent) {
  this->rig.watchClicks();
  this->holdTheLeftButtonInHoldMode();
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_TRUE(this->send(mouse_flag::kLeftUp));
  this->desktop().sendQueued();
  this->rig.release(HandKey::leftButton);
  this->rig.settle();
  // The event loop takes the grabbed mouse as it comes; a query reads what
  // that brought.
  this->desktop().processEvents();
  this->rig.settle();
  EXPECT_EQ(this->query(vk::kLButton), key_state::kUp);

  EXPECT_TRUE(this->send(mouse_flag::kLeftDown));
  this->desktop().sendQueued();
  EXPECT_EQ(this->rig.clicksSeen(1), "DU") << "the user's press, then our release: no press after";
  EXPECT_FALSE(this->rig.pointerShowsDown(1));
}

REGISTER_TYPED_TEST_SUITE_P(DesktopBackendContract,
                            OneClickOfAButtonTheUsersMouseHoldsWaitsUntilItLetsGo,
                            AWaitingClickThatIsDroppedNeverGoes,
                            APressThatAnotherKeysQueryTakesCountsAsInputTaken,
                            TheGrabbedMouseIsPassedOnWhileTheDoubleClickPauseSleeps,
                            AReClicksPressAfterTheUserLetGoIsNotSent);

}  // namespace pressomat::contract
