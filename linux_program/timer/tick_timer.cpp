#include "linux_program/timer/tick_timer.h"

#include <FL/Fl.H>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

#include "linux_program/process/short_slices.h"

namespace pressomat::fltk_view {
namespace {

timespec toTimespec(TickTimer::Time time) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time);
  return {static_cast<time_t>(seconds.count()), static_cast<long>((time - seconds).count())};
}

}  // namespace

TickTimer::TickTimer(std::chrono::microseconds period, TimerTarget& target)
    // A key query reads the events that wait, so the tick that takes an
    // input sees it.
    : core_(period, Pacing::InputShows::inTheTickThatTakesIt, target, now),
      fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "timerfd_create");
  // Each wake is the moment of a click: the kernel's default slack would let
  // it come up to 50 us late so as to batch it with other wakes, and on a
  // busy machine the default time slice of whatever runs would hold it up
  // for as much as a millisecond or two.
  prctl(PR_SET_TIMERSLACK, 1UL);
  askForShortSlices();
  Fl::add_fd(fd_, FL_READ, expired, this);
}

TickTimer::~TickTimer() {
  stop();
  close(fd_);
}

void TickTimer::stop() {
  if (std::exchange(stopped_, true)) return;
  disarm();
  Fl::remove_fd(fd_);
}

TickTimer::Time TickTimer::now() {
  timespec time{};
  clock_gettime(CLOCK_MONOTONIC, &time);
  return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

void TickTimer::start() {
  core_.start();
  follow(core_.next());
}

void TickTimer::follow(TimerCore::Step step) {
  if (step.kind == TimerCore::Step::Kind::rest) {
    disarm();
    return;
  }
  // One expiry at a time, at the beat's absolute due time, so that the
  // schedule is the beat's alone and never drifts by when we armed it. A
  // due time that has come already expires at once, and the tick it brings
  // waits for the loop's turn.
  const itimerspec once{{}, toTimespec(step.at)};
  timerfd_settime(fd_, TFD_TIMER_ABSTIME, &once, nullptr);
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
  if (stopped_) return;
  if (core_.wake(false)) follow(core_.next());
}

void TickTimer::runTick() {
  const bool resting = core_.tick(now());
  follow(core_.next());
  if (tickEnded_) tickEnded_(resting);
}

void TickTimer::inputArrived() {
  if (stopped_) return;
  // Woken from a rest, the tick is due at once.
  if (core_.inputArrived()) runTick();
}

void TickTimer::expired(int /*fd*/, void* data) {
  auto& self = *static_cast<TickTimer*>(data);
  // Armed only for due times; re-armed or disarmed since it became readable
  // when there is no expiry to take.
  if (self.takeExpiries()) self.runTick();
}

}  // namespace pressomat::fltk_view
