// When Timer1 ticks: the beat of due times on the wall clock, and when the
// timer may rest between the user's inputs. Timer1's core
// (click_engine/timer_core.h) keeps time by this one class for both front
// ends.
//
// The beat keeps its phase through ordinary wake latency and through late
// ticks that send nothing, so it never drifts: at a long delay most ticks
// only count. A tick that sends clicks and wakes late, though, starts the
// beat again from its wake. On the old phase the next click would come
// early by as much as this one came late, and a click must never follow
// the previous one sooner than the delay the user chose. Due times that
// passed while a tick was held up are dropped, never made up.
//
// The timer rests after a tick when nothing but the user can make a later
// tick do anything: the tick ran, its answer allows the rest, and no input
// came in that the key state may not show yet. The rest ends at the next
// input or change in the window, and the due times it spanned are told, so
// the engine can account for them.
//
// Only the wall-clock schedule lives here; what a tick counts is the
// engine's (every tick that runs counts 15 ms, whenever it runs).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "click_engine/tick_values.h"

namespace pressomat {

class Pacing {
 public:
  // A time on the platform's monotonic clock, from any fixed point.
  using Time = std::chrono::nanoseconds;

  // Lateness up to this is the ordinary latency of a wake and keeps the
  // beat's phase.
  static constexpr Time kLateLimit = std::chrono::microseconds(500);

  // How soon the key state shows an input event: in the tick that takes it
  // (the tick's own key query reads the event), or only in the tick after
  // (the event came ahead of the key state it changes).
  enum class InputShows { inTheTickThatTakesIt, aTickLater };

  Pacing(Time period, InputShows inputShows) : period_(period), inputShows_(inputShows) {}

  Time period() const { return period_; }
  // The due time of the next tick; none is due while resting.
  Time nextDue() const { return nextDue_; }
  bool resting() const { return resting_; }

  // The beat starts again: the next tick is due at `due`.
  void restartAt(Time due) { nextDue_ = due; }

  // A key or button event of the user's, taken or waiting.
  void inputArrived() { ++inputs_; }

  // The tick that was due at nextDue() begins.
  void tickBegins();
  // That tick woke at `woke`, answered (nothing when it could not run: a
  // tick is refused while a handler is under way) and ended at `ended`:
  // sets the next due time and returns whether the timer now rests.
  bool tickEnded(Time woke, const std::optional<TickAnswer>& answer, Time ended);

  // A due time that no tick could take (the window could not be told of
  // it): the beat goes on as if a tick ran at `now` and sent nothing.
  void skipDue(Time now) { moveBeat(now, false, now); }

  // Ends a rest at `now` and returns how many due times of the beat passed
  // in it since the last tick's. With `tickNow` a tick stands for this due
  // time at once (input arrived), else the first comes a period later.
  // Outside a rest it changes nothing and returns 0.
  std::int64_t endRest(Time now, bool tickNow);

 private:
  void moveBeat(Time woke, bool clicked, Time ended);
  bool quietSinceInputCouldShow() const;

  Time period_;
  InputShows inputShows_;
  Time nextDue_{};
  bool resting_ = false;
  // Inputs so far, and their number when this tick and the one before it
  // began.
  std::uint64_t inputs_ = 0;
  std::uint64_t inputsWhenThisTickBegan_ = 0;
  std::uint64_t inputsWhenTickBeforeBegan_ = 0;
};

}  // namespace pressomat
