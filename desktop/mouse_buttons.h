// The three mouse buttons the program serves: the key sampled for each and
// the mouse_event flags that press and release it. The engine sends by this
// table and every desktop reads the flags back by it; what a button is
// called on each platform (an X button number, an evdev code) stays with
// that platform.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "common/form_types.h"
#include "desktop/desktop_input.h"

namespace pressomat {

struct MouseButton {
  std::int32_t virtualKey;
  std::int32_t pressFlag;
  std::int32_t releaseFlag;
};

// By ButtonIndex. The key codes do not follow that order: middle is 0x04.
inline constexpr std::array<MouseButton, kButtonCount> kMouseButtons = {{
    {vk::kLButton, mouse_flag::kLeftDown, mouse_flag::kLeftUp},
    {vk::kMButton, mouse_flag::kMiddleDown, mouse_flag::kMiddleUp},
    {vk::kRButton, mouse_flag::kRightDown, mouse_flag::kRightUp},
}};

constexpr const MouseButton& mouseButton(ButtonIndex button) {
  return kMouseButtons[static_cast<std::size_t>(button)];
}

// One mouse_event flag read back: which button it moves, and which way.
struct ButtonEvent {
  ButtonIndex button;
  bool press;
  friend bool operator==(const ButtonEvent&, const ButtonEvent&) = default;
};

// nullopt for a flag that is none of the six a desktop takes.
constexpr std::optional<ButtonEvent> buttonEventOf(std::int32_t flag) {
  for (std::size_t i = 0; i < kMouseButtons.size(); ++i) {
    const auto button = static_cast<ButtonIndex>(i);
    if (kMouseButtons[i].pressFlag == flag) return ButtonEvent{button, true};
    if (kMouseButtons[i].releaseFlag == flag) return ButtonEvent{button, false};
  }
  return std::nullopt;
}

// The button a virtual key samples; nullopt for any other key.
constexpr std::optional<ButtonIndex> buttonOfKey(std::int32_t virtualKey) {
  for (std::size_t i = 0; i < kMouseButtons.size(); ++i) {
    if (kMouseButtons[i].virtualKey == virtualKey) return static_cast<ButtonIndex>(i);
  }
  return std::nullopt;
}

}  // namespace pressomat
