#include "click_engine/shared_pacing.h"

namespace pressomat {

void SharedPacing::restartAt(Time due) {
  {
    const std::lock_guard locked(lock_);
    pacing_.restartAt(due);
    dueTaken_ = false;
  }
  changed_();
}

void SharedPacing::inputArrived() {
  const std::lock_guard locked(lock_);
  pacing_.inputArrived();
}

bool SharedPacing::resting() const {
  const std::lock_guard locked(lock_);
  return pacing_.resting();
}

void SharedPacing::tickBegins() {
  const std::lock_guard locked(lock_);
  pacing_.tickBegins();
}

bool SharedPacing::tickEnded(Time woke, const TickReport& outcome, Time ended) {
  bool resting = false;
  {
    const std::lock_guard locked(lock_);
    resting = pacing_.tickEnded(woke, outcome, ended);
    dueTaken_ = false;
  }
  changed_();
  return resting;
}

std::int64_t SharedPacing::endRest(Time now, bool tickNow) {
  std::int64_t rested = 0;
  {
    const std::lock_guard locked(lock_);
    if (!pacing_.resting()) return 0;
    rested = pacing_.endRest(now, tickNow);
    dueTaken_ = tickNow;
  }
  changed_();
  return rested;
}

std::optional<SharedPacing::Time> SharedPacing::dueToWaitFor() const {
  const std::lock_guard locked(lock_);
  if (pacing_.resting() || dueTaken_) return std::nullopt;
  return pacing_.nextDue();
}

bool SharedPacing::takeDue(Time due, Time now) {
  const std::lock_guard locked(lock_);
  if (pacing_.resting() || dueTaken_ || pacing_.nextDue() != due || now < due) return false;
  dueTaken_ = true;
  return true;
}

void SharedPacing::skipDue(Time now) {
  {
    const std::lock_guard locked(lock_);
    pacing_.skipDue(now);
    dueTaken_ = false;
  }
  changed_();
}

}  // namespace pressomat
