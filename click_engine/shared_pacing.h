// The pacing of a timer whose waiting runs on a thread of its own while the
// tick runs on the window's thread: the timer thread sleeps to the due time
// that the beat gives and tells the window; the window's thread runs the
// tick and tells the beat when it woke, whether it clicked and when it
// ended. One due time brings at most one tick: once the timer thread took
// it, nothing more is due until the window's thread moved the beat on, so
// ticks that fall due while the window is busy are dropped, and at most one
// waits for it.
//
// Every change of the due time or of the rest is told to `changed`, outside
// the lock, so that a timer thread waiting for a due time that moved can
// look again.
#pragma once

#include <functional>
#include <mutex>
#include <optional>

#include "click_engine/pacing.h"

namespace pressomat {

class SharedPacing {
 public:
  using Time = Pacing::Time;

  SharedPacing(Time period, Pacing::InputShows inputShows, std::function<void()> changed)
      : pacing_(period, inputShows), changed_(std::move(changed)) {}

  Time period() const { return pacing_.period(); }

  // The window's thread.
  void restartAt(Time due);
  void inputArrived();
  bool resting() const;
  void tickBegins();
  bool tickEnded(Time woke, const TickReport& outcome, Time ended);
  // With `tickNow` the due time is taken already: the caller brings the
  // tick itself.
  std::int64_t endRest(Time now, bool tickNow);

  // The timer thread.
  // The due time to wait for; none while resting or while the last one
  // taken has not been ticked.
  std::optional<Time> dueToWaitFor() const;
  // At `now`, whether the due time `due` is to be ticked now: true once for
  // it, and only if it is still the beat's next due time and has come.
  bool takeDue(Time due, Time now);
  // The tick taken could not be brought to the window: the beat goes on.
  void skipDue(Time now);

 private:
  mutable std::mutex lock_;
  Pacing pacing_;
  bool dueTaken_ = false;
  std::function<void()> changed_;
};

}  // namespace pressomat
