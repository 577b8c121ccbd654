// Timer1 of the Windows program: a tick of the form every ClickEngine::kTickMs
// on the window's thread. While the engine finds that no tick can click, the
// tick's thread rests until the user's key or button event (raw input, or the
// button watch's hook where it is installed) or a change of the window's
// model.
//
// A press shows in the key state a little after its raw input arrives (Wine
// queues raw input before it updates the key state), so the tick that the
// input brings may sample the old state: the pacing lets the timer rest
// only after a tick a period after the input came up empty too.
#pragma once

#include <windows.h>

#include "main_window/form_auto_click.h"
#include "main_window/model_change_listener.h"
#include "windows_program/timer/tick_timer.h"

namespace pressomat::win32 {

class Timer1 {
 public:
  // Ticks from now on, posting `tickMessage` to `window`.
  Timer1(HWND window, UINT tickMessage, formAutoClick& form);
  ~Timer1();
  Timer1(const Timer1&) = delete;
  Timer1& operator=(const Timer1&) = delete;

  // The window took a tick message.
  void tickArrived();
  // A key or button event of the user's.
  void inputArrived();
  // Start or pause at the next tick, as a Scroll Lock press would: a
  // resting timer wakes for it.
  void requestToggle();

 private:
  void modelChanged();
  void followMode();

  HWND window_;
  formAutoClick& form_;
  TickTimer timer_;
  bool listensToMouse_ = false;
  ModelChangeListener wakeOnChange_;
};

}  // namespace pressomat::win32
