// The period of Timer1: a thread waits for each due time of the pacing
// (click_engine/shared_pacing.h) and posts one message to the window, so
// each tick runs on the window's thread between its other messages, and
// tells the pacing how it went. The window timer is not used: its period
// follows the system's timer resolution (15.6 ms, or 10 ms, or 1 ms,
// depending on what other programs ask for), while the click engine counts
// every tick as 15 ms.
//
// While no tick can do anything until the user acts, the thread rests: it
// waits for a wake instead of waking every period, and the beat starts
// again from the wake.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include "click_engine/shared_pacing.h"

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
  using Time = Pacing::Time;

  // Ticks from now on, a period from now.
  TickTimer(HWND window, UINT tickMessage, std::chrono::milliseconds period,
            TickWait how = bestTickWait());
  ~TickTimer();
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;

  // The window took a tick message: runs `tick`, unless the timer began to
  // rest after the message was posted. Returns whether the timer rests now.
  bool runTick(const std::function<TickReport()>& tick);

  // A key or button event of the user's, which the pacing counts: a
  // resting timer wakes for it with a tick at once. Returns as wake() does.
  std::optional<std::int64_t> inputArrived();
  // Ends a rest and returns how many due times of the beat it spanned since
  // the last tick's. The beat starts again from now; with `tickNow` a tick
  // stands for this due time and is posted at once, else the first comes a
  // period later. Outside a rest it does nothing and returns nothing.
  std::optional<std::int64_t> wake(bool tickNow);
  bool resting() const { return pacing_.resting(); }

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
  // Set whenever the pacing's due time or rest changed.
  HANDLE changed_ = nullptr;
  std::atomic<bool> stopping_{false};
  bool raisedResolution_ = false;
  SharedPacing pacing_;
  std::thread thread_;
};

}  // namespace pressomat::win32
