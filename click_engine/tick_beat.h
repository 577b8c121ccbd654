// When Timer1's ticks fall due on the wall clock: a beat of whole periods.
//
// The beat keeps its phase through ordinary wake latency and through late
// ticks that send nothing, so it never drifts: at a long delay most ticks
// only count. A tick that sends clicks and wakes late, though, starts the
// beat again from its wake. On the old phase the next click would come
// early by as much as this one came late, and a click must never follow
// the previous one sooner than the delay the user chose.
//
// Only the wall-clock schedule lives here; what a tick counts is the
// engine's (every tick that runs counts 15 ms, whenever it runs).
#pragma once

#include <chrono>
#include <cstdint>

namespace pressomat {

class TickBeat {
 public:
  // A time on the platform's monotonic clock, from any fixed point.
  using Time = std::chrono::nanoseconds;

  // Lateness up to this is the ordinary latency of a wake and keeps the
  // beat's phase.
  static constexpr Time kLateLimit = std::chrono::microseconds(500);

  explicit TickBeat(Time period) : period_(period) {}

  Time period() const { return period_; }
  // The due time of the next tick.
  Time nextDue() const { return nextDue_; }

  // The beat starts again: the next tick is due at `due`.
  void restartAt(Time due) { nextDue_ = due; }

  // The tick that was due at nextDue() woke at `woke`, sent clicks or not,
  // and ended at `ended`: sets the due time of the tick after it. Due times
  // that passed while the tick was held up are dropped, never made up; a
  // tick that ran past the next due time starts the beat again from its end.
  void tickRan(Time woke, bool clicked, Time ended);

  // Due times of the beat that passed by `now` since the last tick's, for a
  // timer that stopped ticking after that tick.
  std::int64_t dueTimesSinceLastTick(Time now) const;

 private:
  Time period_;
  Time nextDue_{};
};

}  // namespace pressomat
