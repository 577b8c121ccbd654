#include "desktop/evdev/user_input_state.h"

#include <linux/input-event-codes.h>

#include <algorithm>

namespace pressomat::evdev {

std::vector<UserInputState::Key> UserInputState::initialKeys() {
  return {
      {vk::kLButton, {BTN_LEFT}},
      {vk::kMButton, {BTN_MIDDLE}},
      {vk::kRButton, {BTN_RIGHT}},
      {vk::kControl, {KEY_LEFTCTRL, KEY_RIGHTCTRL}},
      {vk::kShift, {KEY_LEFTSHIFT, KEY_RIGHTSHIFT}},
      {vk::kScroll, {KEY_SCROLLLOCK}},
  };
}

UserInputState::Key* UserInputState::keyFor(int code) {
  for (Key& key : keys_) {
    if (std::find(key.codes.begin(), key.codes.end(), code) != key.codes.end()) return &key;
  }
  return nullptr;
}

void UserInputState::deviceOpened(int device, const std::vector<int>& heldCodes) {
  std::set<int>& held = held_[device];
  held.clear();
  for (int code : heldCodes) {
    if (keyFor(code)) held.insert(code);
  }
}

bool UserInputState::keyEvent(int device, int code, int value) {
  Key* key = keyFor(code);
  // Autorepeat is no new press.
  if (!key || value == 2) return false;
  std::set<int>& held = held_[device];
  if (value != 0) {
    if (!held.insert(code).second) return false;
    key->pressedSinceQuery = true;
  } else if (held.erase(code) == 0) {
    return false;
  }
  return true;
}

void UserInputState::deviceClosed(int device) { held_.erase(device); }

bool UserInputState::anyDeviceHolds(const Key& key) const {
  for (const auto& [device, held] : held_) {
    for (int code : key.codes) {
      if (held.count(code) != 0) return true;
    }
  }
  return false;
}

std::optional<KeyState> UserInputState::query(std::int32_t virtualKey) {
  for (Key& key : keys_) {
    if (key.virtualKey != virtualKey) continue;
    const bool pressed = key.pressedSinceQuery;
    key.pressedSinceQuery = false;
    return key_state::make(anyDeviceHolds(key), pressed);
  }
  return std::nullopt;
}

}  // namespace pressomat::evdev
