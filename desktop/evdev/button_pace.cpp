#include "desktop/evdev/button_pace.h"

#include <iterator>

namespace pressomat::evdev {

bool ButtonPace::paced(int output) const {
  const auto it = paced_.find(output);
  return it == paced_.end() ? pacedByDefault_ : it->second;
}

ButtonPace::Clock::time_point ButtonPace::pressDue(int output, int code) const {
  if (!paced(output)) return Clock::time_point::min();
  const auto it = lastRelease_.find({output, code});
  return it == lastRelease_.end() ? Clock::time_point::min() : it->second + kReleaseToPress;
}

void ButtonPace::sent(int output, int code, bool press, Clock::time_point at) {
  if (!press) lastRelease_[{output, code}] = at;
}

void ButtonPace::forget(int output) {
  for (auto it = lastRelease_.begin(); it != lastRelease_.end();) {
    it = it->first.first == output ? lastRelease_.erase(it) : std::next(it);
  }
}

}  // namespace pressomat::evdev
