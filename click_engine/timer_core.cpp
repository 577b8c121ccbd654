#include "click_engine/timer_core.h"

#include <utility>

namespace pressomat {

TimerCore::TimerCore(Time period, Pacing::InputShows inputShows, TimerTarget& target,
                     std::function<Time()> now, std::function<void()> changed)
    : period_(period),
      target_(target),
      now_(std::move(now)),
      changed_(std::move(changed)),
      pacing_(period, inputShows) {}

TimerCore::Time TimerCore::nextDue() const {
  const std::lock_guard locked(lock_);
  return pacing_.nextDue();
}

bool TimerCore::resting() const {
  const std::lock_guard locked(lock_);
  return pacing_.resting();
}

void TimerCore::start() {
  {
    const std::lock_guard locked(lock_);
    pacing_.restartAt(now_() + period_);
    dueTaken_ = false;
  }
  tellChanged();
}

TimerCore::Step TimerCore::next() {
  const std::lock_guard locked(lock_);
  if (pacing_.resting() || dueTaken_) return {Step::Kind::rest};
  const Time due = pacing_.nextDue();
  if (now_() < due) return {Step::Kind::waitUntil, due};
  dueTaken_ = true;
  return {Step::Kind::tickNow, due};
}

bool TimerCore::tick(Time woke) {
  {
    const std::lock_guard locked(lock_);
    // A tick brought just before the rest began.
    if (pacing_.resting()) return true;
    pacing_.tickBegins();
  }
  // Outside the lock: the tick may take input, which the pacing counts.
  const std::optional<TickAnswer> answer = target_.tick();
  bool resting = false;
  {
    const std::lock_guard locked(lock_);
    resting = pacing_.tickEnded(woke, answer, now_());
    dueTaken_ = false;
  }
  tellChanged();
  return resting;
}

void TimerCore::skipTick() {
  {
    const std::lock_guard locked(lock_);
    pacing_.skipDue(now_());
    dueTaken_ = false;
  }
  tellChanged();
}

bool TimerCore::inputArrived() {
  {
    const std::lock_guard locked(lock_);
    pacing_.inputArrived();
  }
  return endRest(true);
}

bool TimerCore::wake(bool tickNow) { return endRest(tickNow); }

bool TimerCore::endRest(bool tickNow) {
  std::int64_t rested = 0;
  {
    const std::lock_guard locked(lock_);
    if (!pacing_.resting()) return false;
    rested = pacing_.endRest(now_(), tickNow);
    // The waking call brings that tick itself, at once: no other may.
    dueTaken_ = tickNow;
  }
  tellChanged();
  // Before the tick that follows, and before the input is read or the
  // change's handler runs: the engine catches up first.
  target_.restEnded(rested);
  return true;
}

}  // namespace pressomat
