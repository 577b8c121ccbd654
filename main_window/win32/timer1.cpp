#include "main_window/win32/timer1.h"

#include "main_window/win32/raw_input.h"

namespace pressomat::win32 {
namespace {

// Only "Auto-Click On/Off" started waits for a button press without the
// button watch's hook: its raw input brings the mouse buttons meanwhile.
bool needsRawMouse(const WindowModel& model) {
  return model.chkStart().value() == 1 && model.selectedOption() == modeAutoOnOff;
}

}  // namespace

Timer1::Timer1(HWND window, UINT tickMessage, formAutoClick& form)
    : window_(window),
      form_(form),
      timer_(window, tickMessage, static_cast<unsigned>(ClickEngine::kTickMs)),
      wakeOnChange_(form.model(), [this] { modelChanged(); }) {
  listensToMouse_ = needsRawMouse(form_.model());
  listenToRawInput(window_, listensToMouse_);
}

Timer1::~Timer1() { stopRawInput(); }

void Timer1::tickArrived() {
  timer_.tickTaken();
  if (timer_.resting()) return;  // posted just before the rest began
  const std::uint64_t inputsBefore = inputs_;
  const bool ticked = form_.model().tick();
  const bool quiet = inputs_ == inputsAtLastTick_;
  inputsAtLastTick_ = inputsBefore;
  if (ticked && quiet && form_.engine().mayRest()) timer_.rest();
}

void Timer1::inputArrived() {
  ++inputs_;
  if (timer_.resting()) endRest(true);
}

void Timer1::requestToggle() {
  form_.engine().requestToggle();
  if (timer_.resting()) endRest(true);
}

void Timer1::modelChanged() {
  followMode();
  // Before the change's handler runs: the engine catches up first.
  if (timer_.resting()) endRest(false);
}

void Timer1::endRest(bool tickNow) { form_.engine().accountRestedTicks(timer_.wake(tickNow)); }

void Timer1::followMode() {
  const bool wanted = needsRawMouse(form_.model());
  if (wanted == listensToMouse_) return;
  if (listenToRawInput(window_, wanted)) listensToMouse_ = wanted;
}

}  // namespace pressomat::win32
