// A one-shot timer on a descriptor, so the program's event loop calls the
// desktop back after a while with no input: to grab a mouse once its copy
// may be used, or to pass on a release the debouncing held back, whether or
// not the user moves the mouse meanwhile.
#pragma once

#include <chrono>

namespace pressomat::evdev {

class WakeTimer {
 public:
  // Throws std::system_error when the system gives no timerfd.
  WakeTimer();
  ~WakeTimer();
  WakeTimer(const WakeTimer&) = delete;
  WakeTimer& operator=(const WakeTimer&) = delete;

  int descriptor() const { return fd_; }
  // Readable `after` from now, or sooner if a wake set before comes
  // sooner: each of its users asks for the time it needs.
  void wakeWithin(std::chrono::milliseconds after);

 private:
  int fd_;
};

}  // namespace pressomat::evdev
