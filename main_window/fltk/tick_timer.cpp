#include "main_window/fltk/tick_timer.h"

#include <FL/Fl.H>

namespace pressomat::fltk_view {

TickTimer::TickTimer(std::chrono::microseconds period, std::function<void()> tick)
    : period_(period), tick_(std::move(tick)) {}

TickTimer::~TickTimer() {
  Fl::remove_timeout(expired, this);
  if (resting_) Fl::remove_fd(inputFd_);
}

double TickTimer::periodSeconds() const { return std::chrono::duration<double>(period_).count(); }

void TickTimer::restBetweenInputs(std::function<bool()> mayRest, int inputFd) {
  mayRest_ = std::move(mayRest);
  inputFd_ = inputFd;
}

void TickTimer::start() { scheduleFromNow(); }

void TickTimer::scheduleFromNow() {
  due_ = std::chrono::steady_clock::now() + period_;
  Fl::add_timeout(periodSeconds(), expired, this);
}

void TickTimer::wake() {
  if (!resting_) return;
  resting_ = false;
  Fl::remove_fd(inputFd_);
  scheduleFromNow();
}

bool TickTimer::restIfIdle() {
  if (!mayRest_ || inputFd_ < 0 || !mayRest_()) return false;
  resting_ = true;
  Fl::add_fd(inputFd_, FL_READ, inputArrived, this);
  return true;
}

void TickTimer::inputArrived(int, void* data) {
  auto& self = *static_cast<TickTimer*>(data);
  Fl::remove_fd(self.inputFd_);
  self.resting_ = false;
  self.tick_();
  if (!self.restIfIdle()) self.scheduleFromNow();
}

void TickTimer::expired(void* data) {
  auto& self = *static_cast<TickTimer*>(data);
  self.tick_();
  if (self.restIfIdle()) return;
  const auto now = std::chrono::steady_clock::now();
  const auto next = self.due_ + self.period_;
  if (now < next) {
    self.due_ = next;
    Fl::repeat_timeout(self.periodSeconds(), expired, data);
  } else {
    self.due_ = now + self.period_;
    Fl::add_timeout(self.periodSeconds(), expired, data);
  }
}

}  // namespace pressomat::fltk_view
