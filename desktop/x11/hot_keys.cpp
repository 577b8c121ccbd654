#include "desktop/x11/hot_keys.h"

#include <X11/keysym.h>

namespace pressomat::x11 {

std::optional<HotKey> hotKeyOfKeysym(unsigned long keysym) {
  switch (keysym) {
    case XK_Scroll_Lock: return HotKey::scrollLock;
    case XK_Control_L:
    case XK_Control_R: return HotKey::control;
    case XK_Shift_L:
    case XK_Shift_R: return HotKey::shift;
    default: return std::nullopt;
  }
}

void HotKeys::setKeyboardMapping(int minKeycode, const std::vector<unsigned long>& keysyms) {
  for (auto& codes : codes_) codes.reset();
  for (std::size_t i = 0; i < keysyms.size(); ++i) {
    const auto code = static_cast<std::size_t>(minKeycode) + i;
    if (code >= down_.size()) break;
    if (const auto key = hotKeyOfKeysym(keysyms[i])) codes_[index(*key)][code] = true;
  }
}

void HotKeys::keyEvent(int keycode, bool press) {
  if (keycode < 0 || keycode >= static_cast<int>(down_.size())) return;
  const auto code = static_cast<std::size_t>(keycode);
  down_[code] = press;
  if (!press) return;
  for (std::size_t key = 0; key < kHotKeyCount; ++key) {
    if (codes_[key][code]) pressed_[key] = true;
  }
}

KeyState HotKeys::take(HotKey key) {
  const bool down = (codes_[index(key)] & down_).any();
  const bool pressed = pressed_[index(key)];
  pressed_[index(key)] = false;
  return key_state::make(down, pressed);
}

}  // namespace pressomat::x11
