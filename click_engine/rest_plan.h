// When Timer1 may rest, and what the ticks it rested would have done.
//
// A tick that finds nothing can click until the user acts (a key or button
// event, or a change in the window) lets the front end stop ticking until
// then. Resting must not show: the ticks it skipped would have sent
// nothing and changed no caption, and the little they would have changed
// in the engine's state (the delay accumulator cycling, the latches of
// unchosen buttons cleared when it fires) follows from the state alone, so
// it is worked out when the rest ends. That holds while no input arrives:
// each query clears its key's pressed bit, so the next tick samples the
// same keys without a fresh press, and it holds while the model stays as it
// is; an input event or a change of the model ends the rest.
#pragma once

#include <array>
#include <cstdint>

#include "click_engine/engine_state.h"
#include "common/form_types.h"
#include "desktop/desktop_input.h"

namespace pressomat {

struct RestPlan {
  enum class Kind {
    none,   // a later tick may click: keep ticking
    still,  // paused or suspended: a tick changes nothing
    arm,    // "Click while button is down" with all buttons up: a tick arms the delay
    count,  // a tick counts and, at the delay, fires with nothing to send
  };
  Kind kind = Kind::none;
  // What the ticks would read from the window: the delay, and which buttons
  // are chosen (checked, exactly 1).
  std::int32_t delay = 0;
  std::array<bool, kButtonCount> chosen{};

  bool mayRest() const { return kind != Kind::none; }
};

// After a running tick got past its hot keys and counted, given what it
// sampled and the state it left: what the next ticks would do.
RestPlan restPlanAfterCounting(ClickMode mode, std::int32_t delay,
                               const std::array<bool, kButtonCount>& chosen,
                               const std::array<KeyState, kButtonCount>& samples,
                               const EngineState& state);

// Advances `state` as `dueTimes` ticks of `plan` would have, sending
// nothing: the same arithmetic as the tick's own, done at once.
void advanceByRestedTicks(EngineState& state, const RestPlan& plan, std::int64_t dueTimes);

}  // namespace pressomat
