// The Windows tick under both ways of waiting: it must post while the
// window takes its ticks, never pile them up while it does not, and stop
// at once. Under Wine the program itself only ever uses the exact sleep, so
// this is where the waitable timer is exercised too.
#include "windows_program/timer/tick_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pressomat::win32 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr UINT kTick = WM_APP + 7;
constexpr auto kPeriod = 15ms;

// A target that answers as the test says and keeps what the ends of rests
// told.
class ScriptedTarget final : public TimerTarget {
 public:
  TickAnswer answer;
  std::vector<std::int64_t> restsEnded;

  std::optional<TickAnswer> tick() override { return answer; }
  void restEnded(std::int64_t dueTimes) override { restsEnded.push_back(dueTimes); }
};

class TickTimerTest : public ::testing::TestWithParam<TickWait> {
 protected:
  void SetUp() override {
    window_ =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    timer_.reset();
    DestroyWindow(window_);
  }

  void start() {
    timer_ = std::make_unique<TickTimer>(window_, kTick, kPeriod, target_, GetParam());
  }

  // Runs the tick of a message taken, as the window does: a tick that counts
  // and sends nothing, or one after which the engine lets the timer rest.
  void runTick(bool mayRest = false) {
    target_.answer = {.sent = false, .mayRest = mayRest};
    timer_->runTick();
  }

  // Tick messages that arrive within `span`; each is run, as the window does.
  int takeTicksFor(Clock::duration span) {
    int ticks = 0;
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_POSTMESSAGE);
      MSG message;
      while (PeekMessageW(&message, window_, kTick, kTick, PM_REMOVE)) {
        ++ticks;
        runTick();
      }
    }
    return ticks;
  }

  // When each of the next `count` tick messages arrived, each run as the
  // window does; fewer when `limit` passed first. The limit is far beyond
  // any wait the test means: only a stopped beat reaches it.
  std::vector<TickTimer::Time> takeTicks(std::size_t count, Clock::duration limit = 10s) {
    std::vector<TickTimer::Time> arrived;
    const auto end = Clock::now() + limit;
    while (arrived.size() < count && Clock::now() < end) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_POSTMESSAGE);
      MSG message;
      while (arrived.size() < count && PeekMessageW(&message, window_, kTick, kTick, PM_REMOVE)) {
        arrived.push_back(TickTimer::now());
        runTick();
      }
    }
    return arrived;
  }

  // Ticks already waiting, each run as the window does.
  void takeWaitingTicks() {
    MSG message;
    while (PeekMessageW(&message, window_, kTick, kTick, PM_REMOVE)) runTick();
  }

  // Ticks already waiting, taken and not run.
  int waitingTicks() {
    int ticks = 0;
    MSG message;
    while (PeekMessageW(&message, window_, kTick, kTick, PM_REMOVE)) ++ticks;
    return ticks;
  }

  // Runs the next tick as one after which nothing is left to do: the timer
  // rests from then on.
  void restAfterTheNextTick() {
    MSG message;
    ASSERT_TRUE(waitForTick(message));
    runTick(true);
    ASSERT_TRUE(timer_->resting());
  }

  bool waitForTick(MSG& message) {
    const auto end = Clock::now() + 2s;
    while (Clock::now() < end) {
      if (PeekMessageW(&message, window_, kTick, kTick, PM_REMOVE)) return true;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_POSTMESSAGE);
    }
    return false;
  }

  HWND window_ = nullptr;
  ScriptedTarget target_;
  std::unique_ptr<TickTimer> timer_;
};

TEST_P(TickTimerTest, TicksOnTheBeatWhileTheyAreTakenAndNeverAheadOfIt) {
  const TickTimer::Time started = TickTimer::now();
  start();
  const auto arrived = takeTicks(30);
  ASSERT_EQ(arrived.size(), 30u) << "the beat stopped";
  // A busy machine may hold ticks back, never bring one ahead of its due
  // time: the first is a period after the start, each next one at least a
  // period after the one before. (Wine's timers wake on whole milliseconds.)
  for (std::size_t i = 0; i < arrived.size(); ++i) {
    EXPECT_GE(arrived[i] - started, TickTimer::Time(kPeriod * static_cast<int>(i + 1)) - 1ms)
        << "tick " << i;
  }
}

TEST_P(TickTimerTest, PostsOneTickAtATimeWhileTheWindowIsBusy) {
  start();
  MSG message;
  for (const DWORD busyMs : {200, 100}) {  // about 13, then 6 due times pass untaken
    SCOPED_TRACE(busyMs);
    Sleep(busyMs);
    // Waited for rather than counted at once: a busy machine may hold the
    // timer's thread up past the window's busy spell.
    ASSERT_TRUE(waitForTick(message));
    EXPECT_EQ(waitingTicks(), 0) << "more than one posted";
    runTick();
  }
}

