// The handshake between a timer thread that waits for due times and the
// window's thread that runs the ticks: each due time brings one tick, what
// the window's thread tells the beat moves the due time the timer thread
// waits for, and every such move is told to the waiting thread.
#include "click_engine/shared_pacing.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace pressomat {
namespace {

using namespace std::chrono_literals;
using Time = SharedPacing::Time;

constexpr Time kPeriod = 15ms;
constexpr Time kStart = 1000ms;
constexpr TickReport kClicked{.ran = true, .clicked = true, .engineMayRest = false};
constexpr TickReport kCounted{.ran = true, .clicked = false, .engineMayRest = false};
constexpr TickReport kIdle{.ran = true, .clicked = false, .engineMayRest = true};

struct Handshake {
  int changes = 0;
  SharedPacing pacing{kPeriod, Pacing::InputShows::aTickLater, [this] { ++changes; }};

  Handshake() { pacing.restartAt(kStart); }

  // The window's thread runs the tick the timer thread took.
  void runTick(Time woke, const TickReport& outcome, Time ran = 100us) {
    pacing.tickBegins();
    pacing.tickEnded(woke, outcome, woke + ran);
  }
};

TEST(SharedPacing, EachDueTimeIsTakenOnceAndNotBeforeItCame) {
  Handshake h;
  ASSERT_EQ(h.pacing.dueToWaitFor(), kStart);
  EXPECT_FALSE(h.pacing.takeDue(kStart, kStart - 1us)) << "not yet come";
  EXPECT_TRUE(h.pacing.takeDue(kStart, kStart + 20us));
  EXPECT_FALSE(h.pacing.takeDue(kStart, kStart + 30us)) << "taken already";
  // Until the tick ran, nothing more is due, however long the window is
  // busy: the due times meanwhile are dropped.
  EXPECT_EQ(h.pacing.dueToWaitFor(), std::nullopt);
  h.runTick(kStart + 100ms, kCounted);
  EXPECT_EQ(h.pacing.dueToWaitFor(), kStart + 7 * kPeriod);
}

TEST(SharedPacing, ALateClickOnTheWindowsThreadMovesTheDueTimeTheTimerWaitsFor) {
  struct Case {
    const char* name;
    Time lateness;
    TickReport outcome;
    Time nextDue;
  };
  const Case cases[] = {
      {"a click 4 ms late", 4ms, kClicked, kStart + 4ms + kPeriod},
      {"a tick 4 ms late that sent nothing", 4ms, kCounted, kStart + kPeriod},
      {"a click on time", 200us, kClicked, kStart + kPeriod},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handshake h;
    ASSERT_TRUE(h.pacing.takeDue(kStart, kStart + 10us));
    const int changesBefore = h.changes;
    h.runTick(kStart + c.lateness, c.outcome);
    EXPECT_GT(h.changes, changesBefore) << "a waiting timer thread would not look again";
    EXPECT_EQ(h.pacing.dueToWaitFor(), c.nextDue);
  }
}

TEST(SharedPacing, ADueTimeThatMovedIsNotTaken) {
  Handshake h;
  ASSERT_TRUE(h.pacing.takeDue(kStart, kStart));
  h.runTick(kStart + 3ms, kClicked);
  // The timer thread woke for the old beat's due time.
  EXPECT_FALSE(h.pacing.takeDue(kStart + kPeriod, kStart + kPeriod + 10us));
  EXPECT_TRUE(h.pacing.takeDue(kStart + 3ms + kPeriod, kStart + 3ms + kPeriod));
}

TEST(SharedPacing, NothingIsDueWhileResting) {
  Handshake h;
  ASSERT_TRUE(h.pacing.takeDue(kStart, kStart));
  h.runTick(kStart, kIdle);
  ASSERT_TRUE(h.pacing.resting());
  EXPECT_EQ(h.pacing.dueToWaitFor(), std::nullopt);
  EXPECT_FALSE(h.pacing.takeDue(kStart + kPeriod, kStart + kPeriod));
}

TEST(SharedPacing, AWakeForAChangeLetsTheTimerWaitAPeriod) {
  Handshake h;
  ASSERT_TRUE(h.pacing.takeDue(kStart, kStart));
  h.runTick(kStart, kIdle);
  const int changesBefore = h.changes;
  EXPECT_EQ(h.pacing.endRest(kStart + 100ms, false), 6);
  EXPECT_GT(h.changes, changesBefore);
  EXPECT_EQ(h.pacing.dueToWaitFor(), kStart + 100ms + kPeriod);
}

TEST(SharedPacing, AWakeForInputTakesTheDueTimeItself) {
  Handshake h;
  ASSERT_TRUE(h.pacing.takeDue(kStart, kStart));
  h.runTick(kStart, kIdle);
  EXPECT_EQ(h.pacing.endRest(kStart + 100ms, true), 6);
  // The window's thread brings this tick: the timer thread must not.
  EXPECT_EQ(h.pacing.dueToWaitFor(), std::nullopt);
  EXPECT_FALSE(h.pacing.takeDue(kStart + 100ms, kStart + 100ms));
  h.runTick(kStart + 100ms, kCounted);
  EXPECT_EQ(h.pacing.dueToWaitFor(), kStart + 100ms + kPeriod);
}

TEST(SharedPacing, ATickThatCouldNotBeBroughtIsSkipped) {
  Handshake h;
  ASSERT_TRUE(h.pacing.takeDue(kStart, kStart));
  h.pacing.skipDue(kStart + 1ms);
  EXPECT_EQ(h.pacing.dueToWaitFor(), kStart + kPeriod);
}

// Both threads at once, on a clock of their own: the timer thread takes
// each due time it is given and hands it over; the window's thread runs
// each tick late by a few milliseconds or a little, and clicking. Every
// tick must follow the one before by at least a period.
TEST(SharedPacing, TwoThreadsKeepEveryClickAPeriodAfterTheLast) {
  std::mutex lock;
  std::condition_variable changed;
  int changes = 0;
  std::optional<Time> handedOver;
  bool done = false;
  SharedPacing pacing(kPeriod, Pacing::InputShows::aTickLater, [&] {
    const std::lock_guard locked(lock);
    ++changes;
    changed.notify_all();
  });
  pacing.restartAt(kStart);

  std::thread timer([&] {
    std::unique_lock locked(lock);
    while (!done) {
      const int seen = changes;
      locked.unlock();
      const auto due = pacing.dueToWaitFor();
      const bool took = due && pacing.takeDue(*due, *due);
      locked.lock();
      if (took) {
        handedOver = due;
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
    wakes.push_back(woke);
    pacing.tickBegins();
    pacing.tickEnded(woke, kClicked, woke + 50us);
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
