// Timer1 of the Linux program: a tick of the form every ClickEngine::kTickMs,
// as the engine counts them. While the engine finds that no tick can click,
// it rests until the desktop takes an input event or the window's model
// changes. It never rests after a tick that took input: a key query takes
// the events that wait, so a button sampled before its press was taken by
// a later query of the same tick would otherwise sit unseen until the next
// event.
//
// While it ticks, the ticks take the desktop's events: it asks for them as
// they come only while it rests, or while the desktop needs them between
// ticks. Clicking at delay 0, each tick's clicks come back as events of
// their own, and taking those apart would wake the program twice a tick.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "desktop/posix/desktop_backend.h"
#include "linux_program/timer/tick_timer.h"
#include "main_window/form_auto_click.h"
#include "main_window/model_change_listener.h"

namespace pressomat::fltk_view {

class Timer1 final : private TimerTarget {
 public:
  // Needs FLTK's event loop; ticks from start() on. After each tick,
  // `takeEventsAsTheyCome` hears whether the desktop's events should be
  // taken between ticks. Throws std::system_error when the system has no
  // timer to give.
  Timer1(formAutoClick& form, DesktopBackend& desktop,
         std::function<void(bool)> takeEventsAsTheyCome);
  ~Timer1();
  Timer1(const Timer1&) = delete;
  Timer1& operator=(const Timer1&) = delete;

  void start() { timer_.start(); }
  // No tick from now on, whatever the desktop or the window does.
  void stop();
  // Start or pause at the next tick, as a Scroll Lock press would: a
  // resting timer wakes for it.
  void requestToggle();

 private:
  // The form's tick, with the desktop's events around it.
  std::optional<TickAnswer> tick() override;
  void restEnded(std::int64_t dueTimes) override { form_.restEnded(dueTimes); }

  formAutoClick& form_;
  DesktopBackend& desktop_;
  std::function<void(bool)> takeEventsAsTheyCome_;
  TickTimer timer_;
  ModelChangeListener wakeOnChange_;
};

}  // namespace pressomat::fltk_view
