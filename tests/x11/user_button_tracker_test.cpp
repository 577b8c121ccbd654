#include "desktop/x11/user_button_tracker.h"

#include <gtest/gtest.h>

namespace pressomat::x11 {
namespace {

constexpr int kLeft = 0;

// Plays what the X server would report: our events come back as raw
// events in the order the server took them.
struct Rig {
  UserButtonTracker tracker;
  UserButtonTracker::Millis now = 1000;

  void userPress() { tracker.rawEvent(kLeft, true, now); }
  void userRelease() { tracker.rawEvent(kLeft, false, now); }
  void weSend(bool press) { tracker.sent(kLeft, press, now); }
  void ourEventReturns(bool press) { tracker.rawEvent(kLeft, press, now); }
};

TEST(UserButtonTracker, OurOwnClicksAreNeitherHeldNorFreshPresses) {
  Rig rig;
  rig.weSend(true);
  rig.weSend(false);
  rig.ourEventReturns(true);
  rig.ourEventReturns(false);
  EXPECT_FALSE(rig.tracker.userHeld(kLeft));
  EXPECT_FALSE(rig.tracker.takeUserPressed(kLeft)) << "an auto-click must not unlatch itself";
}

TEST(UserButtonTracker, TheUsersHoldSurvivesOurReClick) {
  Rig rig;
  rig.userPress();
  EXPECT_TRUE(rig.tracker.takeUserPressed(kLeft));
  rig.weSend(false);
  rig.weSend(true);
  rig.ourEventReturns(false);
  rig.ourEventReturns(true);
  EXPECT_TRUE(rig.tracker.userHeld(kLeft));
  EXPECT_FALSE(rig.tracker.takeUserPressed(kLeft)) << "the bit was taken once";
}

TEST(UserButtonTracker, ALetGoBetweenOurReleaseAndPressEndsTheHold) {
  // Server order: user press, our release, user release, our press: the
  // button is down, but by our press only.
  Rig rig;
  rig.userPress();
  rig.weSend(false);
  rig.weSend(true);
  rig.ourEventReturns(false);
  rig.userRelease();
  rig.ourEventReturns(true);
  EXPECT_FALSE(rig.tracker.userHeld(kLeft));
  EXPECT_TRUE(rig.tracker.leftDownByUs(kLeft, true, rig.now)) << "so it must be released";
  rig.weSend(false);
  EXPECT_FALSE(rig.tracker.leftDownByUs(kLeft, true, rig.now)) << "until that release is back";
}

TEST(UserButtonTracker, NothingToReleaseWhileTheUserHoldsOrTheButtonIsUp) {
  Rig rig;
  rig.userPress();
  rig.weSend(false);
  rig.weSend(true);
  rig.ourEventReturns(false);
  rig.ourEventReturns(true);
  EXPECT_FALSE(rig.tracker.leftDownByUs(kLeft, true, rig.now)) << "the user holds it";
  rig.userRelease();
  EXPECT_FALSE(rig.tracker.leftDownByUs(kLeft, false, rig.now)) << "it is up already";
}

TEST(UserButtonTracker, TheServerStateSettlesWhatEventsCannotTell) {
  Rig rig;
  rig.tracker.serverState(kLeft, true, rig.now);
  EXPECT_TRUE(rig.tracker.userHeld(kLeft)) << "down at start, not by us: the user's";
  EXPECT_FALSE(rig.tracker.takeUserPressed(kLeft)) << "but not a fresh press";

  rig.tracker.serverState(kLeft, false, rig.now);
  EXPECT_FALSE(rig.tracker.userHeld(kLeft)) << "up for the server: nobody holds it";

  rig.weSend(true);
  rig.ourEventReturns(true);
  rig.tracker.serverState(kLeft, true, rig.now);
  EXPECT_FALSE(rig.tracker.userHeld(kLeft)) << "down by our press, not the user's";

  rig.weSend(false);
  rig.tracker.serverState(kLeft, false, rig.now);
  rig.userPress();
  EXPECT_TRUE(rig.tracker.userHeld(kLeft))
      << "our release still on its way is never mistaken for the user's press";
  rig.ourEventReturns(false);
  EXPECT_TRUE(rig.tracker.userHeld(kLeft));
}

TEST(UserButtonTracker, EventsOfOursThatNeverComeBackAreForgotten) {
  Rig rig;
  rig.weSend(true);
  rig.now += UserButtonTracker::kReturnTimeoutMs + 1;
  rig.userPress();
  EXPECT_TRUE(rig.tracker.userHeld(kLeft));
  EXPECT_TRUE(rig.tracker.takeUserPressed(kLeft));
}

}  // namespace
}  // namespace pressomat::x11
