#include "click_engine/pacing.h"

#include <algorithm>

namespace pressomat {

void Pacing::tickBegins() {
  inputsWhenTickBeforeBegan_ = inputsWhenThisTickBegan_;
  inputsWhenThisTickBegan_ = inputs_;
}

bool Pacing::tickEnded(Time woke, const std::optional<TickAnswer>& answer, Time ended) {
  moveBeat(woke, answer && answer->sent, ended);
  resting_ = answer && answer->mayRest && quietSinceInputCouldShow();
  return resting_;
}

bool Pacing::quietSinceInputCouldShow() const {
  // An input the tick's sample may have missed needs a tick after it that
  // sampled the state it left.
  const std::uint64_t since =
      inputShows_ == InputShows::aTickLater ? inputsWhenTickBeforeBegan_ : inputsWhenThisTickBegan_;
  return inputs_ == since;
}

void Pacing::moveBeat(Time woke, bool clicked, Time ended) {
  const Time lateness = woke - nextDue_;
  if (clicked && lateness > kLateLimit) {
    nextDue_ = woke + period_;
  } else {
    // A tick held up for whole periods stands for the last due time by its
    // wake; the beat keeps its phase.
    nextDue_ += (std::max(lateness, Time{0}) / period_ + 1) * period_;
  }
  if (nextDue_ <= ended) nextDue_ = ended + period_;
}

std::int64_t Pacing::endRest(Time now, bool tickNow) {
  if (!resting_) return 0;
  resting_ = false;
  const Time lastTick = nextDue_ - period_;
  const std::int64_t rested = now <= lastTick ? 0 : (now - lastTick) / period_;
  nextDue_ = tickNow ? now : now + period_;
  return rested;
}

}  // namespace pressomat
