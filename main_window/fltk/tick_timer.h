// Timer1 on FLTK: a periodic timeout that does not drift. Each expiry is
// scheduled from the previous one (Fl::repeat_timeout), not from "now". When
// a tick ran past the next expiry (the thread was busy, e.g. in a doubled
// re-click's pause), the missed ticks are dropped rather than replayed and
// the period starts again from now.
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

  void start();

 private:
  static void expired(void* self);
  double periodSeconds() const;

  std::chrono::microseconds period_;
  std::function<void()> tick_;
  std::chrono::steady_clock::time_point due_;
};

}  // namespace pressomat::fltk_view
