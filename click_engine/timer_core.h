// Timer1, whatever waits for it: the beat (click_engine/pacing.h), the
// ticks it brings and the rests between them, in one place. The front
// ends' timers only wait as next() says and call in when the wait is over,
// when input arrives or when the window changes.
//
// The waiting may run on a thread of its own while the ticks run on the
// window's thread: one due time brings at most one tick. Once next() gave
// it, nothing more is due until the tick ran or was skipped, so ticks that
// fall due while the window is busy are dropped, and at most one waits for
// it. Every change of the due time or of the rest is told to `changed`,
// outside the lock, so that a thread waiting for a due time that moved can
// look again.
//
// A rest ends in one way, whatever ends it: the target hears how many due
// times it spanned, before the tick or the handler that follows.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "click_engine/pacing.h"
#include "click_engine/tick_values.h"

namespace pressomat {

// What Timer1 drives.
class TimerTarget {
 public:
  virtual ~TimerTarget() = default;
  // Runs a tick: its answer, or nothing when it could not run (a handler
  // is under way).
  virtual std::optional<TickAnswer> tick() = 0;
  // A rest ended, `dueTimes` due times of the beat after the last tick's.
  virtual void restEnded(std::int64_t dueTimes) = 0;
};

class TimerCore {
 public:
  using Time = Pacing::Time;

  // What the timer is to do now.
  struct Step {
    enum class Kind {
      tickNow,    // a due time came, and is this caller's to bring
      waitUntil,  // the next due time, `at`
      rest,       // nothing is due until one of the calls below changes it
    };
    Kind kind = Kind::rest;
    Time at{};
    friend bool operator==(const Step&, const Step&) = default;
  };

  // `now` reads the platform's monotonic clock.
  TimerCore(Time period, Pacing::InputShows inputShows, TimerTarget& target,
            std::function<Time()> now, std::function<void()> changed = {});

  Time period() const { return period_; }
  // The due time of the next tick; none is due while resting.
  Time nextDue() const;
  bool resting() const;

  // The beat starts: the first tick is due a period from now.
  void start();

  // The waiting side: what to do at this moment. A tick now is taken: the
  // caller brings it to tick(), or to skipTick() when it cannot.
  Step next();

  // The window's side.
  // A tick that woke at `woke`: runs the target's tick and moves the beat.
  // Nothing runs while resting. Returns whether the timer rests now.
  bool tick(Time woke);
  // A tick taken could not be brought to the window: the beat goes on as
  // if it ran and sent nothing.
  void skipTick();
  // A key or button event of the user's, taken or waiting: counted, and a
  // resting timer wakes, its tick due at once and taken: the caller brings
  // it. Returns whether it woke.
  bool inputArrived();
  // Something other than input (a change in the window, a request) may need
  // ticks: a resting timer wakes, with a tick at once that the caller brings
  // (`tickNow`), or the first a period later. Returns whether it woke.
  bool wake(bool tickNow);

 private:
  bool endRest(bool tickNow);
  void tellChanged() {
    if (changed_) changed_();
  }

  const Time period_;
  TimerTarget& target_;
  const std::function<Time()> now_;
  const std::function<void()> changed_;
  mutable std::mutex lock_;
  Pacing pacing_;
  bool dueTaken_ = false;
};

}  // namespace pressomat
