// Timer1's core, on a clock of the test's own: what the timer is to do
// (tick now, wait until a due time, rest), each due time bringing one tick,
// the wakes from a rest and what they tell the target, and the handshake
// between a waiting thread and the window's thread.
#include "click_engine/timer_core.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pressomat {
namespace {

using namespace std::chrono_literals;
using Time = TimerCore::Time;
using Step = TimerCore::Step;
using Kind = TimerCore::Step::Kind;

constexpr Time kPeriod = 15ms;
constexpr Time kStart = 1000ms;  // the first due time
constexpr TickAnswer kClicked{.sent = true, .mayRest = false};
constexpr TickAnswer kCounted{.sent = false, .mayRest = false};
constexpr TickAnswer kIdle{.sent = false, .mayRest = true};

Step tickNow(Time due) { return {Kind::tickNow, due}; }
Step waitUntil(Time due) { return {Kind::waitUntil, due}; }
const Step kRest{Kind::rest};

// A target that answers as told and writes down what it heard.
class ScriptedTarget final : public TimerTarget {
 public:
  std::optional<TickAnswer> answer = kCounted;
  std::function<void()> whileTicking;
  std::vector<std::string> heard;

  std::optional<TickAnswer> tick() override {
    heard.push_back("tick");
    if (whileTicking) whileTicking();
    return answer;
  }
  void restEnded(std::int64_t dueTimes) override {
    heard.push_back("rest ended after " + std::to_string(dueTimes));
  }
};

// The core with its first tick due at kStart; each tick runs 100 us.
struct Rig {
  Time clock = kStart - kPeriod;
  int changes = 0;
  ScriptedTarget target;
  TimerCore core{kPeriod, Pacing::InputShows::aTickLater, target, [this] { return clock; },
                 [this] { ++changes; }};

