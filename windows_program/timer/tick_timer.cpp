#include "windows_program/timer/tick_timer.h"

#include <mmsystem.h>

#include <algorithm>

#include "windows_program/process/system_function.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace pressomat::win32 {
namespace {

using namespace std::chrono_literals;

LONGLONG counterFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

// Windows' relative intervals, in 100 ns units and negative; never zero,
// which some waits take as "no wait at all" and others as "forever".
LARGE_INTEGER relativeInterval(TickTimer::Time span) {
  LARGE_INTEGER interval{};
  interval.QuadPart = -std::max<LONGLONG>(1, span.count() / 100);
  return interval;
}

}  // namespace

// Wine keeps waitable timers in its server, which wakes in whole
// milliseconds, so every tick would come up to 1 ms late at random, while a
// thread's own sleep there is exact to the microsecond. On Windows it is the
// other way round: a sleep keeps the system's timer resolution, and a
// high-resolution waitable timer does not.
TickWait bestTickWait() {
  const bool underWine = systemFunction<FARPROC>(L"ntdll.dll", "wine_get_version") != nullptr;
  return underWine ? TickWait::ExactSleep : TickWait::WaitableTimer;
}

TickTimer::Time TickTimer::now() {
  static const LONGLONG frequency = counterFrequency();
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  // In two steps, so that a long uptime cannot overflow the product.
  const LONGLONG seconds = counter.QuadPart / frequency;
  const LONGLONG rest = counter.QuadPart % frequency;
  return std::chrono::seconds(seconds) + Time(rest * 1000000000 / frequency);
}

TickTimer::TickTimer(HWND window, UINT tickMessage, std::chrono::milliseconds period,
                     TimerTarget& target, TickWait how)
    : window_(window),
      tickMessage_(tickMessage),
      core_(period, Pacing::InputShows::aTickLater, target, now, [this] { SetEvent(changed_); }) {
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  changed_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  core_.start();
  if (how == TickWait::ExactSleep) {
    exactSleep_ = systemFunction<ExactSleep>(L"ntdll.dll", "NtDelayExecution");
  }
  if (exactSleep_ != nullptr) {
    thread_ = std::thread([this] { runOnExactSleep(); });
    return;
  }
  // A high-resolution timer keeps its due times whatever the system's timer
  // resolution is (Windows 10 1803 and later).
  timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                  TIMER_ALL_ACCESS);
  if (timer_ == nullptr) {
    // Older systems: a plain timer, with the system's resolution raised to
    // 1 ms for as long as we run so that its due times are kept.
    timer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    raisedResolution_ = timeBeginPeriod(1) == TIMERR_NOERROR;
  }
  thread_ = std::thread([this] { runOnWaitableTimer(); });
}

TickTimer::~TickTimer() {
  stopping_ = true;
  if (stop_ != nullptr) SetEvent(stop_);
  thread_.join();
  if (timer_ != nullptr) {
    CancelWaitableTimer(timer_);
    CloseHandle(timer_);
  }
  if (stop_ != nullptr) CloseHandle(stop_);
  if (changed_ != nullptr) CloseHandle(changed_);
  if (raisedResolution_) timeEndPeriod(1);
}

bool TickTimer::inputArrived() {
  if (!core_.inputArrived()) return false;
  post();
  return true;
}

bool TickTimer::wake(bool tickNow) {
  if (!core_.wake(tickNow)) return false;
  if (tickNow) post();
  return true;
}

void TickTimer::post() {
  if (!PostMessageW(window_, tickMessage_, 0, 0)) core_.skipTick();
}

void TickTimer::setWaitableTimer(Time due) {
  // Relative to now rather than as a time of day: the beat is on the
  // performance counter, which a change of the system clock leaves alone.
  const LARGE_INTEGER interval = relativeInterval(due - now());
  SetWaitableTimer(timer_, &interval, 0, nullptr, nullptr, FALSE);
}

void TickTimer::runOnWaitableTimer() {
  // A late tick costs the user a late click; give this thread the edge over
  // ordinary work.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  const HANDLE waitFor[] = {stop_, changed_, timer_};
  for (;;) {
    const TimerCore::Step step = core_.next();
    if (step.kind == TimerCore::Step::Kind::tickNow) {
      post();
      continue;
    }
    if (step.kind == TimerCore::Step::Kind::waitUntil) {
      setWaitableTimer(step.at);
    } else {
      CancelWaitableTimer(timer_);
    }
    // The due time moved, the rest began or ended, or the due time came:
    // look again.
    const DWORD woken = WaitForMultipleObjects(3, waitFor, FALSE, INFINITE);
    if (woken != WAIT_OBJECT_0 + 1 && woken != WAIT_OBJECT_0 + 2) return;
  }
}

void TickTimer::runOnExactSleep() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  const HANDLE waitFor[] = {stop_, changed_};
  while (!stopping_) {
    const TimerCore::Step step = core_.next();
    switch (step.kind) {
      case TimerCore::Step::Kind::tickNow: post(); break;
      case TimerCore::Step::Kind::waitUntil: {
        // At most a period: the due time may move meanwhile. Woken early or
        // on time, it looks at the clock again.
        const Time left = step.at - now();
        if (left <= 0ns) break;
        const LARGE_INTEGER interval = relativeInterval(std::min(left, core_.period()));
        exactSleep_(FALSE, &interval);
        break;
      }
      case TimerCore::Step::Kind::rest:
        // Resting, or the tick posted and not yet run.
        WaitForMultipleObjects(2, waitFor, FALSE, INFINITE);
        break;
    }
  }
}

}  // namespace pressomat::win32
