#include "click_engine/click_engine.h"

#include <cstdint>
#include <utility>

#include "desktop/mouse_buttons.h"

namespace pressomat {

namespace {

using key_state::isHeld;

// A query that fails reads as "up", the value a fresh sample starts from.
KeyState query(DesktopInput& desktop, std::int32_t virtualKey) {
  return desktop.GetAsyncKeyState(virtualKey).value_or(key_state::kUp);
}

class ButtonSender {
 public:
  ButtonSender(DesktopInput& desktop, const MouseButton& button)
      : desktop_(desktop), button_(button) {}

  // Where the pointer is; a position that cannot be read does not hold the
  // events back, they go with the last one read in this tick.
  void readPointer(ScreenPoint& point) {
    if (const auto read = desktop_.GetCursorPos()) point = *read;
  }
  void press(ScreenPoint at) { desktop_.mouse_event(button_.pressFlag, at.x, at.y, 0, 0); }
  void release(ScreenPoint at) { desktop_.mouse_event(button_.releaseFlag, at.x, at.y, 0, 0); }

 private:
  DesktopInput& desktop_;
  const MouseButton& button_;
};

// Releases the held button and presses it again for the user's hand. The
// user may let go between the tick's look at the button and our release: a
// press after that would make a click the user never made, so the hand is
// asked again just before the press, and a button let go stays up. Tells
// whether it pressed.
bool releaseAndPressAgain(ButtonSender& sender, DesktopInput& desktop, const MouseButton& button,
                          ScreenPoint point) {
  sender.release(point);
  if (!isHeld(query(desktop, button.virtualKey))) return false;
  sender.press(point);
  return true;
}

// The button is held, so the re-click goes release first and leaves it
// pressed, as the user holds it. Each of our releases ends a click at the
// target, and each is counted: returns how many.
int reClick(DesktopInput& desktop, ButtonIndex index, bool doubled, ScreenPoint& point) {
  const MouseButton& button = mouseButton(index);
  ButtonSender sender(desktop, button);
  sender.readPointer(point);
  const bool pressed = releaseAndPressAgain(sender, desktop, button, point);
  if (!pressed || !doubled) return 1;
  desktop.Sleep(ClickEngine::kDoubleClickPauseMs);
  // The user may have let go during the pause: the user's release ended our
  // press, and nothing more is sent.
  if (!isHeld(query(desktop, button.virtualKey))) return 1;
  releaseAndPressAgain(sender, desktop, button, point);
  return 2;
}

// Left, middle, right, in this order, whatever the boxes hold.
std::array<KeyState, kButtonCount> sampleButtons(DesktopInput& desktop) {
  std::array<KeyState, kButtonCount> samples{};
  for (std::size_t i = 0; i < kButtonCount; ++i)
    samples[i] = query(desktop, kMouseButtons[i].virtualKey);
  return samples;
}

bool any(const std::array<bool, kButtonCount>& flags) {
  for (const bool flag : flags) {
    if (flag) return true;
  }
  return false;
}

// Counts what the desktop sent late and takes off what it did not send;
// tells which buttons had a click go out late.
std::array<bool, kButtonCount> takeHeldBack(DesktopInput& desktop, TickOutcome& outcome) {
  const HeldBackTally tally = desktop.takeHeldBackTally();
  std::array<bool, kButtonCount> wentLate{};
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    outcome.clicks[i] += tally.sentLater[i] - tally.notSent[i];
    wentLate[i] = tally.sentLater[i] > 0;
    outcome.answer.sent = outcome.answer.sent || wentLate[i];
  }
  return wentLate;
}

// The buttons that no longer auto-click lose the click they may have waiting.
void dropHeldBackClicks(DesktopInput& desktop, const std::array<bool, kButtonCount>& keep) {
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    if (!keep[i]) desktop.dropHeldBackClick(i);
  }
}

}  // namespace

// Scroll Lock is sampled even when a request waits, so that its press does
// not linger to a later tick.
bool ClickEngine::startToggles(DesktopInput& desktop) {
  const bool scrollLockPressed = query(desktop, vk::kScroll) == key_state::kFreshPress;
  const bool requested = std::exchange(toggleRequested_, false);
  return scrollLockPressed || requested;
}

// The tick goes on only while started with neither Ctrl nor Shift down.
bool ClickEngine::clickingGoesOn(const TickChoices& choices, DesktopInput& desktop) {
  if (!choices.started) return false;
  return query(desktop, vk::kControl) >= 0 && query(desktop, vk::kShift) >= 0;
}

