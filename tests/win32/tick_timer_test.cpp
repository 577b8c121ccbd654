// The Windows tick under both ways of waiting: it must post while the
// window takes its ticks, never pile them up while it does not, and stop
// at once. Under Wine the program itself only ever uses the exact sleep, so
// this is where the waitable timer is exercised too.
#include "main_window/win32/tick_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace pressomat::win32 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr UINT kTick = WM_APP + 7;
constexpr unsigned kPeriodMs = 15;

class TickTimerTest : public ::testing::TestWithParam<TickWait> {
 protected:
  void SetUp() override {
    window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    timer_.reset();
    DestroyWindow(window_);
  }

  void start() { timer_ = std::make_unique<TickTimer>(window_, kTick, kPeriodMs, GetParam()); }

  // Tick messages that arrive within `span`; each is taken, as the window does.
  int takeTicksFor(Clock::duration span) {
    int ticks = 0;
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_POSTMESSAGE);
      MSG message;
      while (PeekMessageW(&message, window_, kTick, kTick, PM_REMOVE)) {
        ++ticks;
        timer_->tickTaken();
      }
    }
    return ticks;
  }

  // Ticks already waiting, each taken as the window does.
  void takeWaitingTicks() {
    MSG message;
    while (PeekMessageW(&message, window_, kTick, kTick, PM_REMOVE)) timer_->tickTaken();
  }

  int waitingTicks() {
    int ticks = 0;
    MSG message;
    while (PeekMessageW(&message, window_, kTick, kTick, PM_REMOVE)) ++ticks;
    return ticks;
  }

  HWND window_ = nullptr;
  std::unique_ptr<TickTimer> timer_;
};

TEST_P(TickTimerTest, TicksAboutEveryPeriodWhileTheyAreTaken) {
  start();
  // 66 are due in a second; the bounds only tell a working beat from a
  // stopped or a runaway one.
  const int ticks = takeTicksFor(1s);
  EXPECT_GE(ticks, 30);
  EXPECT_LE(ticks, 100);
}

TEST_P(TickTimerTest, PostsOneTickAtATimeWhileTheWindowIsBusy) {
  start();
  Sleep(200);  // about 13 due times pass untaken
  EXPECT_EQ(waitingTicks(), 1);
  timer_->tickTaken();
  Sleep(100);
  EXPECT_EQ(waitingTicks(), 1);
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

// Takes the ticks that are due now, then rests as the window does after a
// tick that found nothing to do.
void takeTicksAndRest(TickTimer& timer, HWND window) {
  MSG message;
  while (PeekMessageW(&message, window, kTick, kTick, PM_REMOVE)) timer.tickTaken();
  timer.rest();
}

TEST_P(TickTimerTest, RestingPostsNothingUntilWoken) {
  start();
  takeTicksFor(60ms);
  takeTicksAndRest(*timer_, window_);
  EXPECT_TRUE(timer_->resting());
  // At most one tick the thread posted just before the rest began; a beat
  // that went on would bring about 20.
  EXPECT_LE(takeTicksFor(300ms), 1);
  EXPECT_TRUE(timer_->resting());
}

TEST_P(TickTimerTest, AWakeTellsTheRestedDueTimesAndTheBeatGoesOn) {
  start();
  takeTicksFor(60ms);
  const auto restBegan = Clock::now();
  takeTicksAndRest(*timer_, window_);
  Sleep(150);
  takeWaitingTicks();
  const std::int64_t rested = timer_->wake(false);
  const auto restEnded = Clock::now();
  // The last tick's due time lies within a period before the rest began, so
  // at least 150 ms of due times passed, and no more than the clock shows.
  const auto restMs = std::chrono::duration_cast<std::chrono::milliseconds>(restEnded - restBegan);
  EXPECT_GE(rested, 150 / static_cast<std::int64_t>(kPeriodMs));
  EXPECT_LE(rested, restMs.count() / static_cast<std::int64_t>(kPeriodMs) + 1);
  EXPECT_FALSE(timer_->resting());
  EXPECT_EQ(waitingTicks(), 0) << "woken by a change: the first tick comes a period later";
  EXPECT_GE(takeTicksFor(300ms), 5) << "the beat goes on after the wake";
}

TEST_P(TickTimerTest, AWakeForInputTicksAtOnce) {
  start();
  takeTicksFor(60ms);
  takeTicksAndRest(*timer_, window_);
  Sleep(50);
  takeWaitingTicks();  // one posted before the rest, taken as the window does
  timer_->wake(true);
  EXPECT_EQ(waitingTicks(), 1);
}

TEST_P(TickTimerTest, AWakeOutsideARestChangesNothing) {
  start();
  takeTicksFor(60ms);
  EXPECT_EQ(timer_->wake(true), 0);
  EXPECT_FALSE(timer_->resting());
  EXPECT_GE(takeTicksFor(300ms), 5);
}

TEST_P(TickTimerTest, RestsAgainAfterAWake) {
  start();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    takeTicksFor(60ms);
    takeTicksAndRest(*timer_, window_);
    EXPECT_LE(takeTicksFor(150ms), 1);
    timer_->wake(round % 2 == 0);
  }
}

TEST_P(TickTimerTest, StopsAtOnceWhileResting) {
  start();
  takeTicksFor(60ms);
  takeTicksAndRest(*timer_, window_);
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
