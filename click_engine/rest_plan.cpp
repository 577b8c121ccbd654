#include "click_engine/rest_plan.h"

#include "click_engine/click_engine.h"
#include "click_engine/firing_cadence.h"

namespace pressomat {
namespace {

constexpr std::int64_t kTickMs = ClickEngine::kTickMs;

using key_state::isHeld;

}  // namespace

RestPlan restPlanAfterCounting(ClickMode mode, std::int32_t delay,
                               const std::array<bool, kButtonCount>& chosen,
                               const std::array<KeyState, kButtonCount>& samples,
                               const EngineState& state) {
  bool anyHeld = false;
  bool chosenHeld = false;
  bool chosenLatched = false;
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    anyHeld = anyHeld || isHeld(samples[i]);
    chosenHeld = chosenHeld || (chosen[i] && isHeld(samples[i]));
    chosenLatched = chosenLatched || (chosen[i] && state.autoToggle[i] != kFalse);
  }
  // A button still held reads held again without its pressed bit; a button
  // up, or pressed and let go before the query, reads up.
  if (mode == modeWhileDown && !anyHeld) return {RestPlan::Kind::arm, delay, chosen};
  if (mode == modeWhileDown && chosenHeld) return {};     // re-clicks
  if (mode == modeAutoOnOff && chosenLatched) return {};  // auto-clicks
  return {RestPlan::Kind::count, delay, chosen};
}

void advanceByRestedTicks(EngineState& state, const RestPlan& plan, std::int64_t dueTimes) {
  if (dueTimes <= 0) return;
  switch (plan.kind) {
    case RestPlan::Kind::none:
    case RestPlan::Kind::still: return;
    case RestPlan::Kind::arm: state.elapsedMs = plan.delay; return;
    case RestPlan::Kind::count: break;
  }
  const std::int64_t untilFiring = ticksUntilFiring(state.elapsedMs, plan.delay);
  if (dueTimes < untilFiring) {
    state.elapsedMs += static_cast<std::int32_t>(dueTimes * kTickMs);
    return;
  }
  // Firing with nothing to send still clears the latches of the buttons
  // that are not chosen.
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    if (!plan.chosen[i]) state.autoToggle[i] = kFalse;
  }
  const std::int64_t period = ticksPerFiring(plan.delay);
  state.elapsedMs = static_cast<std::int32_t>(((dueTimes - untilFiring) % period) * kTickMs);
}

}  // namespace pressomat
