// When the user's mouse is grabbed, what is relayed while it is, and that
// letting go never leaves a button of ours pressed.
#include "desktop/x11/pointer_grab_plan.h"

#include <gtest/gtest.h>

namespace pressomat::x11 {
namespace {

using Step = PointerGrabPlan::Step;
using Steps = PointerGrabPlan::Steps;
constexpr int kMouse = 6;
constexpr int kLeft = 1, kRight = 3;

PointerGrabPlan::Buttons down(std::initializer_list<int> buttons) {
  PointerGrabPlan::Buttons set;
  for (int b : buttons) set[static_cast<std::size_t>(b)] = true;
  return set;
}

// The left button armed, held on the mouse and grabbed; one re-click sent.
PointerGrabPlan grabbedWhileClicking() {
  PointerGrabPlan plan;
  plan.setArmed({kLeft});
  plan.userPress(kMouse, kLeft);
  EXPECT_EQ(plan.settle(), (Steps{{Step::grab, kMouse}}));
  plan.grabTaken(kMouse, down({kLeft}));
  plan.sentThroughXTest(kLeft, false);
  plan.sentThroughXTest(kLeft, true);
  return plan;
}

TEST(PointerGrabPlan, OnlyAPressOfAnArmedButtonGrabsItsDevice) {
  struct Case {
    const char* name;
    std::vector<int> armed;
    int pressed;
    Steps expected;
  } cases[] = {
      {"armed", {kLeft, kRight}, kRight, {{Step::grab, kMouse}}},
      {"another button", {kLeft}, kRight, {}},
      {"nothing armed", {}, kLeft, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointerGrabPlan plan;
    plan.setArmed(c.armed);
    plan.userPress(kMouse, c.pressed);
    EXPECT_EQ(plan.settle(), c.expected);
  }
}

TEST(PointerGrabPlan, LettingGoOfTheLastButtonRelaysItAndEndsTheGrab) {
  PointerGrabPlan plan = grabbedWhileClicking();
  EXPECT_EQ(plan.grabbedButton(kRight, kRight, true), (Steps{{Step::relayPress, kRight}}));
  EXPECT_EQ(plan.grabbedButton(kLeft, kLeft, false), (Steps{{Step::relayRelease, kLeft}}));
  EXPECT_EQ(plan.settle(), Steps{}) << "the right button is still held";
  EXPECT_EQ(plan.grabbedButton(kRight, kRight, false), (Steps{{Step::relayRelease, kRight}}));
  EXPECT_EQ(plan.settle(), (Steps{{Step::ungrab, kMouse}})) << "nothing of ours is left down";
  EXPECT_EQ(plan.settle(), Steps{}) << "and it is not grabbed again";
}

TEST(PointerGrabPlan, PausingWhileHeldUngrabsFirstThenReleasesOurs) {
  PointerGrabPlan plan = grabbedWhileClicking();
  plan.setArmed({});
  EXPECT_EQ(plan.settle(), (Steps{{Step::ungrab, kMouse}, {Step::letGo, kLeft}}));
  EXPECT_FALSE(plan.grabbedDevice());
  EXPECT_EQ(plan.end(), Steps{}) << "let go once only";
}

TEST(PointerGrabPlan, ResumingWhileStillHeldGrabsAgainButNotAfterTheLetGo) {
  PointerGrabPlan plan = grabbedWhileClicking();
  plan.setArmed({});
  plan.settle();
  plan.setArmed({kLeft});
  EXPECT_EQ(plan.settle(), (Steps{{Step::grab, kMouse}}));
  plan.grabTaken(kMouse, down({kLeft}));
  plan.setArmed({});
  plan.settle();
  plan.userRelease(kLeft);
  plan.setArmed({kLeft});
  EXPECT_EQ(plan.settle(), Steps{});
}

TEST(PointerGrabPlan, AReleaseJustBeforeTheGrabStillReachesThePointer) {
  // Let go between the press and the grab: the device shows nothing held,
  // and its release, cut off from the core pointer, comes to the grab.
  PointerGrabPlan plan;
  plan.setArmed({kLeft});
  plan.userPress(kMouse, kLeft);
  plan.settle();
  plan.grabTaken(kMouse, down({}));
  EXPECT_EQ(plan.grabbedButton(kLeft, kLeft, false), (Steps{{Step::relayRelease, kLeft}}));
  EXPECT_EQ(plan.settle(), (Steps{{Step::ungrab, kMouse}}));
}

TEST(PointerGrabPlan, ARefusedGrabWaitsForTheNextPress) {
  PointerGrabPlan plan;
  plan.setArmed({kLeft});
  plan.userPress(kMouse, kLeft);
  plan.settle();
  plan.grabRefused(kMouse);
  EXPECT_EQ(plan.settle(), Steps{}) << "not tried at every tick";
  plan.userRelease(kLeft);
  plan.userPress(kMouse, kLeft);
  EXPECT_EQ(plan.settle(), (Steps{{Step::grab, kMouse}}));
}

TEST(PointerGrabPlan, AnUnpluggedMouseLeavesNothingOfOursDown) {
  PointerGrabPlan plan = grabbedWhileClicking();
  EXPECT_EQ(plan.deviceRemoved(kMouse), (Steps{{Step::letGo, kLeft}}));
  EXPECT_FALSE(plan.grabbedDevice());
  EXPECT_EQ(plan.settle(), Steps{}) << "a gone device is not grabbed again";
}

TEST(PointerGrabPlan, TheEndLetsGoOfEverything) {
  PointerGrabPlan grabbed = grabbedWhileClicking();
  EXPECT_EQ(grabbed.end(), (Steps{{Step::ungrab, kMouse}, {Step::letGo, kLeft}}));

  PointerGrabPlan notGrabbed;
  notGrabbed.sentThroughXTest(kRight, true);
  EXPECT_EQ(notGrabbed.end(), (Steps{{Step::letGo, kRight}}));
  EXPECT_EQ(notGrabbed.end(), Steps{});
}

}  // namespace
}  // namespace pressomat::x11
