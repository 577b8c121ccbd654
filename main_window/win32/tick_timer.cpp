#include "main_window/win32/tick_timer.h"

#include <mmsystem.h>

#include "main_window/win32/system_function.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace pressomat::win32 {
namespace {

LONGLONG counterNow() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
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

TickTimer::TickTimer(HWND window, UINT tickMessage, unsigned periodMs, TickWait how)
    : window_(window), tickMessage_(tickMessage), periodMs_(periodMs) {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  period_ = frequency.QuadPart * periodMs / 1000;
  beatStart_ = counterNow();
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (how == TickWait::ExactSleep) {
    exactSleep_ = systemFunction<ExactSleep>(L"ntdll.dll", "NtDelayExecution");
  }
  if (exactSleep_ != nullptr) {
    thread_ = std::thread([this] { runOnExactSleep(); });
    return;
  }
  // A high-resolution timer keeps its period whatever the system's timer
  // resolution is (Windows 10 1803 and later).
  timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                  TIMER_ALL_ACCESS);
  if (timer_ == nullptr) {
    // Older systems: a plain timer, with the system's resolution raised to
    // 1 ms for as long as we run so that its due times are kept.
    timer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    raisedResolution_ = timeBeginPeriod(1) == TIMERR_NOERROR;
  }
  restartWaitableTimer();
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
  if (wake_ != nullptr) CloseHandle(wake_);
  if (raisedResolution_) timeEndPeriod(1);
}

void TickTimer::rest() {
  const std::lock_guard locked(lock_);
  resting_ = true;
  // The tick just run stands for the last due time by now; any later ones
  // it ran past are dropped, as while ticking.
  const LONGLONG now = counterNow();
  restFrom_ = beatStart_ + (now - beatStart_) / period_ * period_;
}

bool TickTimer::resting() const {
  const std::lock_guard locked(lock_);
  return resting_;
}

std::int64_t TickTimer::wake(bool tickNow) {
  std::int64_t rested = 0;
  {
    const std::lock_guard locked(lock_);
    if (!resting_) return 0;
    const LONGLONG now = counterNow();
    rested = (now - restFrom_) / period_;
    resting_ = false;
    beatStart_ = now;
    ++beatGeneration_;
  }
  SetEvent(wake_);
  if (tickNow) post();
  return rested;
}

void TickTimer::post() {
  if (!posted_.exchange(true) && !PostMessageW(window_, tickMessage_, 0, 0)) posted_ = false;
}

bool TickTimer::postUnlessResting() {
  const std::lock_guard locked(lock_);
  if (resting_) return false;
  post();
  return true;
}

void TickTimer::restartWaitableTimer() {
  LARGE_INTEGER firstDue{};
  firstDue.QuadPart = -static_cast<LONGLONG>(periodMs_) * 10000;  // relative, 100 ns units
  SetWaitableTimer(timer_, &firstDue, static_cast<LONG>(periodMs_), nullptr, nullptr, FALSE);
}

void TickTimer::runOnWaitableTimer() {
  // A late tick costs the user a late click; give this thread the edge over
  // ordinary work.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  const HANDLE waitFor[] = {stop_, timer_, wake_};
  for (;;) {
    const DWORD woken = WaitForMultipleObjects(3, waitFor, FALSE, INFINITE);
    if (woken == WAIT_OBJECT_0 + 2) {
      // The beat starts again from the wake (a wake that a rest already
      // followed leaves the timer stopped).
      if (!resting()) restartWaitableTimer();
      continue;
    }
    if (woken != WAIT_OBJECT_0 + 1) return;
    // Resting: the timer stops until the wake.
    if (!postUnlessResting()) CancelWaitableTimer(timer_);
  }
}

void TickTimer::runOnExactSleep() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  // Due times are counted from the beat's start, so sleeping never adds
  // drift.
  LONGLONG due = 0;
  unsigned generation = 0;
  bool first = true;
  while (!stopping_) {
    {
      const std::lock_guard locked(lock_);
      if (first || generation != beatGeneration_) due = beatStart_ + period_;
      generation = beatGeneration_;
      first = false;
    }
    const LONGLONG left = due - counterNow();
    if (left > 0) {
      LARGE_INTEGER interval{};
      interval.QuadPart = -(left * 10000000 / frequency.QuadPart);  // relative, 100 ns units
      if (interval.QuadPart < 0) exactSleep_(FALSE, &interval);
      continue;  // woken early or on time: look at the clock again
    }
    if (!postUnlessResting()) {
      const HANDLE waitFor[] = {stop_, wake_};
      WaitForMultipleObjects(2, waitFor, FALSE, INFINITE);
      continue;
    }
    due += period_;
    // After a stall (a suspended machine), the missed ticks are dropped
    // and the beat keeps its phase.
    const LONGLONG now = counterNow();
    if (due <= now) due += (now - due) / period_ * period_ + period_;
  }
}

}  // namespace pressomat::win32
