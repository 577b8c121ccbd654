#include "desktop/evdev/wake_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace pressomat::evdev {

WakeTimer::WakeTimer() : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "timerfd");
}

WakeTimer::~WakeTimer() { close(fd_); }

void WakeTimer::wakeWithin(std::chrono::milliseconds after) {
  const auto ms = std::max<long long>(after.count(), 1);  // 0 would disarm it
  itimerspec set{};
  if (timerfd_gettime(fd_, &set) == 0) {
    const long long left = set.it_value.tv_sec * 1000LL + set.it_value.tv_nsec / 1000000L;
    const bool armed = set.it_value.tv_sec != 0 || set.it_value.tv_nsec != 0;
    if (armed && left <= ms) return;
  }
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(ms / 1000);
  when.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  timerfd_settime(fd_, 0, &when, nullptr);
}

}  // namespace pressomat::evdev
