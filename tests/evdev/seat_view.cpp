#include "tests/evdev/seat_view.h"

#include <linux/input-event-codes.h>

#include <utility>

namespace pressomat::evdev::testing {

bool SeatView::event(const std::string& device, int type, int code, int value) {
  if (type == EV_KEY) return value == 2 || key(device, code, value != 0);
  if (type == EV_REL && code == REL_X) moved_.x += value;
  if (type == EV_REL && code == REL_Y) moved_.y += value;
  return true;
}

bool SeatView::key(const std::string& device, int code, bool press) {
  std::set<int>& held = held_[device];
  if (held.count(code) == (press ? 1u : 0u)) return false;
  const bool wasDown = down(code);
  if (press) {
    held.insert(code);
  } else {
    held.erase(code);
  }
  if (down(code) != wasDown) clicks_[code] += press ? "D" : "U";
  return true;
}

void SeatView::gone(const std::string& device) {
  const auto it = held_.find(device);
  if (it == held_.end()) return;
  const std::set<int> held = it->second;
  for (const int code : held) key(device, code, false);
  held_.erase(device);
}

bool SeatView::down(int code) const {
  for (const auto& [device, held] : held_) {
    if (held.count(code) != 0) return true;
  }
  return false;
}

std::string SeatView::takeClicks(int code) { return std::exchange(clicks_[code], {}); }

ScreenPoint SeatView::takeMotion() { return std::exchange(moved_, {}); }

}  // namespace pressomat::evdev::testing
