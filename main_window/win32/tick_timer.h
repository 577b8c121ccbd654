// The period of Timer1: a thread waits for each due time and posts one
// message to the window, so each tick runs on the window's thread between
// its other messages. The window timer is not used: its period follows the
// system's timer resolution (15.6 ms, or 10 ms, or 1 ms, depending on what
// other programs ask for), while the click engine counts every tick as 15 ms.
#pragma once

#include <windows.h>

#include <atomic>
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

  // A thread's own sleep for a relative interval in 100 ns units.
  using ExactSleep = LONG(NTAPI*)(BOOLEAN alertable, const LARGE_INTEGER* interval);

 private:
  void post();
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
  std::thread thread_;
};

}  // namespace pressomat::win32
