// What every DesktopInput backend promises the click engine and the window,
// as a typed test suite that each backend runs with a rig of its own. The
// rig plays the user's hand and looks at the desktop from outside:
//
//   DesktopInput& desktop();
//   void press(HandKey key);
//   void release(HandKey key);
//   // What the hand did and what the desktop sent have reached each other.
//   void settle();
//   // Whether the desktop's pointer shows the logical button (1 to 3) down.
//   bool pointerShowsDown(int logicalButton);
//   // Whether the desktop tells where its pointer is (a Wayland session
//   // tells no client); only a rig whose desktop does can move it:
//   static constexpr bool kPointerHasAPosition;
//   void movePointer(ScreenPoint to);
//
// A backend's test instantiates the suite with its rig, in this namespace:
//   INSTANTIATE_TYPED_TEST_SUITE_P(Fake, DesktopInputContract, FakeHand);
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "desktop/desktop_input.h"

namespace pressomat {

inline void PrintTo(const ScreenPoint& p, std::ostream* out) { *out << p.x << "," << p.y; }

namespace contract {

// The keys and buttons the hand presses: Ctrl and Shift have two keys each.
enum class HandKey {
  scrollLock,
  leftControl,
  rightControl,
  leftShift,
  rightShift,
  leftButton,
  middleButton,
  rightButton,
};

struct KeyOfHand {
  const char* name;
  HandKey key;
  std::int32_t virtualKey;
};
inline constexpr KeyOfHand kHandKeys[] = {
    {"Scroll Lock", HandKey::scrollLock, vk::kScroll},
    {"left Ctrl", HandKey::leftControl, vk::kControl},
    {"right Ctrl", HandKey::rightControl, vk::kControl},
    {"left Shift", HandKey::leftShift, vk::kShift},
    {"right Shift", HandKey::rightShift, vk::kShift},
    {"left button", HandKey::leftButton, vk::kLButton},
    {"middle button", HandKey::middleButton, vk::kMButton},
    {"right button", HandKey::rightButton, vk::kRButton},
};

struct ButtonFlags {
  int logicalButton;
  HandKey key;
  std::int32_t virtualKey, down, up;
};
inline constexpr ButtonFlags kButtons[] = {
    {1, HandKey::leftButton, vk::kLButton, mouse_flag::kLeftDown, mouse_flag::kLeftUp},
    {2, HandKey::middleButton, vk::kMButton, mouse_flag::kMiddleDown, mouse_flag::kMiddleUp},
    {3, HandKey::rightButton, vk::kRButton, mouse_flag::kRightDown, mouse_flag::kRightUp},
};

template <class Rig>
class DesktopInputContract : public ::testing::Test {
 protected:
  DesktopInput& desktop() { return rig.desktop(); }
  // A query that must be answered; a failed one reads as 0x7fff, which no
  // KeyState equals.
  int query(std::int32_t virtualKey) {
    const auto state = desktop().GetAsyncKeyState(virtualKey);
    EXPECT_TRUE(state.has_value()) << "key " << virtualKey << " unanswered";
    return state ? *state : 0x7fff;
  }
  bool send(std::int32_t flag) { return desktop().mouse_event(flag, 0, 0, 0, 0); }

  Rig rig;
};

TYPED_TEST_SUITE_P(DesktopInputContract);

TYPED_TEST_P(DesktopInputContract, APressReadsFreshOnceThenHeldThenUpWhenLetGo) {
  for (const KeyOfHand& k : kHandKeys) {
    SCOPED_TRACE(k.name);
    this->rig.press(k.key);
    this->rig.settle();
    EXPECT_EQ(this->query(k.virtualKey), key_state::kFreshPress);
    EXPECT_EQ(this->query(k.virtualKey), key_state::kDown);
    this->rig.release(k.key);
    this->rig.settle();
    EXPECT_EQ(this->query(k.virtualKey), key_state::kUp);
  }
}

TYPED_TEST_P(DesktopInputContract, APressAndReleaseBetweenQueriesReadsTappedOnce) {
  for (const KeyOfHand& k : kHandKeys) {
    SCOPED_TRACE(k.name);
    this->rig.press(k.key);
    this->rig.release(k.key);
    this->rig.settle();
    EXPECT_EQ(this->query(k.virtualKey), key_state::kTapped);
    EXPECT_EQ(this->query(k.virtualKey), key_state::kUp);
  }
}

TYPED_TEST_P(DesktopInputContract, ThePressedBitIsPerKeyAndClearedOnlyByItsOwnQuery) {
  this->rig.press(HandKey::scrollLock);
  this->rig.press(HandKey::leftControl);
  this->rig.press(HandKey::leftButton);
  this->rig.release(HandKey::leftButton);
  this->rig.settle();
  EXPECT_EQ(this->query(vk::kScroll), key_state::kFreshPress);
  EXPECT_EQ(this->query(vk::kScroll), key_state::kDown);
  EXPECT_EQ(this->query(vk::kShift), key_state::kUp);
  EXPECT_EQ(this->query(vk::kRButton), key_state::kUp);
  EXPECT_EQ(this->query(vk::kControl), key_state::kFreshPress);
  EXPECT_EQ(this->query(vk::kLButton), key_state::kTapped);
  EXPECT_EQ(this->query(vk::kControl), key_state::kDown);
  this->rig.release(HandKey::scrollLock);
  this->rig.release(HandKey::leftControl);
}

TYPED_TEST_P(DesktopInputContract, CtrlAndShiftAreDownWhileEitherOfTheirKeysIs) {
  const struct Pair {
    const char* name;
    HandKey left, right;
    std::int32_t virtualKey;
  } pairs[] = {{"Ctrl", HandKey::leftControl, HandKey::rightControl, vk::kControl},
               {"Shift", HandKey::leftShift, HandKey::rightShift, vk::kShift}};
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.name);
    for (const bool leftGoesFirst : {true, false}) {
      SCOPED_TRACE(leftGoesFirst ? "left let go first" : "right let go first");
      this->rig.press(p.left);
      this->rig.press(p.right);
      this->rig.release(leftGoesFirst ? p.left : p.right);
      this->rig.settle();
      EXPECT_LT(this->query(p.virtualKey), 0) << "the other key holds it";
      this->rig.release(leftGoesFirst ? p.right : p.left);
      this->rig.settle();
      EXPECT_EQ(this->query(p.virtualKey), key_state::kUp);
    }
  }
}

