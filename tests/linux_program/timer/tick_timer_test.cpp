// Timer1 on FLTK's event loop, without a display: FLTK waits on the timer's
// file like on any other.
#include "linux_program/timer/tick_timer.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "linux_program/process/short_slices.h"

namespace pressomat::fltk_view {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPeriod = 15ms;

// Runs FLTK's loop for `span`, and at least once: a machine that held this
// thread up past the end still has what came meanwhile handled.
void runFor(Clock::duration span) {
  const auto end = Clock::now() + span;
  do {
    Fl::wait(std::max(0.0, std::chrono::duration<double>(end - Clock::now()).count()));
  } while (Clock::now() < end);
}

// Runs FLTK's loop until `done` holds, at most `limit`; returns `done()`.
// The limit is far beyond any wait the test means: only a stopped beat
// reaches it.
bool runUntil(const std::function<bool()>& done, Clock::duration limit = 10s) {
  const auto end = Clock::now() + limit;
  while (!done() && Clock::now() < end) Fl::wait(0.05);
  return done();
}

// A target whose tick is a function; it tells the ends of rests on.
class FunctionTarget final : public TimerTarget {
 public:
  explicit FunctionTarget(std::function<TickAnswer()> tick) : tick_(std::move(tick)) {}
  std::function<void(std::int64_t dueTimes)> onRestEnded;

  std::optional<TickAnswer> tick() override { return tick_(); }
  void restEnded(std::int64_t dueTimes) override {
    if (onRestEnded) onRestEnded(dueTimes);
  }