// The beat hears when the window's thread ran a tick: after one that woke
// late and clicked, the next comes a whole period after that wake, not
// early on the old beat.
TEST_P(TickTimerTest, ALateClickMovesTheNextTick) {
  start();
  takeTicksFor(60ms);
  MSG message;
  ASSERT_TRUE(waitForTick(message));
  Sleep(6);  // the window was busy: the tick wakes well past its due time
  const TickTimer::Time lateWake = TickTimer::now();
  target_.answer = {.sent = true, .mayRest = false};
  timer_->runTick();
  ASSERT_TRUE(waitForTick(message));
  const TickTimer::Time next = TickTimer::now();
  EXPECT_GE(next - lateWake, TickTimer::Time(kPeriod)) << "the next click would come early";
}

TEST_P(TickTimerTest, StopsAtOnceAndPostsNothingAfterwards) {
  start();
  takeTicksFor(100ms);
  const auto before = Clock::now();
  timer_.reset();
  EXPECT_LT(Clock::now() - before, 500ms);
  waitingTicks();
  Sleep(60);
  EXPECT_EQ(waitingTicks(), 0);
}

TEST_P(TickTimerTest, RestingPostsNothingUntilWoken) {
  start();
  takeTicksFor(60ms);
  restAfterTheNextTick();
  // A beat that went on would bring about 20.
  EXPECT_EQ(takeTicksFor(300ms), 0);
  EXPECT_TRUE(timer_->resting());
}

TEST_P(TickTimerTest, AWakeTellsTheRestedDueTimesAndTheBeatGoesOn) {
  start();
  takeTicksFor(60ms);
  restAfterTheNextTick();
  const auto restBegan = Clock::now();
  Sleep(150);
  const TickTimer::Time woken = TickTimer::now();
  EXPECT_TRUE(timer_->wake(false));
  const auto restEnded = Clock::now();
  // The last tick's due time lies within a period before the rest began, so
  // at least 150 ms of due times passed, and no more than the clock shows.
  const auto restMs = std::chrono::duration_cast<std::chrono::milliseconds>(restEnded - restBegan);
  ASSERT_EQ(target_.restsEnded.size(), 1u);
  EXPECT_GE(target_.restsEnded[0], 150 / kPeriod.count());
  EXPECT_LE(target_.restsEnded[0], restMs.count() / kPeriod.count() + 1);
  EXPECT_FALSE(timer_->resting());
  // Woken by a change, the first tick comes a period later. However long
  // this thread is held up meanwhile, that tick cannot be there sooner.
  MSG message;
  ASSERT_TRUE(waitForTick(message));
  EXPECT_GE(TickTimer::now() - woken, TickTimer::Time(kPeriod)) << "the first tick came early";
  runTick();
  EXPECT_EQ(takeTicks(5).size(), 5u) << "the beat goes on after the wake";
}

TEST_P(TickTimerTest, InputWakesARestWithATickAtOnce) {
  start();
  takeTicksFor(60ms);
  restAfterTheNextTick();
  Sleep(50);
  EXPECT_TRUE(timer_->inputArrived());
  EXPECT_EQ(target_.restsEnded.size(), 1u);
  EXPECT_EQ(waitingTicks(), 1);
}

TEST_P(TickTimerTest, AWakeOutsideARestChangesNothing) {
  start();
  takeTicksFor(60ms);
  EXPECT_FALSE(timer_->wake(true));
  EXPECT_FALSE(timer_->inputArrived());
  EXPECT_TRUE(target_.restsEnded.empty());
  EXPECT_FALSE(timer_->resting());
  EXPECT_EQ(takeTicks(5).size(), 5u) << "the beat goes on";
}

TEST_P(TickTimerTest, RestsAgainAfterAWake) {
  start();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    takeTicksFor(60ms);
    restAfterTheNextTick();
    EXPECT_EQ(takeTicksFor(150ms), 0);
    if (round % 2 == 0) {
      timer_->inputArrived();
    } else {
      timer_->wake(false);
    }
  }
}

// Input keeps the timer from resting until a tick that began after it: the
// key state may show the input only a tick after its event.
TEST_P(TickTimerTest, InputHoldsTheRestOffForATick) {
  start();
  takeTicksFor(60ms);
  MSG message;
  ASSERT_TRUE(waitForTick(message));
  timer_->inputArrived();
  runTick(true);
  EXPECT_FALSE(timer_->resting()) << "this tick may have sampled the state before the input";
  ASSERT_TRUE(waitForTick(message));
  runTick(true);
  EXPECT_TRUE(timer_->resting());
}

TEST_P(TickTimerTest, StopsAtOnceWhileResting) {
  start();
  takeTicksFor(60ms);
  restAfterTheNextTick();
  Sleep(50);
  const auto before = Clock::now();
  timer_.reset();
  EXPECT_LT(Clock::now() - before, 500ms);
}

std::string nameOf(const ::testing::TestParamInfo<TickWait>& wait) {
  return wait.param == TickWait::WaitableTimer ? "WaitableTimer" : "ExactSleep";
}

INSTANTIATE_TEST_SUITE_P(BothWaits, TickTimerTest,
                         ::testing::Values(TickWait::WaitableTimer, TickWait::ExactSleep), nameOf);

}  // namespace
}  // namespace pressomat::win32
