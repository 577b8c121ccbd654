// DesktopInput on the real Win32 calls. The three mouse buttons are read
// from the user's own hand (UserButtonWatch) while it watches them, else
// from the system's key state.
#pragma once

#include <functional>
#include <optional>

#include "desktop/desktop_input.h"
#include "desktop/win32/re_press_guard.h"
#include "desktop/win32/user_button_watch.h"

namespace pressomat::win32 {

class Win32DesktopInput final : public DesktopInput {
 public:
  std::optional<KeyState> GetAsyncKeyState(std::int32_t virtualKey) override;
  std::optional<ScreenPoint> GetCursorPos() override;
  bool mouse_event(std::int32_t flags, std::int32_t dx, std::int32_t dy, std::int32_t data,
                   std::uintptr_t extraInfo) override;
  bool Sleep(std::int32_t milliseconds) override;
  bool ShellExecuteA(const std::string& file, std::int32_t showCommand) override;

  // Whether the user's hand is watched; only re-clicks of held buttons need
  // it. Returns the system's error code when the watch could not begin.
  std::optional<unsigned long> watchUserButtons(bool on);
  // Hears each of the user's button events while watched, on another
  // thread. Set it before the first watch.
  void onUserButton(std::function<void()> listener) {
    userButtons_.onUserButton(std::move(listener));
  }

 private:
  UserButtonWatch userButtons_;
  // Tells a re-click's events, which the hook holds back once the user has
  // let go of the button.
  RePressGuard rePresses_;
};

}  // namespace pressomat::win32
