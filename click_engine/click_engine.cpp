#include "click_engine/click_engine.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "settings/conversions.h"

namespace pressomat {

namespace {

struct ButtonKeys {
  std::int32_t virtualKey;
  std::int32_t pressFlag;
  std::int32_t releaseFlag;
};

// By ButtonIndex. The key codes do not follow that order: middle is 0x04.
constexpr ButtonKeys kButtons[kButtonCount] = {
    {vk::kLButton, mouse_flag::kLeftDown, mouse_flag::kLeftUp},
    {vk::kMButton, mouse_flag::kMiddleDown, mouse_flag::kMiddleUp},
    {vk::kRButton, mouse_flag::kRightDown, mouse_flag::kRightUp},
};

bool isHeld(KeyState state) { return state <= key_state::kFreshPress; }

// A query that fails reads as "up", the value a fresh sample starts from.
KeyState query(DesktopInput& desktop, std::int32_t virtualKey) {
  return desktop.GetAsyncKeyState(virtualKey).value_or(key_state::kUp);
}

// Counters hold whole numbers, written as plain digits: one million reads
// 1000000, never 1e+06. A sum that is no whole number a double holds exactly
// has no such text.
std::optional<std::string> counterText(double count) {
  constexpr double kExactLimit = 9007199254740992.0;  // 2^53
  if (!(count >= -kExactLimit && count <= kExactLimit)) return std::nullopt;
  const auto whole = static_cast<std::int64_t>(count);
  if (static_cast<double>(whole) != count) return std::nullopt;
  return std::to_string(whole);
}

// The counter lives only as the caption's text. A caption that is not a
// number, or a sum that has no counter text, leaves the caption as it is.
void addToCounter(WindowModel& form, Index button, int clicks) {
  Label* counter = form.lblStat(button);
  if (counter == nullptr) return;
  const auto count = toDouble(counter->caption());
  if (!count) return;
  if (const auto text = counterText(*count + clicks)) counter->setCaption(*text);
}

class ButtonSender {
 public:
  ButtonSender(DesktopInput& desktop, const ButtonKeys& keys) : desktop_(desktop), keys_(keys) {}

  // Where the pointer is; a position that cannot be read does not hold the
  // events back, they go with the last one read in this tick.
  void readPointer(ScreenPoint& point) {
    if (const auto read = desktop_.GetCursorPos()) point = *read;
  }
  void press(ScreenPoint at) { desktop_.mouse_event(keys_.pressFlag, at.x, at.y, 0, 0); }
  void release(ScreenPoint at) { desktop_.mouse_event(keys_.releaseFlag, at.x, at.y, 0, 0); }

