#include "main_window/fltk/tick_timer.h"

#include <FL/Fl.H>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace pressomat::fltk_view {
namespace {

timespec toTimespec(std::chrono::microseconds span) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(span - seconds);
  return {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

}  // namespace

TickTimer::TickTimer(std::chrono::microseconds period, std::function<void()> tick)
    : period_(period), tick_(std::move(tick)),
      fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "timerfd_create");
  // Each wake is the moment of a click: the kernel's default slack would let
  // it come up to 50 us late so as to batch it with other wakes.
  prctl(PR_SET_TIMERSLACK, 1UL);
  Fl::add_fd(fd_, FL_READ, expired, this);
}

TickTimer::~TickTimer() {
  Fl::remove_fd(fd_);
  close(fd_);
}

void TickTimer::start() { scheduleFromNow(); }

void TickTimer::scheduleFromNow() {
  // The first expiry one period from now, then every period after it: the
  // kernel counts the period from each due time, not from when we woke.
  beatStart_ = Clock::now();
  const itimerspec every{toTimespec(period_), toTimespec(period_)};
  timerfd_settime(fd_, 0, &every, nullptr);
}

void TickTimer::disarm() {
  const itimerspec never{};
  timerfd_settime(fd_, 0, &never, nullptr);
}

bool TickTimer::takeExpiries() {
  std::uint64_t expiries = 0;
  return read(fd_, &expiries, sizeof expiries) == sizeof expiries && expiries > 0;
}

void TickTimer::wake() {
  if (!resting_) return;
  endRest();
  scheduleFromNow();
}

bool TickTimer::restIfIdle() {
  resting_ = mayRest_ && mayRest_();
  if (!resting_) return false;
  disarm();
  // The tick just run stands for the last due time by now; any later ones
  // it ran past are dropped, as when ticking.
  const auto now = Clock::now();
  restFrom_ = beatStart_ + (now - beatStart_) / period_ * period_;
  return true;
}

void TickTimer::endRest() {
  resting_ = false;
  if (restEnded_) restEnded_((Clock::now() - restFrom_) / period_);
}

void TickTimer::inputArrived() {
  if (!resting_) return;
  endRest();
  // This tick stands for the next due time: the beat starts from it.
  beatStart_ = Clock::now();
  tick_();
  if (!restIfIdle()) scheduleFromNow();
}

void TickTimer::expired(int /*fd*/, void* data) {
  auto& self = *static_cast<TickTimer*>(data);
  if (!self.takeExpiries()) return;  // re-armed or disarmed since it became readable
  self.tick_();
  if (self.restIfIdle()) return;
  // Due times that passed while the tick ran are dropped, and the period
  // starts again from now.
  if (self.takeExpiries()) self.scheduleFromNow();
}

}  // namespace pressomat::fltk_view
