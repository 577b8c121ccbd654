#include "desktop/fake_desktop_input.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "desktop/mouse_buttons.h"

namespace pressomat {

namespace {

template <std::size_t N>
bool isOneOf(std::int32_t value, const std::int32_t (&values)[N]) {
  return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

}  // namespace

void FakeDesktopInput::press(std::int32_t virtualKey, Side side) {
  Key& key = keys_[virtualKey];
  // Held already: no new press.
  if (key.down.insert(side).second) key.pressedSinceQuery = true;
}

void FakeDesktopInput::release(std::int32_t virtualKey, Side side) {
  keys_[virtualKey].down.erase(side);
}

void FakeDesktopInput::tap(std::int32_t virtualKey) {
  press(virtualKey);
  release(virtualKey);
}

void FakeDesktopInput::setFailing(Call call, bool failing) {
  if (failing) {
    failing_.insert(call);
  } else {
    failing_.erase(call);
  }
}

std::vector<FakeDesktopInput::Record> FakeDesktopInput::recordsOf(Call call) const {
  std::vector<Record> matching;
  for (const Record& record : records_) {
    if (record.call == call) matching.push_back(record);
  }
  return matching;
}

std::vector<std::int32_t> FakeDesktopInput::mouseFlags() const {
  std::vector<std::int32_t> flags;
  for (const Record& record : recordsOf(Call::mouse_event)) flags.push_back(record.value);
  return flags;
}

void FakeDesktopInput::record(Call call, std::int32_t value, std::int32_t x, std::int32_t y,
                              std::string text) {
  Record entry;
  entry.call = call;
  entry.value = value;
  entry.x = x;
  entry.y = y;
  entry.text = std::move(text);
  records_.push_back(std::move(entry));
}

std::optional<KeyState> FakeDesktopInput::GetAsyncKeyState(std::int32_t virtualKey) {
  record(Call::GetAsyncKeyState, virtualKey);
  if (heldBack_) sendWhatIsDue();
  if (fails(Call::GetAsyncKeyState) || !isOneOf(virtualKey, vk::kAll)) return std::nullopt;
  Key& key = keys_[virtualKey];
  const KeyState state = key_state::make(!key.down.empty(), key.pressedSinceQuery);
  key.pressedSinceQuery = false;
  return state;
}

std::optional<ScreenPoint> FakeDesktopInput::GetCursorPos() {
  record(Call::GetCursorPos);
  if (fails(Call::GetCursorPos)) return std::nullopt;
  return cursor_;
}

bool FakeDesktopInput::mouse_event(std::int32_t flags, std::int32_t dx, std::int32_t dy,
                                   std::int32_t /*data*/, std::uintptr_t /*extraInfo*/) {
  if (const auto event = buttonEventOf(flags); heldBack_ && event) {
    if (heldBack_->ours(event->button, event->press, handOn(event->button)) !=
        HeldBackClicks::Verdict::send) {
      return true;
    }
  }
  record(Call::mouse_event, flags, dx, dy);
  if (onMouseEvent) onMouseEvent(flags);
  return !fails(Call::mouse_event) && isOneOf(flags, mouse_flag::kAll);
}

HeldBackClicks::Hand FakeDesktopInput::handOn(ButtonIndex button) const {
  const auto key = keys_.find(mouseButton(button).virtualKey);
  const bool held = key != keys_.end() && !key->second.down.empty();
  return {held, held};
}

void FakeDesktopInput::sendWhatIsDue() {
  HeldBackClicks::Hands hands;
  for (std::size_t i = 0; i < hands.size(); ++i) hands[i] = handOn(static_cast<ButtonIndex>(i));
  for (const ButtonIndex button : heldBack_->due(hands)) {
    record(Call::mouse_event, mouseButton(button).pressFlag, cursor_.x, cursor_.y);
    record(Call::mouse_event, mouseButton(button).releaseFlag, cursor_.x, cursor_.y);
    heldBack_->sentLater(button);
  }
}

HeldBackTally FakeDesktopInput::takeHeldBackTally() {
  return heldBack_ ? heldBack_->take() : HeldBackTally{};
}

void FakeDesktopInput::dropHeldBackClick(std::size_t buttonIndex) {
  if (!heldBack_ || !heldBack_->waits(static_cast<ButtonIndex>(buttonIndex))) return;
  heldBack_->drop(static_cast<ButtonIndex>(buttonIndex));
  dropped_.push_back(buttonIndex);
}

bool FakeDesktopInput::Sleep(std::int32_t milliseconds) {
  record(Call::Sleep, milliseconds);
  if (milliseconds < 0) return false;
  if (onSleep) onSleep(milliseconds);
  return !fails(Call::Sleep);
}

bool FakeDesktopInput::ShellExecuteA(const std::string& file, std::int32_t showCommand) {
  record(Call::ShellExecuteA, showCommand, 0, 0, file);
  return !fails(Call::ShellExecuteA);
}

}  // namespace pressomat
