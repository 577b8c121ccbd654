// The period of Timer1: a thread waits as Timer1's core says
// (click_engine/timer_core.h) and posts one message for each tick due, so
// each tick runs on the window's thread between its other messages. The
// window timer is not used: its period follows the system's timer
// resolution (15.6 ms, or 10 ms, or 1 ms, depending on what other programs
// ask for), while the click engine counts every tick as 15 ms.
//
// While no tick can do anything until the user acts, the thread rests: it
// waits for a wake instead of waking every period, and the beat starts
// again from the wake.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "click_engine/timer_core.h"

namespace pressomat::win32 {

// How the tick's thread waits for each due time.
enum class TickWait {
  WaitableTimer,  // a waitable timer set to each due time, high-resolution where there is one
  ExactSleep,     // the thread's own sleep to each due time, read off the performance counter
};

// The one that keeps time here (see the .cpp file for why it differs).
TickWait bestTickWait();

class TickTimer {
 public:
  using Time = TimerCore::Time;

  // Ticks `target` from now on, a period from now.
  TickTimer(HWND window, UINT tickMessage, std::chrono::milliseconds period, TimerTarget& target,
            TickWait how = bestTickWait());
  ~TickTimer();
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;

  // The window took a tick message: runs the tick, unless the timer began
  // to rest after the message was posted. Returns whether the timer rests
  // now.
  bool runTick() { return core_.tick(now()); }

  // A key or button event of the user's, which the pacing counts: a
  // resting timer wakes for it with a tick at once. Returns whether it woke.
  bool inputArrived();
  // Ends a rest, and the target hears how many due times of the beat it
  // spanned since the last tick's. The beat starts again from now; with
  // `tickNow` a tick is posted at once, else the first comes a period
  // later. Outside a rest it does nothing and returns false.
  bool wake(bool tickNow);
  bool resting() const { return core_.resting(); }

  // When a tick woke or ended, on the performance counter.
  static Time now();

  // A thread's own sleep for a relative interval in 100 ns units.
  using ExactSleep = LONG(NTAPI*)(BOOLEAN alertable, const LARGE_INTEGER* interval);

 private:
  // Posts the tick for a due time taken; a tick that cannot be posted is
  // skipped.
  void post();
  void setWaitableTimer(Time due);
  void runOnWaitableTimer();
  void runOnExactSleep();

  HWND window_;
  UINT tickMessage_;
  ExactSleep exactSleep_ = nullptr;
  HANDLE timer_ = nullptr;
  HANDLE stop_ = nullptr;
  // Set whenever the due time or the rest changed.
  HANDLE changed_ = nullptr;
  std::atomic<bool> stopping_{false};
  bool raisedResolution_ = false;
  TimerCore core_;
  std::thread thread_;
};

}  // namespace pressomat::win32
