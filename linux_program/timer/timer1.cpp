#include "linux_program/timer/timer1.h"

#include <chrono>

namespace pressomat::fltk_view {

Timer1::Timer1(formAutoClick& form, DesktopBackend& desktop,
               std::function<void(bool)> takeEventsAsTheyCome)
    : form_(form),
      desktop_(desktop),
      takeEventsAsTheyCome_(std::move(takeEventsAsTheyCome)),
      timer_(std::chrono::milliseconds(ClickEngine::kTickMs), *this),
      wakeOnChange_(form.model(), [this] { timer_.wake(); }) {
  timer_.afterEachTick([this](bool resting) {
    takeEventsAsTheyCome_(resting || desktop_.needsEventsBetweenTicks());
  });
  desktop_.onInput([this] { timer_.inputArrived(); });
}

Timer1::~Timer1() { desktop_.onInput({}); }

void Timer1::stop() {
  desktop_.onInput({});
  timer_.stop();
}

void Timer1::requestToggle() {
  form_.engine().requestToggle();
  timer_.wake();
}

std::optional<TickAnswer> Timer1::tick() {
  const std::uint64_t takenBefore = desktop_.inputTaken();
  const std::optional<TickAnswer> answer = form_.tick();
  desktop_.sendQueued();
  // Events the tick's queries took, or read but not yet taken by a query,
  // keep it ticking.
  if (desktop_.inputTaken() != takenBefore || desktop_.hasQueuedEvents()) timer_.inputArrived();
  return answer;
}

}  // namespace pressomat::fltk_view
