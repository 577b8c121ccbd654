#include "windows_program/timer/timer1.h"

#include "windows_program/timer/raw_input.h"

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
      timer_(window, tickMessage, std::chrono::milliseconds(ClickEngine::kTickMs), form),
      wakeOnChange_(form.model(), [this] { modelChanged(); }) {
  listensToMouse_ = needsRawMouse(form_.model());
  listenToRawInput(window_, listensToMouse_);
}

Timer1::~Timer1() { stopRawInput(); }

void Timer1::tickArrived() { timer_.runTick(); }

void Timer1::inputArrived() { timer_.inputArrived(); }

void Timer1::requestToggle() {
  form_.engine().requestToggle();
  timer_.wake(true);
}

void Timer1::modelChanged() {
  followMode();
  // Before the change's handler runs: the engine catches up first.
  timer_.wake(false);
}

void Timer1::followMode() {
  const bool wanted = needsRawMouse(form_.model());
  if (wanted == listensToMouse_) return;
  if (listenToRawInput(window_, wanted)) listensToMouse_ = wanted;
}

}  // namespace pressomat::win32
