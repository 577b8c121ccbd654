#include "desktop/evdev/refusal_watch.h"

#include <algorithm>

namespace pressomat::evdev {

void RefusalWatch::refused(const std::string& node, Clock::time_point at) {
  firstRefused_.emplace(node, at);
}

void RefusalWatch::resolved(const std::string& node) {
  firstRefused_.erase(node);
  reported_.erase(node);
}

std::vector<std::string> RefusalWatch::dueReports(Clock::time_point now) {
  std::vector<std::string> due;
  for (const auto& [node, at] : firstRefused_) {
    if (now - at >= kGrace && reported_.insert(node).second) due.push_back(node);
  }
  return due;
}

std::optional<RefusalWatch::Clock::duration> RefusalWatch::nextCheck(Clock::time_point now) const {
  std::optional<Clock::duration> next;
  for (const auto& [node, at] : firstRefused_) {
    if (reported_.count(node) != 0) continue;
    const Clock::duration left = std::max(at + kGrace - now, Clock::duration::zero());
    next = next ? std::min(*next, left) : left;
  }
  return next;
}

}  // namespace pressomat::evdev
