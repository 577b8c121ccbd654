// The three keys the program answers for (Scroll Lock, either Ctrl, either
// Shift), kept from the server's key events: down while any of their
// keycodes is down, and pressed since the previous query of that key.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <vector>

#include "desktop/desktop_input.h"

namespace pressomat::x11 {

enum class HotKey { scrollLock, control, shift };
inline constexpr std::size_t kHotKeyCount = 3;

// The hot key a keysym stands for, if any.
std::optional<HotKey> hotKeyOfKeysym(unsigned long keysym);

class HotKeys {
 public:
  using Keycodes = std::bitset<256>;

  // The keyboard mapping: the keysym of each keycode from `minKeycode` on,
  // without modifiers. Keys held stay held.
  void setKeyboardMapping(int minKeycode, const std::vector<unsigned long>& keysyms);
  // Every key down, by keycode, as the server has it now.
  void setKeysDown(const Keycodes& down) { down_ = down; }
  void keyEvent(int keycode, bool press);
  // The key state of `key`; clears its pressed-since-the-query bit.
  KeyState take(HotKey key);

 private:
  static std::size_t index(HotKey key) { return static_cast<std::size_t>(key); }

  std::array<Keycodes, kHotKeyCount> codes_;
  std::array<bool, kHotKeyCount> pressed_{};
  Keycodes down_;
};

}  // namespace pressomat::x11
