// Timer1 on FLTK: a periodic timeout that does not drift. Each expiry is
// scheduled from the previous one (Fl::repeat_timeout), not from "now". When
// a tick ran past the next expiry (the thread was busy, e.g. in a doubled
// re-click's pause), the missed ticks are dropped rather than replayed and
// the period starts again from now.
//
// While paused a tick only watches for Scroll Lock, so waking 66 times a
// second then would cost CPU for nothing: after a tick that finds the timer
// may rest, it waits for input on the desktop's connection (any key or
// button event) or for wake(), then ticks at once and goes on as before.
#pragma once

#include <chrono>
#include <functional>

namespace pressomat::fltk_view {

class TickTimer {
 public:
  TickTimer(std::chrono::microseconds period, std::function<void()> tick);
  ~TickTimer();
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;

  // After each tick, `mayRest` tells whether nothing but input can make the
  // next tick do anything; `inputFd` becomes readable when input arrives.
  void restBetweenInputs(std::function<bool()> mayRest, int inputFd);
  void start();
  // Ends a rest: something other than input (the user's Start) needs ticks.
  void wake();

 private:
  static void expired(void* self);
  static void inputArrived(int fd, void* self);
  double periodSeconds() const;
  void scheduleFromNow();
  bool restIfIdle();

  std::chrono::microseconds period_;
  std::function<void()> tick_;
  std::function<bool()> mayRest_;
  int inputFd_ = -1;
  bool resting_ = false;
  std::chrono::steady_clock::time_point due_;
};

}  // namespace pressomat::fltk_view
