// The beat of Timer1's due times: it keeps its phase except after a late
// tick that clicked, which it follows, so the next click is never early.
#include "click_engine/tick_beat.h"

#include <gtest/gtest.h>

#include <string>

namespace pressomat {
namespace {

using namespace std::chrono_literals;
using Time = TickBeat::Time;

constexpr Time kPeriod = 15ms;
constexpr Time kDue = 1000ms;

struct BeatCase {
  std::string name;
  Time lateness;  // of the wake after the due time
  bool clicked;
  Time ran;  // from the wake to the tick's end
  Time nextDue;
};

TEST(TickBeat, TheNextDueTimeFollowsOnlyALateClick) {
  const BeatCase cases[] = {
      {"on time, clicked", 0us, true, 50us, kDue + kPeriod},
      {"on time, not clicked", 0us, false, 50us, kDue + kPeriod},
      {"woke a little early", -30us, true, 50us, kDue + kPeriod},
      {"slightly late, clicked", 300us, true, 50us, kDue + kPeriod},
      {"late by the limit, clicked", 500us, true, 50us, kDue + kPeriod},
      {"late beyond the limit, clicked", 501us, true, 50us, kDue + 501us + kPeriod},
      {"late beyond the limit, not clicked", 501us, false, 50us, kDue + kPeriod},
      {"a stall, clicked", 7ms, true, 50us, kDue + 7ms + kPeriod},
      {"a stall, not clicked", 7ms, false, 50us, kDue + kPeriod},
      {"a whole period late, not clicked", kPeriod, false, 50us, kDue + 2 * kPeriod},
      {"over a period late, clicked", kPeriod + 200us, true, 50us,
       kDue + kPeriod + 200us + kPeriod},
      {"over a period late, not clicked", kPeriod + 200us, false, 50us, kDue + 2 * kPeriod},
      {"periods late, clicked", 47ms, true, 50us, kDue + 47ms + kPeriod},
      {"periods late, not clicked: the phase stays", 47ms, false, 50us, kDue + 4 * kPeriod},
      {"ran past the next due time, not clicked", 0us, false, 200ms, kDue + 200ms + kPeriod},
      {"late and ran past the next due time, clicked", 3ms, true, 200ms,
       kDue + 203ms + kPeriod},
      {"ran up to just before the next due time", 0us, true, 14ms, kDue + kPeriod},
  };
  for (const BeatCase& c : cases) {
    SCOPED_TRACE(c.name);
    TickBeat beat(kPeriod);
    beat.restartAt(kDue);
    const Time woke = kDue + c.lateness;
    beat.tickRan(woke, c.clicked, woke + c.ran);
    EXPECT_EQ(beat.nextDue(), c.nextDue);
  }
}

TEST(TickBeat, AfterALateClickTheBeatGoesOnFromItsWake) {
  TickBeat beat(kPeriod);
  beat.restartAt(kDue);
  beat.tickRan(kDue + 4ms, true, kDue + 4ms + 100us);
  // Ticks on the new beat, a little late or not clicking, keep it.
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const Time due = kDue + 4ms + n * kPeriod;
    ASSERT_EQ(beat.nextDue(), due);
    beat.tickRan(due + 200us, n % 2 == 0, due + 300us);
  }
  EXPECT_EQ(beat.nextDue(), kDue + 4ms + 6 * kPeriod);
}

TEST(TickBeat, OrdinaryLatenessNeverDriftsTheBeat) {
  TickBeat beat(kPeriod);
  beat.restartAt(kDue);
  for (int n = 0; n < 1000; ++n) {
    const Time due = beat.nextDue();
    beat.tickRan(due + 400us, true, due + 450us);
  }
  EXPECT_EQ(beat.nextDue(), kDue + 1000 * kPeriod);
}

TEST(TickBeat, CountsTheDueTimesSinceTheLastTick) {
  struct Case {
    std::string name;
    Time lateness;
    bool clicked;
    Time now;  // after the last tick's due time
    std::int64_t dueTimes;
  };
  const Case cases[] = {
      {"right after the tick", 0us, false, 1ms, 0},
      {"at the next due time", 0us, false, kPeriod, 1},
      {"just before the tenth", 0us, false, 10 * kPeriod - 1us, 9},
      {"after a late tick that kept the phase", 7ms, false, 10 * kPeriod, 10},
      // The beat moved to the late click's wake, 7 ms later.
      {"after a late click", 7ms, true, 10 * kPeriod, 9},
      {"after a late click, on its new beat", 7ms, true, 10 * kPeriod + 7ms, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TickBeat beat(kPeriod);
    beat.restartAt(kDue);
    const Time woke = kDue + c.lateness;
    beat.tickRan(woke, c.clicked, woke + 50us);
    EXPECT_EQ(beat.dueTimesSinceLastTick(kDue + c.now), c.dueTimes);
  }
}

TEST(TickBeat, ARestartSetsTheNextDueTime) {
  TickBeat beat(kPeriod);
  beat.restartAt(kDue);
  beat.tickRan(kDue + 9ms, true, kDue + 9ms);
  beat.restartAt(kDue + 100ms);
  EXPECT_EQ(beat.nextDue(), kDue + 100ms);
  EXPECT_EQ(beat.dueTimesSinceLastTick(kDue + 99ms), 0);
}

}  // namespace
}  // namespace pressomat
