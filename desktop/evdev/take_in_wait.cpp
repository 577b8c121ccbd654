#include "desktop/evdev/take_in_wait.h"

#include <algorithm>

namespace pressomat::evdev {

void TakeInWait::opened(Clock::time_point at) {
  if (!opened_) opened_ = at;
}

TakeInWait::Clock::duration TakeInWait::remaining(Clock::time_point now) const {
  Clock::time_point ready = made_ + kLongest;
  if (opened_) ready = std::min(ready, *opened_ + kSetUpAfterOpen);
  return std::max(ready - now, Clock::duration::zero());
}

}  // namespace pressomat::evdev
