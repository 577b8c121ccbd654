// The period of Timer1: a thread waits on a periodic waitable timer and
// posts one message per due time to the window, so each tick runs on the
// window's thread between its other messages. The window timer is not used:
// its period follows the system's timer resolution (15.6 ms, or 10 ms, or
// 1 ms, depending on what other programs ask for), while the click engine
// counts every tick as 15 ms.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

namespace pressomat::win32 {

class TickTimer {
 public:
  TickTimer(HWND window, UINT tickMessage, unsigned periodMs);
  ~TickTimer();
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;

  // The window calls this when it takes a tick message. Until then no other
  // tick is posted: ticks that fall due while the window is busy are
  // dropped, and at most one follows when it is free again.
  void tickTaken() { posted_ = false; }

 private:
  void run(HWND window, UINT tickMessage);

  HANDLE timer_ = nullptr;
  HANDLE stop_ = nullptr;
  bool raisedResolution_ = false;
  std::atomic<bool> posted_{false};
  std::thread thread_;
};

}  // namespace pressomat::win32