TYPED_TEST_P(DesktopInputContract, UnknownKeysAndEventFlagsFail) {
  // 'A', left Ctrl on its own, a code beyond any key, none at all.
  for (const std::int32_t key : {0x41, 0xA2, 0x1234, 0, -1}) {
    SCOPED_TRACE("key " + std::to_string(key));
    EXPECT_FALSE(this->desktop().GetAsyncKeyState(key).has_value());
  }
  // A move, an absolute move, two flags at once, an X button, none.
  for (const std::int32_t flags : {0x0001, 0x8000, mouse_flag::kLeftDown | mouse_flag::kLeftUp,
                                   0x0080, 0}) {
    SCOPED_TRACE("flags " + std::to_string(flags));
    EXPECT_FALSE(this->send(flags));
  }
  this->rig.settle();
  for (const ButtonFlags& b : kButtons) EXPECT_FALSE(this->rig.pointerShowsDown(b.logicalButton));
}

TYPED_TEST_P(DesktopInputContract, OurPressAndReleaseReachThePointerButNeverReadAsTheUsers) {
  for (const ButtonFlags& b : kButtons) {
    SCOPED_TRACE("button " + std::to_string(b.logicalButton));
    EXPECT_TRUE(this->send(b.down));
    this->rig.settle();
    EXPECT_TRUE(this->rig.pointerShowsDown(b.logicalButton));
    EXPECT_EQ(this->query(b.virtualKey), key_state::kUp) << "our press is not the user's";
    EXPECT_TRUE(this->send(b.up));
    this->rig.settle();
    EXPECT_FALSE(this->rig.pointerShowsDown(b.logicalButton));
    EXPECT_EQ(this->query(b.virtualKey), key_state::kUp);
  }
}

TYPED_TEST_P(DesktopInputContract, TheUsersHoldSurvivesOurReClick) {
  for (const ButtonFlags& b : kButtons) {
    SCOPED_TRACE("button " + std::to_string(b.logicalButton));
    this->rig.press(b.key);
    this->rig.settle();
    EXPECT_EQ(this->query(b.virtualKey), key_state::kFreshPress);
    EXPECT_TRUE(this->send(b.up));
    EXPECT_TRUE(this->send(b.down));
    this->rig.settle();
    EXPECT_EQ(this->query(b.virtualKey), key_state::kDown) << "held, and no fresh press";
    this->rig.release(b.key);
    this->rig.settle();
    EXPECT_EQ(this->query(b.virtualKey), key_state::kUp);
    EXPECT_TRUE(this->send(b.up));
    this->rig.settle();
  }
}

TYPED_TEST_P(DesktopInputContract, SleepTakesNoNegativeTime) {
  EXPECT_FALSE(this->desktop().Sleep(-1));
  EXPECT_FALSE(this->desktop().Sleep(-200));
  EXPECT_TRUE(this->desktop().Sleep(0));
  EXPECT_TRUE(this->desktop().Sleep(2));
}

// The engine hands the point on to mouse_event, so every desktop must give
// one; where the pointer is can only be asked of a desktop that knows.
TYPED_TEST_P(DesktopInputContract, GetCursorPosAnswersAPoint) {
  EXPECT_TRUE(this->desktop().GetCursorPos().has_value());
}

// The point only rides along with the events, which act where the pointer
// is: a desktop may answer one read late rather than wait for its server.
TYPED_TEST_P(DesktopInputContract, GetCursorPosReadsWhereThePointerIs) {
  if constexpr (!TypeParam::kPointerHasAPosition) {
    GTEST_SKIP() << "this desktop tells no client where its pointer is";
  } else {
    for (const ScreenPoint p : {ScreenPoint{37, 21}, ScreenPoint{500, 300}, ScreenPoint{0, 0}}) {
      SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
      this->rig.movePointer(p);
      this->desktop().GetCursorPos();
      this->rig.settle();
      EXPECT_EQ(this->desktop().GetCursorPos(), p);
    }
  }
}

REGISTER_TYPED_TEST_SUITE_P(DesktopInputContract, APressReadsFreshOnceThenHeldThenUpWhenLetGo,
                            APressAndReleaseBetweenQueriesReadsTappedOnce,
                            ThePressedBitIsPerKeyAndClearedOnlyByItsOwnQuery,
                            CtrlAndShiftAreDownWhileEitherOfTheirKeysIs,
                            UnknownKeysAndEventFlagsFail,
                            OurPressAndReleaseReachThePointerButNeverReadAsTheUsers,
                            TheUsersHoldSurvivesOurReClick, SleepTakesNoNegativeTime,
                            GetCursorPosAnswersAPoint, GetCursorPosReadsWhereThePointerIs);

}  // namespace contract
}  // namespace pressomat
