// Timer1 on FLTK: a periodic timeout that does not drift. Each expiry is
// scheduled from the previous one (Fl::repeat_timeout), not from "now". When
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
  static void expired(void* self);
  double periodSeconds() const;
  void scheduleFromNow();
  bool restIfIdle();

  std::chrono::microseconds period_;
  std::function<void()> tick_;
  std::function<bool()> mayRest_;
  bool resting_ = false;
  std::chrono::steady_clock::time_point due_;
};

}  // namespace pressomat::fltk_view
