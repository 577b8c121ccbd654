// The tick of Timer1: samples the hot keys and the mouse buttons, keeps the
// delay and the per-button latches, and sends the clicks and tells how many
// it sent. It knows the window only by the values handed in.
#pragma once

#include <cstdint>

#include "click_engine/engine_state.h"
#include "click_engine/rest_plan.h"
#include "click_engine/tick_values.h"
#include "common/form_types.h"
#include "desktop/desktop_input.h"

namespace pressomat {

class ClickEngine {
 public:
  // Every tick counts as this many milliseconds, so Timer1 ticks this often.
  static constexpr std::int32_t kTickMs = 15;
  static constexpr std::int32_t kDoubleClickPauseMs = 200;

  // A tick comes in two halves, because Start's toggle runs the window's
  // handler in the middle of it and that handler has its say in the same
  // tick (it restarts the delay and may select another mode):
  // - startToggles() samples Scroll Lock and takes a waiting request, and
  //   tells whether Start is to be toggled; the window toggles it;
  // - run() then gets the window's choices as they are after that, and does
  //   the rest of the tick. Its outcome tells what to add to the counters,
  //   and what to tell Timer1.
  bool startToggles(DesktopInput& desktop);
  TickOutcome run(const TickChoices& choices, DesktopInput& desktop);

  // A request from outside the window (a later start of the program, told
  // to start or pause this one): the next tick takes it as a fresh press of
  // Scroll Lock. Requests that come before that tick make one press, as
  // presses between two samples of a key do.
  void requestToggle() { toggleRequested_ = true; }

  // Start and Pause: the delay counts afresh from 0.
  void restartDelay() { state_.elapsedMs = 0; }

  // autoToggle and elapsedMs, for reading.
  const EngineState& state() const { return state_; }

  // Resting, for the front end's timer:
  // - each tick's answer tells whether the timer may stop until the next
  //   input event (any key or button), change of the model or request;
  // - the rest ends at the first of those, and before that input is read or
  //   that change's handler runs (the model tells its observers first),
  //   accountRestedTicks() gets the number of due times that passed while
  //   it rested; the next tick then runs as usual.
  // Due times the machine never gave the program (a stall) are not rested
  // ones: they never count, as ticks are not stored up. Both belong on the
  // window's thread, like the tick; the timer (click_engine/timer_core.h)
  // counts the due times.
  void accountRestedTicks(std::int64_t dueTimes);

 private:
  void fire(const TickChoices& choices, DesktopInput& desktop,
            const std::array<KeyState, kButtonCount>& buttonState,
            const std::array<bool, kButtonCount>& wentLate, TickOutcome& outcome);
  // The outcome with what the timer may do after it.
  TickOutcome answered(TickOutcome outcome) const;
  // The buttons whose latch clicks them in this mode.
  std::array<bool, kButtonCount> autoClicking(const TickChoices& choices) const;

  // Whether Start and the hot keys let this tick go on.
  static bool clickingGoesOn(const TickChoices& choices, DesktopInput& desktop);

  EngineState state_;
  bool toggleRequested_ = false;
  // What the ticks after the last one would do; none until a tick ran.
  RestPlan rest_;
};

}  // namespace pressomat
