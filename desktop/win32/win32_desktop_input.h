// DesktopInput on the real Win32 calls. The three mouse buttons are read
// from the user's own hand (UserButtonWatch) where the hook is available.
#pragma once

#include <array>

#include "desktop/desktop_input.h"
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

 private:
  UserButtonWatch userButtons_;
  // Per button (left, middle, right): whether our last event was a release,
  // that is, whether a press now re-presses a button the user was holding.
  std::array<bool, 3> lastSentWasRelease_{};
};

}  // namespace pressomat::win32