  Rig() {
    target.whileTicking = [this] { clock += 100us; };
    core.start();
  }
  // The due time comes, or the clock is at `woke` past it, and the timer
  // takes the tick and brings it.
  void tickAt(Time woke, std::optional<TickAnswer> answer) {
    clock = woke;
    ASSERT_EQ(core.next().kind, Kind::tickNow);
    target.answer = answer;
    core.tick(woke);
  }
  void restAfterATickAt(Time woke) {
    tickAt(woke, kIdle);
    ASSERT_TRUE(core.resting());
  }
};

struct NextCase {
  std::string name;
  std::function<void(Rig&)> before;
  Time now;
  Step step;
};

TEST(TimerCoreNext, SaysWhetherToTickNowWaitUntilADueTimeOrRest) {
  const NextCase cases[] = {
      {"before the first due time", [](Rig&) {}, kStart - 1us, waitUntil(kStart)},
      {"at the due time", [](Rig&) {}, kStart, tickNow(kStart)},
      {"past the due time", [](Rig&) {}, kStart + 3ms, tickNow(kStart)},
      // However long the window is busy with it, the due times meanwhile
      // are dropped.
      {"the tick taken and not yet run",
       [](Rig& r) {
         r.clock = kStart;
         r.core.next();
       },
       kStart + 100ms, kRest},
      {"after a tick that counted", [](Rig& r) { r.tickAt(kStart, kCounted); }, kStart + 1ms,
       waitUntil(kStart + kPeriod)},
      {"at the next due time", [](Rig& r) { r.tickAt(kStart, kCounted); }, kStart + kPeriod,
       tickNow(kStart + kPeriod)},
      {"after a tick that ran long", [](Rig& r) { r.tickAt(kStart + 100ms, kCounted); },
       kStart + 101ms, waitUntil(kStart + 7 * kPeriod)},
      // The timer woke for the old beat's due time.
      {"after a late click", [](Rig& r) { r.tickAt(kStart + 4ms, kClicked); }, kStart + kPeriod,
       waitUntil(kStart + 4ms + kPeriod)},
      {"after a click on time", [](Rig& r) { r.tickAt(kStart + 200us, kClicked); }, kStart + 1ms,
       waitUntil(kStart + kPeriod)},
      {"after a tick that could not run", [](Rig& r) { r.tickAt(kStart + 4ms, std::nullopt); },
       kStart + 5ms, waitUntil(kStart + kPeriod)},
      {"after a tick that lets it rest", [](Rig& r) { r.tickAt(kStart, kIdle); }, kStart + 100ms,
       kRest},
      {"after a tick that could have missed input",
       [](Rig& r) {
         r.tickAt(kStart, kCounted);
         r.core.inputArrived();
         r.tickAt(kStart + kPeriod, kIdle);
       },
       kStart + kPeriod + 1ms, waitUntil(kStart + 2 * kPeriod)},
      {"after a skipped tick",
       [](Rig& r) {
         r.clock = kStart + 1ms;
         r.core.next();
         r.core.skipTick();
       },
       kStart + 1ms, waitUntil(kStart + kPeriod)},
      {"woken for a change",
       [](Rig& r) {
         r.restAfterATickAt(kStart);
         r.clock = kStart + 100ms;
         r.core.wake(false);
       },
       kStart + 100ms, waitUntil(kStart + 100ms + kPeriod)},
      // The tick at once is the waking call's to bring.
      {"woken by input",
       [](Rig& r) {
         r.restAfterATickAt(kStart);
         r.clock = kStart + 100ms;
         r.core.inputArrived();
       },
       kStart + 100ms, kRest},
      {"the tick input brought has run",
       [](Rig& r) {
         r.restAfterATickAt(kStart);
         r.clock = kStart + 100ms;
         r.core.inputArrived();
         r.target.answer = kCounted;
         r.core.tick(kStart + 100ms);
       },
       kStart + 100ms + kPeriod, tickNow(kStart + 100ms + kPeriod)},
  };
  for (const NextCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    c.before(rig);
    rig.clock = c.now;
    EXPECT_EQ(rig.core.next(), c.step);
    if (c.step.kind == Kind::tickNow) {
      EXPECT_EQ(rig.core.next(), kRest) << "a due time brings one tick";
    }
  }
}

struct WakeCase {
  std::string name;
  std::function<bool(TimerCore&)> wake;
  // Right after it, 100 ms after the tick before the rest; a tick at once
  // is the waking call's to bring, so nothing else is due.
  Step step;
};

TEST(TimerCoreWake, AWakeFromARestTellsTheRestedDueTimesBeforeTheNextTick) {
  const WakeCase cases[] = {
      {"input", [](TimerCore& c) { return c.inputArrived(); }, kRest},
      {"a change", [](TimerCore& c) { return c.wake(false); }, waitUntil(kStart + 100ms + kPeriod)},
      {"a request", [](TimerCore& c) { return c.wake(true); }, kRest},
  };
  for (const WakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.restAfterATickAt(kStart);
    rig.clock = kStart + 100ms;
    const int changesBefore = rig.changes;
    EXPECT_TRUE(c.wake(rig.core));
    EXPECT_GT(rig.changes, changesBefore) << "a waiting thread would not look again";
    EXPECT_FALSE(rig.core.resting());
    EXPECT_EQ(rig.core.next(), c.step);
    if (c.step.kind == Kind::waitUntil) {
      rig.clock = c.step.at;
      ASSERT_EQ(rig.core.next().kind, Kind::tickNow);
    }
    rig.target.answer = kCounted;
    rig.core.tick(rig.clock);
    EXPECT_EQ(rig.target.heard, (std::vector<std::string>{"tick", "rest ended after 6", "tick"}));

    // Outside a rest nothing ends and nothing is told.
    EXPECT_FALSE(c.wake(rig.core));
    EXPECT_EQ(rig.target.heard.size(), 3u);
  }
}

TEST(TimerCoreWake, ATickBroughtAfterTheRestBeganRunsNothing) {
  Rig rig;
  rig.restAfterATickAt(kStart);
  rig.clock = kStart + kPeriod;
  EXPECT_TRUE(rig.core.tick(rig.clock));
  EXPECT_EQ(rig.target.heard, (std::vector<std::string>{"tick"}));
  EXPECT_TRUE(rig.core.resting());
}

// The Linux timer counts the input its tick's key queries took while the
// tick runs: that tick may have sampled a key before its press was taken.
TEST(TimerCoreWake, InputCountedDuringATickKeepsTheTimerFromResting) {
  Rig rig;
  rig.target.whileTicking = [&] { EXPECT_FALSE(rig.core.inputArrived()) << "no rest to end"; };
  rig.tickAt(kStart, kIdle);
  EXPECT_FALSE(rig.core.resting());
  EXPECT_EQ(rig.target.heard, (std::vector<std::string>{"tick"}));
}

// Both threads at once: the timer thread waits for each due time it is
// given and hands the tick over; the window's thread runs each tick late by
// a few milliseconds or a little, and clicking. Every tick must follow the
// one before by at least a period.
TEST(TimerCoreThreads, TwoThreadsKeepEveryClickAPeriodAfterTheLast) {
  std::mutex lock;
  std::condition_variable changed;
  int changes = 0;
  std::optional<Time> handedOver;
  bool done = false;
  std::atomic<Time> clock{kStart - kPeriod};
  ScriptedTarget target;
  target.answer = kClicked;
  target.whileTicking = [&] { clock = clock.load() + 50us; };
  TimerCore core(
      kPeriod, Pacing::InputShows::aTickLater, target, [&] { return clock.load(); },
      [&] {
        const std::lock_guard locked(lock);
        ++changes;
        changed.notify_all();
      });
  core.start();

  std::thread timer([&] {
    std::unique_lock locked(lock);
    while (!done) {
      const int seen = changes;
      locked.unlock();
      Step step = core.next();
      if (step.kind == Kind::waitUntil) {
        clock = step.at;  // the wait
        step = core.next();
      }
      locked.lock();
      if (step.kind == Kind::tickNow) {
        handedOver = step.at;
        changed.notify_all();
      }
      changed.wait(locked, [&] { return done || changes != seen; });
    }
  });

  std::vector<Time> wakes;
  for (int n = 0; n < 200; ++n) {
    Time due{};
    {
      std::unique_lock locked(lock);
      changed.wait(locked, [&] { return handedOver.has_value(); });
      due = *std::exchange(handedOver, std::nullopt);
    }
    const Time woke = due + (n % 3 == 0 ? Time(2ms) : Time(100us));
    clock = woke;
    wakes.push_back(woke);
    core.tick(woke);
  }
  {
    const std::lock_guard locked(lock);
    done = true;
    changed.notify_all();
  }
  timer.join();
  for (std::size_t i = 1; i < wakes.size(); ++i) {
    ASSERT_GE(wakes[i] - wakes[i - 1], kPeriod) << "tick " << i;
  }
}

}  // namespace
}  // namespace pressomat