TickOutcome ClickEngine::run(const TickChoices& choices, DesktopInput& desktop) {
  TickOutcome outcome;
  if (!clickingGoesOn(choices, desktop)) {
    // Paused: no click waits for the user any more. Suspended: one waits on.
    if (!choices.started) dropHeldBackClicks(desktop, {});
    takeHeldBack(desktop, outcome);
    // Paused or suspended: the next ticks change nothing until the user acts.
    rest_ = {RestPlan::Kind::still};
    return answered(outcome);
  }
  const auto buttonState = sampleButtons(desktop);
  // The samples read the user's hand: a click kept back for it may have
  // gone out meanwhile.
  const std::array<bool, kButtonCount> wentLate = takeHeldBack(desktop, outcome);
  const ClickMode mode = choices.mode;
  const std::int32_t delay = choices.delay;

  if (mode == modeAutoOnOff) {
    for (const KeyState state : buttonState) {
      if (state == key_state::kFreshPress) state_.elapsedMs = delay;
    }
  } else if (mode == modeWhileDown) {
    bool allIdle = true;
    for (const KeyState state : buttonState) allIdle = allIdle && state == key_state::kUp;
    if (allIdle) {
      dropHeldBackClicks(desktop, {});
      takeHeldBack(desktop, outcome);
      state_.elapsedMs = delay;
      rest_ = {RestPlan::Kind::arm, delay, choices.chosen};
      return answered(outcome);
    }
  }

  state_.elapsedMs += kTickMs;
  if (state_.elapsedMs >= delay) {
    state_.elapsedMs = 0;
    fire(choices, desktop, buttonState, wentLate, outcome);
  }
  dropHeldBackClicks(desktop, autoClicking(choices));
  const std::array<bool, kButtonCount> wentDuringTick = takeHeldBack(desktop, outcome);
  // A click that went out late is the beat's: the next one keeps the
  // period from it, as if this tick had fired.
  if (any(wentLate) || any(wentDuringTick)) state_.elapsedMs = 0;
  rest_ = restPlanAfterCounting(mode, delay, choices.chosen, buttonState, state_);
  return answered(outcome);
}

// A request that came while the tick ran (a nested message loop) is the
// next tick's to take: no rest before it.
TickOutcome ClickEngine::answered(TickOutcome outcome) const {
  outcome.answer.mayRest = !toggleRequested_ && rest_.mayRest();
  return outcome;
}

std::array<bool, kButtonCount> ClickEngine::autoClicking(const TickChoices& choices) const {
  std::array<bool, kButtonCount> clicking{};
  if (choices.mode != modeAutoOnOff) return clicking;
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    clicking[i] = choices.chosen[i] && state_.autoToggle[i] != kFalse;
  }
  return clicking;
}

void ClickEngine::fire(const TickChoices& choices, DesktopInput& desktop,
                       const std::array<KeyState, kButtonCount>& buttonState,
                       const std::array<bool, kButtonCount>& wentLate, TickOutcome& outcome) {
  const ClickMode mode = choices.mode;
  ScreenPoint point;
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    auto& latch = state_.autoToggle[i];
    if (!choices.chosen[i]) {
      latch = kFalse;
    } else if (mode == modeWhileDown && isHeld(buttonState[i])) {
      outcome.clicks[i] +=
          reClick(desktop, static_cast<ButtonIndex>(i), choices.doubleClick, point);
      outcome.answer.sent = true;
    } else if (mode == modeAutoOnOff && buttonState[i] == key_state::kFreshPress) {
      latch = static_cast<Flag>(~latch);
    }
  }
  if (mode != modeAutoOnOff) return;

  for (std::size_t i = 0; i < kButtonCount; ++i) {
    // A click of it went out late in this tick: one is enough.
    if (state_.autoToggle[i] == kFalse || wentLate[i]) continue;
    ButtonSender sender(desktop, kMouseButtons[i]);
    sender.readPointer(point);
    sender.press(point);
    sender.release(point);
    outcome.clicks[i] += 1;
    outcome.answer.sent = true;
  }
}

void ClickEngine::accountRestedTicks(std::int64_t dueTimes) {
  advanceByRestedTicks(state_, rest_, dueTimes);
  // The rest is over: the next tick samples afresh and plans anew.
  rest_ = {};
}

}  // namespace pressomat
