#include "main_window/win32/tick_timer.h"

#include <mmsystem.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace pressomat::win32 {

TickTimer::TickTimer(HWND window, UINT tickMessage, unsigned periodMs) {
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
  thread_ = std::thread([this, window, tickMessage] { run(window, tickMessage); });
}

TickTimer::~TickTimer() {
  SetEvent(stop_);
  thread_.join();
  CancelWaitableTimer(timer_);
  CloseHandle(timer_);
  CloseHandle(stop_);
  if (raisedResolution_) timeEndPeriod(1);
}

void TickTimer::run(HWND window, UINT tickMessage) {
  // A late tick costs the user a late click; give this thread the edge over
  // ordinary work.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  const HANDLE waitFor[] = {stop_, timer_};
  for (;;) {
    const DWORD woken = WaitForMultipleObjects(2, waitFor, FALSE, INFINITE);
    if (woken != WAIT_OBJECT_0 + 1) return;
    if (!posted_.exchange(true) && !PostMessageW(window, tickMessage, 0, 0)) posted_ = false;
  }
}

}  // namespace pressomat::win32
