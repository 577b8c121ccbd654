// Timer1 on FLTK: a periodic timerfd that the kernel keeps to the
// microsecond and without drift, watched by FLTK's event loop. FLTK's own
// timeouts were late by whatever the loop did before it slept (a redraw of
// the counters after each click), up to half a millisecond at random. When
// a tick ran past the next expiry (the thread was busy, e.g. in a doubled
// re-click's pause), the missed ticks are dropped rather than replayed and
// the period starts again from now.
//
// While paused a tick only watches for Scroll Lock, so waking 66 times a
// second then would cost CPU for nothing: after a tick that finds the timer
// may rest, it waits for inputArrived() (a key or button event) or wake(),
// then goes on as before.
#pragma once

#include <chrono>
#include <functional>

namespace pressomat::fltk_view {

class TickTimer {
 public:
  // Throws std::system_error when the system has no timer to give.
  TickTimer(std::chrono::microseconds period, std::function<void()> tick);
  ~TickTimer();
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;

  // After each tick, `mayRest` tells whether nothing but input can make the
  // next tick do anything.
  void restBetweenInputs(std::function<bool()> mayRest) { mayRest_ = std::move(mayRest); }
  void start();
  // Input arrived: a resting timer ticks at once.
  void inputArrived();
  // Ends a rest: something other than input (the user's Start) needs ticks.
  void wake();

 private:
  static void expired(int fd, void* self);
  void scheduleFromNow();
  void disarm();
  // Whether the timer expired since the last look; forgets those expiries.
  bool takeExpiries();
  bool restIfIdle();

  std::chrono::microseconds period_;
  std::function<void()> tick_;
  std::function<bool()> mayRest_;
  bool resting_ = false;
  int fd_;
};

}  // namespace pressomat::fltk_view
