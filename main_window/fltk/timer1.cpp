#include "main_window/fltk/timer1.h"

#include <chrono>

namespace pressomat::fltk_view {

Timer1::Timer1(formAutoClick& form, DesktopBackend& desktop,
               std::function<void(bool)> takeEventsAsTheyCome)
    : form_(form),
      desktop_(desktop),
      takeEventsAsTheyCome_(std::move(takeEventsAsTheyCome)),
      timer_(std::chrono::milliseconds(ClickEngine::kTickMs), [this] { return tick(); }),
      wakeOnChange_(form.model(), [this] { timer_.wake(); }) {
  timer_.restBetweenInputs([this] { return mayRest(); });
  timer_.afterEachTick([this](bool resting) {
    takeEventsAsTheyCome_(resting || desktop_.needsEventsBetweenTicks());
  });
  timer_.onRestEnded(
      [this](std::int64_t dueTimes) { form_.engine().accountRestedTicks(dueTimes); });
  desktop_.onInput([this] { timer_.inputArrived(); });
}

Timer1::~Timer1() { desktop_.onInput({}); }

void Timer1::requestToggle() {
  form_.engine().requestToggle();
  timer_.wake();
}

bool Timer1::tick() {
  const std::uint64_t takenBefore = desktop_.inputTaken();
  ticked_ = form_.model().tick();
  desktop_.sendQueued();
  tookInputWhileTicking_ = desktop_.inputTaken() != takenBefore;
  return ticked_ && form_.engine().lastTickClicked();
}

bool Timer1::mayRest() const {
  // Events read but not yet taken by a query keep it ticking too.
  return ticked_ && !tookInputWhileTicking_ && form_.engine().mayRest() &&
         !desktop_.hasQueuedEvents();
}

}  // namespace pressomat::fltk_view
