#include "desktop/x11/input_state.h"

#include <map>

#include "desktop/mouse_buttons.h"

namespace pressomat::x11 {

void InputState::serverAnswered(const std::optional<ServerInputState>& state, Millis now) {
  if (!state) return;
  hotKeys_.setKeysDown(state->keysDown);
  CorePointerButtons::Held core;
  std::map<int, CorePointerButtons::Held> byDevice;
  for (const auto& device : state->pointers) {
    const auto held = logicalButtons(device.physicalButtonsDown);
    if (device.role == ServerInputState::PointerDevice::corePointer) core |= held;
    if (device.role == ServerInputState::PointerDevice::attached) byDevice[device.id] = held;
  }
  corePointer_.reset(core, byDevice);
  // Buttons down now and not by a press of ours are the user's.
  for (int b = 1; b <= UserButtonTracker::kButtons; ++b) {
    user_.serverState(b - 1, corePointer_.down(b), now);
  }
  needsServerState_ = false;
}

CorePointerButtons::Held InputState::logicalButtons(const std::bitset<256>& physical) const {
  CorePointerButtons::Held held;
  for (std::size_t p = 1; p < physical.size(); ++p) {
    if (!physical[p]) continue;
    const int logical = mapping_.logical(static_cast<int>(p));
    if (isOurs(logical)) held[static_cast<std::size_t>(logical)] = true;
  }
  return held;
}

int InputState::rawButton(int sourceDevice, int physicalButton, bool press, Millis now) {
  const int logical = mapping_.logical(physicalButton);
  if (!isOurs(logical)) return 0;
  if (press) {
    corePointer_.press(sourceDevice, logical);
  } else {
    corePointer_.release(sourceDevice, logical);
  }
  user_.rawEvent(logical - 1, press, now);
  return logical;
}

void InputState::sent(int logicalButton, bool press, Millis now) {
  if (isOurs(logicalButton)) user_.sent(logicalButton - 1, press, now);
}

KeyState InputState::button(int logicalButton) {
  const int b = logicalButton - 1;
  return key_state::make(user_.userHeld(b), user_.takeUserPressed(b));
}

std::optional<KeyState> InputState::query(std::int32_t virtualKey) {
  switch (virtualKey) {
    case vk::kScroll: return hotKeys_.take(HotKey::scrollLock);
    case vk::kControl: return hotKeys_.take(HotKey::control);
    case vk::kShift: return hotKeys_.take(HotKey::shift);
    default: break;
  }
  if (const auto mouseButton = buttonOfKey(virtualKey))
    return button(logicalButtonOf(*mouseButton));
  return std::nullopt;
}

std::vector<int> InputState::buttonsLeftDownByUs(Millis now) {
  std::vector<int> buttons;
  for (int b = 1; b <= UserButtonTracker::kButtons; ++b) {
    if (user_.leftDownByUs(b - 1, corePointer_.down(b), now)) buttons.push_back(b);
  }
  return buttons;
}

}  // namespace pressomat::x11
