// The period of Timer1: a thread waits for each due time and posts one
// message to the window, so each tick runs on the window's thread between
// its other messages. The window timer is not used: its period follows the
// system's timer resolution (15.6 ms, or 10 ms, or 1 ms, depending on what
// other programs ask for), while the click engine counts every tick as 15 ms.
//
// While no tick can do anything until the user acts, the thread rests: it
// waits for wake() instead of waking every period, and the beat starts
// again from the wake.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace pressomat::win32 {

// How the tick's thread waits for each due time.
enum class TickWait {
  WaitableTimer,  // a periodic waitable timer, high-resolution where there is one
  ExactSleep,     // the thread's own sleep to each due time, read off the performance counter
};

// The one that keeps time here (see the .cpp file for why it differs).
TickWait bestTickWait();

class TickTimer {
 public:
  TickTimer(HWND window, UINT tickMessage, unsigned periodMs, TickWait how = bestTickWait());
  ~TickTimer();
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;

  // The window calls this when it takes a tick message. Until then no other
  // tick is posted: ticks that fall due while the window is busy are
  // dropped, and at most one follows when it is free again.
  void tickTaken() { posted_ = false; }

  // After a tick that found nothing to do until input or a change in the
  // window: no tick is posted until wake(). A tick posted before this call
  // may still arrive; resting() tells it apart.
  void rest();
  bool resting() const;
  // Ends a rest, and returns how many due times of the beat passed since
  // the last tick's. The beat starts again from now; with `tickNow` a tick
  // stands for this due time and is posted at once (input arrived), else
  // the first comes a period later. Outside a rest it does nothing and
  // returns 0.
  std::int64_t wake(bool tickNow);

  // A thread's own sleep for a relative interval in 100 ns units.
  using ExactSleep = LONG(NTAPI*)(BOOLEAN alertable, const LARGE_INTEGER* interval);

 private:
  void post();
  // Posts a tick unless resting; false when resting.
  bool postUnlessResting();
  void restartWaitableTimer();
  void runOnWaitableTimer();
  void runOnExactSleep();

  HWND window_;
  UINT tickMessage_;
  unsigned periodMs_;
  ExactSleep exactSleep_ = nullptr;
  HANDLE timer_ = nullptr;
  HANDLE stop_ = nullptr;
  std::atomic<bool> stopping_{false};
  bool raisedResolution_ = false;
  std::atomic<bool> posted_{false};
  // Performance-counter ticks per period.
  LONGLONG period_ = 0;
  // The rest and the beat, shared by both threads.
  mutable std::mutex lock_;
  bool resting_ = false;
  // The beat's due times are beatStart_ plus whole periods; a wake starts
  // it afresh and counts a new generation.
  LONGLONG beatStart_ = 0;
  unsigned beatGeneration_ = 0;
  // The due time of the last tick before the rest.
  LONGLONG restFrom_ = 0;
  HANDLE wake_ = nullptr;
  std::thread thread_;
};

}  // namespace pressomat::win32
