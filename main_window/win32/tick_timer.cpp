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
  if (how == TickWait::ExactSleep) {
    exactSleep_ = systemFunction<ExactSleep>(L"ntdll.dll", "NtDelayExecution");
  }
  if (exactSleep_ != nullptr) {
    thread_ = std::thread([this] { runOnExactSleep(); });
    return;
  }
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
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
  LARGE_INTEGER firstDue{};
  firstDue.QuadPart = -static_cast<LONGLONG>(periodMs) * 10000;  // relative, 100 ns units
  SetWaitableTimer(timer_, &firstDue, static_cast<LONG>(periodMs), nullptr, nullptr, FALSE);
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
  if (raisedResolution_) timeEndPeriod(1);
}

void TickTimer::post() {
  if (!posted_.exchange(true) && !PostMessageW(window_, tickMessage_, 0, 0)) posted_ = false;
}

void TickTimer::runOnWaitableTimer() {
  // A late tick costs the user a late click; give this thread the edge over
  // ordinary work.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  const HANDLE waitFor[] = {stop_, timer_};
  for (;;) {
    const DWORD woken = WaitForMultipleObjects(2, waitFor, FALSE, INFINITE);
    if (woken != WAIT_OBJECT_0 + 1) return;
    post();
  }
}

void TickTimer::runOnExactSleep() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  const LONGLONG period = frequency.QuadPart * periodMs_ / 1000;
  // Due times are counted from the start, so sleeping never adds drift.
  LONGLONG due = counterNow() + period;
  while (!stopping_) {
    const LONGLONG left = due - counterNow();
    if (left > 0) {
      LARGE_INTEGER interval{};
      interval.QuadPart = -(left * 10000000 / frequency.QuadPart);  // relative, 100 ns units
      if (interval.QuadPart < 0) exactSleep_(FALSE, &interval);
      continue;  // woken early or on time: look at the clock again
    }
    post();
    due += period;
    // After a stall (a suspended machine), the missed ticks are dropped
    // and the beat keeps its phase.
    const LONGLONG now = counterNow();
    if (due <= now) due += (now - due) / period * period + period;
  }
}

}  // namespace pressomat::win32
