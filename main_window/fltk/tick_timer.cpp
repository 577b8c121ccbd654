#include "main_window/fltk/tick_timer.h"

#include <FL/Fl.H>

namespace pressomat::fltk_view {

TickTimer::TickTimer(std::chrono::microseconds period, std::function<void()> tick)
    : period_(period), tick_(std::move(tick)) {}

TickTimer::~TickTimer() { Fl::remove_timeout(expired, this); }

double TickTimer::periodSeconds() const { return std::chrono::duration<double>(period_).count(); }

void TickTimer::start() { scheduleFromNow(); }

void TickTimer::scheduleFromNow() {
  due_ = std::chrono::steady_clock::now() + period_;
  Fl::add_timeout(periodSeconds(), expired, this);
}

void TickTimer::wake() {
  if (!resting_) return;
  resting_ = false;
  scheduleFromNow();
}

bool TickTimer::restIfIdle() {
  resting_ = mayRest_ && mayRest_();
  return resting_;
}

void TickTimer::inputArrived() {
  if (!resting_) return;
  resting_ = false;
  tick_();
  if (!restIfIdle()) scheduleFromNow();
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