 private:
  DesktopInput& desktop_;
  const ButtonKeys& keys_;
};

// Releases the held button and presses it again for the user's hand. The
// user may let go between the tick's look at the button and our release: a
// press after that would make a click the user never made, so the hand is
// asked again just before the press, and a button let go stays up. Tells
// whether it pressed.
bool releaseAndPressAgain(ButtonSender& sender, DesktopInput& desktop, const ButtonKeys& keys,
                          ScreenPoint point) {
  sender.release(point);
  if (!isHeld(query(desktop, keys.virtualKey))) return false;
  sender.press(point);
  return true;
}

// The button is held, so the re-click goes release first and leaves it
// pressed, as the user holds it. Each of our releases ends a click at the
// target, and each is counted.
void reClick(WindowModel& form, DesktopInput& desktop, Index button, ScreenPoint& point) {
  const ButtonKeys& keys = kButtons[button];
  ButtonSender sender(desktop, keys);
  sender.readPointer(point);
  const bool pressed = releaseAndPressAgain(sender, desktop, keys, point);
  if (!pressed || form.chkDblClick().value() != 1) {
    addToCounter(form, button, 1);
    return;
  }
  desktop.Sleep(ClickEngine::kDoubleClickPauseMs);
  // The user may have let go during the pause: the user's release ended our
  // press, and nothing more is sent.
  if (!isHeld(query(desktop, keys.virtualKey))) {
    addToCounter(form, button, 1);
    return;
  }
  releaseAndPressAgain(sender, desktop, keys, point);
  addToCounter(form, button, 2);
}

// Left, middle, right, in this order, whatever the boxes hold.
std::array<KeyState, kButtonCount> sampleButtons(DesktopInput& desktop) {
  std::array<KeyState, kButtonCount> samples{};
  for (std::size_t i = 0; i < kButtonCount; ++i)
    samples[i] = query(desktop, kButtons[i].virtualKey);
  return samples;
}

// A button is chosen while its box holds exactly 1.
std::array<bool, kButtonCount> chosenButtons(const WindowModel& form) {
  std::array<bool, kButtonCount> chosen{};
  for (Index i = 0; i < kButtonCount; ++i) {
    const CheckBox* box = form.chkButton(i);
    chosen[static_cast<std::size_t>(i)] = box != nullptr && box->value() == 1;
  }
  return chosen;
}

}  // namespace

// The hot keys: Scroll Lock toggles Start, and the tick goes on only while
// started with neither Ctrl nor Shift down. Scroll Lock is sampled even
// when a request waits, so that its press does not linger to a later tick.
bool ClickEngine::clickingGoesOn(WindowModel& form, DesktopInput& desktop) {
  const bool scrollLockPressed = query(desktop, vk::kScroll) == key_state::kFreshPress;
  const bool requested = std::exchange(toggleRequested_, false);
  if (scrollLockPressed || requested) {
    CheckBox& start = form.chkStart();
    start.setValue(static_cast<CheckState>(std::abs(start.value() - 1)));
  }
  if (form.chkStart().value() == 0) return false;
  return query(desktop, vk::kControl) >= 0 && query(desktop, vk::kShift) >= 0;
}

void ClickEngine::Timer1_Timer(WindowModel& form, DesktopInput& desktop) {
  lastTickClicked_ = false;
  if (!clickingGoesOn(form, desktop)) {
    // Paused or suspended: the next ticks change nothing until the user acts.
    rest_ = {RestPlan::Kind::still};
    return;
  }
  const auto buttonState = sampleButtons(desktop);
  const auto mode = static_cast<ClickMode>(form.selectedOption());
  const std::int32_t delay = form.hsDelay().value();
  const auto chosen = chosenButtons(form);

  if (mode == modeAutoOnOff) {
    for (const KeyState state : buttonState) {
      if (state == key_state::kFreshPress) state_.elapsedMs = delay;
    }
  } else if (mode == modeWhileDown) {
    bool allIdle = true;
    for (const KeyState state : buttonState) allIdle = allIdle && state == key_state::kUp;
    if (allIdle) {
      state_.elapsedMs = delay;
      rest_ = {RestPlan::Kind::arm, delay, chosen};
      return;
    }
  }

  state_.elapsedMs += kTickMs;
  if (state_.elapsedMs >= delay) {
    state_.elapsedMs = 0;
    lastTickClicked_ = fire(form, desktop, mode, buttonState);
  }
  rest_ = restPlanAfterCounting(mode, delay, chosen, buttonState, state_);
}

bool ClickEngine::fire(WindowModel& form, DesktopInput& desktop, ClickMode mode,
                       const std::array<KeyState, kButtonCount>& buttonState) {
  ScreenPoint point;
  bool sent = false;
  for (Index i = 0; i < kButtonCount; ++i) {
    const CheckBox* chosen = form.chkButton(i);
    const auto button = static_cast<std::size_t>(i);
    auto& latch = state_.autoToggle[button];
    if (chosen == nullptr || chosen->value() != 1) {
      latch = kFalse;
    } else if (mode == modeWhileDown && isHeld(buttonState[button])) {
      reClick(form, desktop, i, point);
      sent = true;
    } else if (mode == modeAutoOnOff && buttonState[button] == key_state::kFreshPress) {
      latch = static_cast<Flag>(~latch);
    }
  }
  if (mode != modeAutoOnOff) return sent;

  for (Index i = 0; i < kButtonCount; ++i) {
    if (state_.autoToggle[static_cast<std::size_t>(i)] == kFalse) continue;
    ButtonSender sender(desktop, kButtons[i]);
    sender.readPointer(point);
    sender.press(point);
    sender.release(point);
    addToCounter(form, i, 1);
    sent = true;
  }
  return sent;
}

void ClickEngine::accountRestedTicks(std::int64_t dueTimes) {
  advanceByRestedTicks(state_, rest_, dueTimes);
  // The rest is over: the next tick samples afresh and plans anew.
  rest_ = {};
}

}  // namespace pressomat
