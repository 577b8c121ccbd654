// Timer1 on FLTK: a periodic timerfd that the kernel keeps to the
// microsecond and without drift, watched by FLTK's event loop. FLTK's own
// timeouts were late by whatever the loop did before it slept (a redraw of
// the counters after each click), up to half a millisecond at random. When
// a tick ran past the next expiry (the thread was busy, e.g. in a doubled
// re-click's pause), the missed ticks are dropped rather than replayed and
// the period starts again from now.
//
// While no tick can click (paused, for one), waking 66 times a second would
// cost CPU for nothing: after a tick that finds the timer may rest, it waits
// for inputArrived() (a key or button event) or wake(), tells how many due
// times passed meanwhile, then goes on as before.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace pressomat::fltk_view {

class TickTimer {
 public:
  // Throws std::system_error when the system has no timer to give.
  TickTimer(std::chrono::microseconds period, std::function<void()> tick);
  ~TickTimer();
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;

  // After each tick, `mayRest` tells whether nothing but input or wake()
  // can make a later tick do anything.
  void restBetweenInputs(std::function<bool()> mayRest) { mayRest_ = std::move(mayRest); }
  // When a rest ends, `restEnded` hears how many due times of the period
  // passed while it rested, before the tick that follows. Due times that
  // passed while a tick ran are not among them: those are dropped.
  void onRestEnded(std::function<void(std::int64_t dueTimes)> restEnded) {
    restEnded_ = std::move(restEnded);
  }
  void start();
  // Input arrived: a resting timer ticks at once.
  void inputArrived();
  // Ends a rest: something other than input (a change in the window) may
  // need ticks. The period starts again from now.
  void wake();

 private:
  static void expired(int fd, void* self);
  void scheduleFromNow();
  void disarm();
  // Whether the timer expired since the last look; forgets those expiries.
  bool takeExpiries();
  bool restIfIdle();
  void endRest();

  using Clock = std::chrono::steady_clock;
  std::chrono::microseconds period_;
  std::function<void()> tick_;
  std::function<bool()> mayRest_;
  std::function<void(std::int64_t)> restEnded_;
  bool resting_ = false;
  // The period's due times are beatStart_ plus whole periods.
  Clock::time_point beatStart_;
  // The due time of the last tick before the rest.
  Clock::time_point restFrom_;
  int fd_;
};

}  // namespace pressomat::fltk_view
