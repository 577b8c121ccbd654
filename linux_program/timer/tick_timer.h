// Timer1 on FLTK: a timerfd that the kernel keeps to the microsecond,
// watched by FLTK's event loop, armed for each due time that Timer1's core
// (click_engine/timer_core.h) gives, on the monotonic clock. FLTK's own timeouts
// were late by whatever the loop did before it slept (a redraw of the
// counters after each click), up to half a millisecond at random. When a
// tick ran past the next due time (the thread was busy, e.g. in a doubled
// re-click's pause), the missed ticks are dropped rather than replayed and
// the beat starts again from the tick's end.
//
// While no tick can click (paused, for one), waking 66 times a second would
// cost CPU for nothing: once the core lets it rest after a tick, it waits
// for inputArrived() (a key or button event) or wake(), and the target
// hears how many due times passed meanwhile; then it goes on as before.
#pragma once

#include <chrono>
#include <functional>

#include "click_engine/timer_core.h"

namespace pressomat::fltk_view {

class TickTimer {
 public:
  using Time = TimerCore::Time;

  // Ticks `target`. Throws std::system_error when the system has no timer
  // to give.
  TickTimer(std::chrono::microseconds period, TimerTarget& target);
  ~TickTimer();
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;

  // After each tick, once the timer chose: `tickEnded` hears whether it now
  // rests.
  void afterEachTick(std::function<void(bool resting)> tickEnded) {
    tickEnded_ = std::move(tickEnded);
  }
  void start();
  // A key or button event, taken by a tick's key query or waiting: the
  // pacing counts it, and a resting timer ticks at once.
  void inputArrived();
  // Ends a rest: something other than input (a change in the window) may
  // need ticks. The period starts again from now.
  void wake();
  // Ends the ticks for good, as the program ends: a message shown after the
  // window closed runs an event loop of its own, and nothing that wakes the
  // timer may bring a tick back in it.
  void stop();

  // When the next tick is due, and the time now, on the monotonic clock
  // (CLOCK_MONOTONIC).
  Time nextDue() const { return core_.nextDue(); }
  static Time now();

 private:
  static void expired(int fd, void* self);
  void runTick();
  // Waits as the core says: for a due time, or for a wake.
  void follow(TimerCore::Step step);
  void disarm();
  // Whether the timer expired since the last look; forgets those expiries.
  bool takeExpiries();

  std::function<void(bool)> tickEnded_;
  TimerCore core_;
  int fd_;
  bool stopped_ = false;
};

}  // namespace pressomat::fltk_view
