// When each mouse is copied and grabbed in hold mode, which of its events
// pass on through the copy, where our clicks go, and that leaving the mode,
// unplugging and ending let go of everything, releases first.
#include "desktop/evdev/hold_grab_plan.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <utility>

namespace pressomat::evdev {
namespace {

using Step = HoldGrabPlan::Step;
using Steps = HoldGrabPlan::Steps;
constexpr int kMouse = 4, kTouchpad = 7;
constexpr int kVirtual = HoldGrabPlan::kVirtualMouse;

// Armed, with the mouse's copy made and taken in, and the mouse grabbed.
HoldGrabPlan grabbedMouse() {
  HoldGrabPlan plan;
  plan.mouseOpened(kMouse, {});
  plan.setArmed(true);
  EXPECT_EQ(plan.settle(), (Steps{{Step::makeCopy, kMouse}}));
  plan.copyMade(kMouse, true);
  plan.copyTakenIn(kMouse);
  EXPECT_EQ(plan.settle(), (Steps{{Step::grab, kMouse}}));
  EXPECT_EQ(plan.grabTaken(kMouse, {}), Steps{});
  EXPECT_TRUE(plan.grabbed(kMouse));
  return plan;
}

// The user holds the left button on the grabbed mouse.
HoldGrabPlan holdingLeft() {
  HoldGrabPlan plan = grabbedMouse();
  EXPECT_TRUE(plan.keyEvent(kMouse, BTN_LEFT, 1));
  return plan;
}

TEST(HoldGrabPlan, NothingIsCopiedOrGrabbedOutsideHoldMode) {
  HoldGrabPlan plan;
  plan.mouseOpened(kMouse, {});
  EXPECT_EQ(plan.settle(), Steps{});
  EXPECT_FALSE(plan.keyEvent(kMouse, BTN_LEFT, 1)) << "the compositor has it already";
  EXPECT_EQ(plan.outputFor(BTN_LEFT), kVirtual);
}

TEST(HoldGrabPlan, EachMouseIsGrabbedOnceItsCopyIsTakenIn) {
  HoldGrabPlan plan;
  plan.mouseOpened(kMouse, {});
  plan.mouseOpened(kTouchpad, {});
  plan.setArmed(true);
  EXPECT_EQ(plan.settle(), (Steps{{Step::makeCopy, kMouse}, {Step::makeCopy, kTouchpad}}));
  plan.copyMade(kMouse, true);
  plan.copyMade(kTouchpad, true);
  EXPECT_EQ(plan.copiesWaiting(), (std::vector<int>{kMouse, kTouchpad}));
  EXPECT_EQ(plan.settle(), Steps{}) << "nothing may be written through them yet";
  plan.copyTakenIn(kTouchpad);
  EXPECT_EQ(plan.settle(), (Steps{{Step::grab, kTouchpad}}));
  EXPECT_EQ(plan.copiesWaiting(), (std::vector<int>{kMouse}));
}

TEST(HoldGrabPlan, AMouseIsGrabbedOnlyWhileItHoldsNothing) {
  HoldGrabPlan plan;
  plan.mouseOpened(kMouse, {BTN_LEFT});
  plan.setArmed(true);
  plan.settle();
  plan.copyMade(kMouse, true);
  plan.copyTakenIn(kMouse);
  EXPECT_EQ(plan.settle(), Steps{}) << "its press went to the compositor directly";
  EXPECT_FALSE(plan.keyEvent(kMouse, BTN_LEFT, 0)) << "and so does its release";
  EXPECT_EQ(plan.settle(), (Steps{{Step::grab, kMouse}}));
}

TEST(HoldGrabPlan, APressJustBeforeTheGrabLetsGoOfItUntilTheMouseHoldsNothing) {
  HoldGrabPlan plan;
  plan.mouseOpened(kMouse, {});
  plan.setArmed(true);
  plan.settle();
  plan.copyMade(kMouse, true);
  plan.copyTakenIn(kMouse);
  plan.settle();
  EXPECT_EQ(plan.grabTaken(kMouse, {BTN_RIGHT}), (Steps{{Step::ungrab, kMouse}}));
  EXPECT_FALSE(plan.grabbed(kMouse));
  EXPECT_EQ(plan.settle(), Steps{});
  plan.keyEvent(kMouse, BTN_RIGHT, 0);
  EXPECT_EQ(plan.settle(), (Steps{{Step::grab, kMouse}}));
}

TEST(HoldGrabPlan, AGrabbedMousesKeysPassOnWhenTheyChangeItsCopy) {
  struct Event {
    int code, value;
    bool passOn;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
  } cases[] = {
      {"press and release", {{BTN_LEFT, 1, true}, {BTN_LEFT, 0, true}}},
      {"a release the copy never pressed", {{BTN_RIGHT, 0, false}}},
      {"repeat of a held key", {{BTN_SIDE, 1, true}, {BTN_SIDE, 2, true}}},
      {"repeat of a key the copy does not hold", {{BTN_SIDE, 2, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HoldGrabPlan plan = grabbedMouse();
    for (const Event& e : c.events) {
      EXPECT_EQ(plan.keyEvent(kMouse, e.code, e.value), e.passOn) << e.code << " " << e.value;
    }
  }
}

TEST(HoldGrabPlan, ReClicksOfAButtonTheMouseHoldsGoThroughItsCopy) {
  HoldGrabPlan plan = holdingLeft();
  EXPECT_EQ(plan.outputFor(BTN_LEFT), kMouse);
  EXPECT_EQ(plan.outputFor(BTN_RIGHT), kVirtual);
  plan.sent(kMouse, BTN_LEFT, false);
  plan.sent(kMouse, BTN_LEFT, true);
  EXPECT_EQ(plan.settle(), Steps{});
  EXPECT_TRUE(plan.keyEvent(kMouse, BTN_LEFT, 0)) << "the user's release lets go of the copy";
  EXPECT_EQ(plan.settle(), Steps{});
}

TEST(HoldGrabPlan, OurPressAfterTheUserLetGoIsReleasedAtTheNextSettle) {
  struct Case {
    const char* name;
    bool grabbed;
  } cases[] = {{"grabbed mouse", true}, {"mouse that could not be grabbed", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HoldGrabPlan plan;
    if (c.grabbed) {
      plan = holdingLeft();
    } else {
      plan.mouseOpened(kMouse, {BTN_LEFT});
    }
    plan.sent(plan.outputFor(BTN_LEFT), BTN_LEFT, false);
    EXPECT_FALSE(plan.keyEvent(kMouse, BTN_LEFT, 0)) << "the copy holds nothing to let go of";
    // Our press follows our release within the tick; the mouse holds
    // nothing now, so it goes through the virtual mouse.
    EXPECT_EQ(plan.outputFor(BTN_LEFT), kVirtual);
    plan.sent(kVirtual, BTN_LEFT, true);
    EXPECT_EQ(plan.settle(), (Steps{{Step::release, kVirtual, BTN_LEFT}}));
    EXPECT_EQ(plan.settle(), Steps{});
  }
}

TEST(HoldGrabPlan, OurPressIsKeptWhileAnotherMouseHoldsTheButton) {
  HoldGrabPlan plan;
  plan.mouseOpened(kTouchpad, {BTN_LEFT});
  plan.sent(kVirtual, BTN_LEFT, false);
  plan.sent(kVirtual, BTN_LEFT, true);
  EXPECT_EQ(plan.settle(), Steps{});
  plan.keyEvent(kTouchpad, BTN_LEFT, 0);
  EXPECT_EQ(plan.settle(), (Steps{{Step::release, kVirtual, BTN_LEFT}}));
}

TEST(HoldGrabPlan, LeavingHoldModeReleasesOursThenUngrabsAndKeepsTheCopy) {
  HoldGrabPlan plan = holdingLeft();
  plan.setArmed(false);
  EXPECT_EQ(plan.settle(), (Steps{{Step::endTouches, kMouse},
                                  {Step::release, kMouse, BTN_LEFT},
                                  {Step::ungrab, kMouse}}));
  EXPECT_FALSE(plan.grabbed(kMouse));
  EXPECT_EQ(plan.settle(), Steps{});
  EXPECT_FALSE(plan.keyEvent(kMouse, BTN_LEFT, 0)) << "the compositor has its events again";
  EXPECT_EQ(plan.outputFor(BTN_LEFT), kVirtual);
}

TEST(HoldGrabPlan, ResumingGrabsAtOnceThroughTheCopyKept) {
  // A new copy takes the compositor a while to take in: a press made
  // meanwhile would go past the grab.
  HoldGrabPlan plan = grabbedMouse();
  plan.setArmed(false);
  plan.settle();
  plan.setArmed(true);
  EXPECT_EQ(plan.settle(), (Steps{{Step::grab, kMouse}}));
  EXPECT_EQ(plan.grabTaken(kMouse, {}), Steps{});
  EXPECT_TRUE(plan.keyEvent(kMouse, BTN_LEFT, 1));
  EXPECT_EQ(plan.outputFor(BTN_LEFT), kMouse);
}

TEST(HoldGrabPlan, LeavingHoldModeBeforeTheGrabKeepsTheCopyForNextTime) {
  HoldGrabPlan plan;
  plan.mouseOpened(kMouse, {});
  plan.setArmed(true);
  plan.settle();
  plan.copyMade(kMouse, true);
  plan.setArmed(false);
  EXPECT_EQ(plan.settle(), Steps{});
  plan.setArmed(true);
  EXPECT_EQ(plan.settle(), Steps{}) << "no second copy";
  plan.copyTakenIn(kMouse);
  EXPECT_EQ(plan.settle(), (Steps{{Step::grab, kMouse}}));
}

TEST(HoldGrabPlan, AMouseThatFailedIsTriedAgainOnlyInTheNextHoldMode) {
  struct Case {
    const char* name;
    void (*fail)(HoldGrabPlan&);
  } cases[] = {
      {"no copy", [](HoldGrabPlan& plan) { plan.copyMade(kMouse, false); }},
      {"grab refused",
       [](HoldGrabPlan& plan) {
         plan.copyMade(kMouse, true);
         plan.copyTakenIn(kMouse);
         plan.settle();
         plan.grabRefused(kMouse);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HoldGrabPlan plan;
    plan.mouseOpened(kMouse, {});
    plan.setArmed(true);
    plan.settle();
    c.fail(plan);
    EXPECT_EQ(plan.settle(), Steps{});
    EXPECT_EQ(plan.outputFor(BTN_LEFT), kVirtual);
    plan.setArmed(false);
    EXPECT_EQ(plan.settle(), Steps{}) << "there is no copy, or the desktop dropped it already";
    plan.setArmed(true);
    EXPECT_EQ(plan.settle(), (Steps{{Step::makeCopy, kMouse}}));
  }
}

TEST(HoldGrabPlan, AMouseUnpluggedWhileGrabbedLetsGoOfItsCopy) {
  HoldGrabPlan plan = holdingLeft();
  EXPECT_EQ(plan.mouseClosing(kMouse), (Steps{{Step::endTouches, kMouse},
                                              {Step::release, kMouse, BTN_LEFT},
                                              {Step::ungrab, kMouse},
                                              {Step::dropCopy, kMouse}}));
  EXPECT_EQ(plan.settle(), Steps{});
  EXPECT_EQ(plan.outputFor(BTN_LEFT), kVirtual);
}

TEST(HoldGrabPlan, AMousePluggedInDuringHoldModeIsCopiedToo) {
  HoldGrabPlan plan = grabbedMouse();
  plan.mouseOpened(kTouchpad, {});
  EXPECT_EQ(plan.settle(), (Steps{{Step::makeCopy, kTouchpad}}));
}

TEST(HoldGrabPlan, TheEndLetsGoOfEverythingOnce) {
  HoldGrabPlan plan = holdingLeft();
  plan.sent(kVirtual, BTN_RIGHT, true);
  EXPECT_EQ(plan.end(), (Steps{{Step::endTouches, kMouse},
                               {Step::release, kMouse, BTN_LEFT},
                               {Step::ungrab, kMouse},
                               {Step::dropCopy, kMouse},
                               {Step::release, kVirtual, BTN_RIGHT}}));
  EXPECT_EQ(plan.end(), Steps{});
  EXPECT_EQ(plan.settle(), Steps{}) << "nothing is grabbed again after the end";
}

}  // namespace
}  // namespace pressomat::evdev
