// Auto-Click On/Off latched by a press on a mouse that behaves like a
// physical one (its held button keeps the core pointer's button down, so
// the server swallows our click of it meanwhile). The click that waited for
// the user's release goes out alone, and the beat goes on from it: no burst
// of stored-up clicks, no click closer to the next than the period, and
// nothing after a pause.
#include <gtest/gtest.h>

#include <X11/X.h>

#include <algorithm>
#include <thread>

#include "tests/e2e/linux/stand_in_mouse_fixture.h"

namespace pressomat::e2e {
namespace {

using namespace std::chrono_literals;

class HeldLatch : public StandInMouseFixture {
 protected:
  // The server's stamps of the left presses that came after the user's
  // first release of it, and that release's own stamp.
  struct AfterRelease {
    unsigned long releasedAt = 0;
    std::vector<unsigned long> presses;
  };
  static AfterRelease pressesAfterTheRelease(const std::vector<ButtonEvent>& events) {
    AfterRelease after;
    bool released = false;
    for (const ButtonEvent& e : events) {
      if (e.button != Button1) continue;
      if (!released && !e.press) {
        released = true;
        after.releasedAt = e.serverMs;
      } else if (released && e.press) {
        after.presses.push_back(e.serverMs);
      }
    }
    return after;
  }

};

TEST_F(HeldLatch, ALongLatchingPressEndsInOneClickThenTheTicksPaceAndNothingAfterAPause) {
  const Window window = startClicking("[Settings]\nLeftButton=1\nDelay=0\nOption=2\n");
  client_->clearRecorded();
  mouse_->press(Button1);
  client_->record(1s);
  mouse_->release(Button1);
  client_->record(200ms);
  tapKey("Scroll_Lock");
  ASSERT_EQ(client_->waitForWindowName(window, "Pressomat! [Paused]", 3s), "Pressomat! [Paused]");
  client_->record(100ms);
  const AfterRelease after = pressesAfterTheRelease(client_->recorded());
  ASSERT_NE(after.releasedAt, 0u) << "the user's release was not seen";
  ASSERT_FALSE(after.presses.empty()) << "the click that waited for the release never came";

  // Stored-up clicks would all go in the instant of the release: a second of
  // ticks at delay 0 is 66 of them.
  const auto within = [&](unsigned long ms) {
    return std::count_if(after.presses.begin(), after.presses.end(),
                         [&](unsigned long t) { return t - after.releasedAt < ms; });
  };
  EXPECT_LE(within(14), 2) << "a burst at the release";
  EXPECT_LE(within(200), 200 / 15 + 2) << "more clicks than the ticks after the release";

  client_->clearRecorded();
  EXPECT_TRUE(recordPresses(500ms).empty()) << "clicks after the pause";
}

TEST_F(HeldLatch, TheClickAfterALatchingClickKeepsTheFullPeriod) {
  // At delay 100 the period is 7 ticks, 105 ms. The click that waited for
  // the release starts the beat again: the next one is a period later, not
  // on the beat of the tick that latched (30 ms later, when the user's click
  // lasted 60 ms).
  startClicking("[Settings]\nLeftButton=1\nDelay=100\nOption=2\n");
  std::vector<long> firstGaps;
  for (int latch = 0; latch < 3; ++latch) {
    SCOPED_TRACE("latch " + std::to_string(latch));
    client_->clearRecorded();
    mouse_->press(Button1);
    std::this_thread::sleep_for(60ms);
    mouse_->release(Button1);
    client_->record(500ms);
    const AfterRelease after = pressesAfterTheRelease(client_->recorded());
    ASSERT_GE(after.presses.size(), 2u) << "the latch did not click";
    firstGaps.push_back(static_cast<long>(after.presses[1] - after.presses[0]));
    // The next press unlatches it.
    mouse_->press(Button1);
    std::this_thread::sleep_for(60ms);
    mouse_->release(Button1);
    client_->clearRecorded();
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(recordPresses(300ms).empty()) << "the second press did not unlatch";
  }
  std::sort(firstGaps.begin(), firstGaps.end());
  // A stall of the machine can shorten one gap; the fault shortens all.
  EXPECT_GE(firstGaps[1], 75) << "first gaps " << firstGaps[0] << ", " << firstGaps[1] << ", "
                              << firstGaps[2] << " ms";
}

}  // namespace
}  // namespace pressomat::e2e
