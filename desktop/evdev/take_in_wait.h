// When a new uinput device can be counted on to reach the desktop.
//
// The compositor (or the X server) learns of a new input device from udev
// and opens it through logind; events written before that are lost. Nothing
// tells us it has finished taking the device in, so we watch for the first
// open of the device's node by anyone, allow libinput a moment to set the
// device up, and stop waiting after a second in any case (a desktop that
// never opens it, or an open we could not see).
#pragma once

#include <chrono>
#include <optional>

namespace pressomat::evdev {

class TakeInWait {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kSetUpAfterOpen{50};
  static constexpr std::chrono::milliseconds kLongest{1000};

  explicit TakeInWait(Clock::time_point made) : made_(made) {}
  // Someone opened the node; only the first open counts.
  void opened(Clock::time_point at);
  // How long from `now` until the device counts as taken in; zero once it does.
  Clock::duration remaining(Clock::time_point now) const;
  bool takenIn(Clock::time_point now) const { return remaining(now) == Clock::duration::zero(); }

 private:
  Clock::time_point made_;
  std::optional<Clock::time_point> opened_;
};

}  // namespace pressomat::evdev
