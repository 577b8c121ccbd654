#include "click_engine/tick_beat.h"

#include <algorithm>

namespace pressomat {

void TickBeat::tickRan(Time woke, bool clicked, Time ended) {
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

std::int64_t TickBeat::dueTimesSinceLastTick(Time now) const {
  const Time lastTick = nextDue_ - period_;
  if (now <= lastTick) return 0;
  return (now - lastTick) / period_;
}

}  // namespace pressomat