 private:
  std::function<TickAnswer()> tick_;
};

class FltkTickTimerTest : public ::testing::Test {
 protected:
  std::vector<Clock::time_point> ticks_;
  std::function<void()> whileTicking_;
  // What each tick tells the timer: whether it may rest.
  bool mayRest_ = false;
  FunctionTarget target_{[this] {
    ticks_.push_back(Clock::now());
    if (whileTicking_) whileTicking_();
    return TickAnswer{.sent = false, .mayRest = mayRest_};
  }};
  TickTimer timer_{kPeriod, target_};
};

TEST_F(FltkTickTimerTest, TicksOnTheBeatAndNeverAheadOfIt) {
  const auto started = Clock::now();
  timer_.start();
  ASSERT_TRUE(runUntil([&] { return ticks_.size() >= 10; })) << "the beat stopped";
  // A busy machine may hold ticks back, never bring one ahead of its due
  // time: the first is a period after the start, each next one at least a
  // period after the one before.
  for (std::size_t i = 0; i < ticks_.size(); ++i) {
    EXPECT_GE(ticks_[i] - started, kPeriod * static_cast<int>(i + 1)) << "tick " << i;
  }
}

TEST_F(FltkTickTimerTest, TicksMissedDuringALongTickAreDroppedNotReplayed) {
  bool stalled = false;
  whileTicking_ = [&] {
    if (ticks_.size() == 3 && !stalled) {
      stalled = true;
      std::this_thread::sleep_for(100ms);  // as a doubled re-click's pause does
    }
  };
  timer_.start();
  runFor(250ms);
  ASSERT_GE(ticks_.size(), 5u);
  // Six due times passed during the stall: none of them comes as a burst,
  // and the next tick is a whole period after the stall ended.
  const auto stallEnded = ticks_[2] + 100ms;
  EXPECT_GE(ticks_[3] - stallEnded, kPeriod - 2ms);
}

TEST_F(FltkTickTimerTest, RestsUntilInputOrWake) {
  mayRest_ = true;
  timer_.start();
  runFor(100ms);
  ASSERT_EQ(ticks_.size(), 1u);  // the first tick finds it may rest

  timer_.inputArrived();  // a resting timer ticks at once, then rests again
  EXPECT_EQ(ticks_.size(), 2u);
  runFor(100ms);
  EXPECT_EQ(ticks_.size(), 2u);

  mayRest_ = false;
  timer_.wake();
  EXPECT_TRUE(runUntil([&] { return ticks_.size() >= 4; })) << "woken, it ticks on";
  const auto before = ticks_.size();
  timer_.inputArrived();  // not resting: input brings no extra tick
  EXPECT_EQ(ticks_.size(), before);
}

// Stopped while ticking and while resting: neither the beat nor input nor a
// wake brings a tick back.
TEST(FltkTickTimerStop, AStoppedTimerTicksNoMore) {
  for (const bool mayRest : {false, true}) {
    SCOPED_TRACE(mayRest ? "stopped while resting" : "stopped while ticking");
    int ticks = 0;
    FunctionTarget target([&] {
      ++ticks;
      return TickAnswer{.sent = false, .mayRest = mayRest};
    });
    TickTimer timer(kPeriod, target);
    timer.start();
    ASSERT_TRUE(runUntil([&] { return ticks > 0; }));
    runFor(30ms);
    timer.stop();
    const int before = ticks;
    timer.inputArrived();
    timer.wake();
    runFor(100ms);
    EXPECT_EQ(ticks, before);
  }
}

// The due times that passed while resting, counted from the tick before the
// rest, reach the listener before the tick that follows.
TEST_F(FltkTickTimerTest, AnEndedRestReportsTheDueTimesThatPassedInIt) {
  std::vector<std::int64_t> reports;
  std::size_t ticksAtReport = 0;
  mayRest_ = true;
  target_.onRestEnded = [&](std::int64_t dueTimes) {
    reports.push_back(dueTimes);
    ticksAtReport = ticks_.size();
  };
  timer_.start();
  runFor(110ms);
  ASSERT_EQ(ticks_.size(), 1u);
  EXPECT_TRUE(reports.empty());

  auto dueSince = [](Clock::time_point tick, Clock::time_point now) {
    return static_cast<std::int64_t>((now - tick) / kPeriod);
  };
  const auto input = Clock::now();
  timer_.inputArrived();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(ticksAtReport, 1u) << "reported before the tick that input brings";
  // The first tick came a little after its due time, the report a little
  // after `input`.
  EXPECT_GE(reports[0], dueSince(ticks_[0], input) - 1);
  EXPECT_LE(reports[0], dueSince(ticks_[0], input) + 1);

  runFor(80ms);
  const auto woken = Clock::now();
  timer_.wake();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_GE(reports[1], dueSince(ticks_[1], woken) - 1);
  EXPECT_LE(reports[1], dueSince(ticks_[1], woken) + 1);

  timer_.wake();  // not resting: nothing to report
  timer_.inputArrived();
  EXPECT_EQ(reports.size(), 2u);
}

// A tick that wakes late: the loop is held up past its due time, as a
// stall of the machine does, before it may wake.
struct LateCase {
  std::string name;
  TickTimer::Time lateness;
  bool clicks;
};

// When each tick ran, on the timer's own clock, and when it was due.
struct TickSeen {
  TickTimer::Time due;
  TickTimer::Time ran;
};

TEST(FltkTickTimerBeat, ALateClickMovesTheBeatALateTickThatSendsNothingKeepsIt) {
  const LateCase cases[] = {
      {"a click 5 ms late", 5ms, true},
      {"a click more than a period late", 20ms, true},
      {"a tick 5 ms late that sends nothing", 5ms, false},
      {"a tick more than a period late that sends nothing", 20ms, false},
  };
  constexpr std::size_t kLate = 3;  // the index of the late tick
  for (const LateCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TickSeen> seen;
    TickTimer* timer = nullptr;
    FunctionTarget target([&] {
      seen.push_back({timer->nextDue(), TickTimer::now()});
      return TickAnswer{.sent = c.clicks, .mayRest = false};
    });
    TickTimer ticking(kPeriod, target);
    timer = &ticking;
    ticking.start();
    const auto end = Clock::now() + 2s;
    while (seen.size() < kLate + 2 && Clock::now() < end) {
      if (seen.size() == kLate) {
        const auto lateWake = ticking.nextDue() + c.lateness;
        while (TickTimer::now() < lateWake)
          std::this_thread::sleep_for(lateWake - TickTimer::now());
      }
      Fl::wait(0.1);
    }
    ASSERT_EQ(seen.size(), kLate + 2);
    const TickSeen& late = seen[kLate];
    const TickSeen& next = seen[kLate + 1];
    // The late tick woke at least `lateness` after its due time and no
    // later than it ran.
    ASSERT_GE(late.ran - late.due, c.lateness);
    EXPECT_GE(next.ran, next.due) << "the kernel never wakes early";
    if (c.clicks) {
      // A period after the wake.
      EXPECT_GE(next.due, late.due + c.lateness + kPeriod) << "the next click would come early";
      EXPECT_LE(next.due, late.ran + kPeriod);
    } else {
      // The first due time of the old beat after the wake.
      EXPECT_EQ((next.due - late.due) % kPeriod, TickTimer::Time{0});
      EXPECT_GT(next.due, late.due + c.lateness);
      EXPECT_LE(next.due, late.ran + kPeriod);
    }
  }
}

// On a busy machine a wake waits for the running task's slice to end unless
// the waking thread asks for a shorter one.
TEST(FltkTickTimerWake, ItsThreadAsksForShortSlices) {
  std::optional<std::chrono::nanoseconds> before, after;
  std::thread([&] {
    before = sliceOfThisThread();
    FunctionTarget idle([] { return TickAnswer{}; });
    { const TickTimer timer(kPeriod, idle); }
    after = sliceOfThisThread();
  }).join();
  if (!before) GTEST_SKIP() << "this kernel keeps no slice per thread";
  EXPECT_NE(before, kShortSlice);
  EXPECT_EQ(after, kShortSlice);
}

}  // namespace
}  // namespace pressomat::fltk_view
