#include "desktop/win32/win32_desktop_input.h"

#include <windows.h>
#include <shellapi.h>

#include "desktop/win32/wide_text.h"

namespace pressomat::win32 {

std::optional<KeyState> Win32DesktopInput::GetAsyncKeyState(std::int32_t virtualKey) {
  if (UserButtonWatch::watches(virtualKey) && userButtons_.active())
    return userButtons_.query(virtualKey);
  return static_cast<KeyState>(::GetAsyncKeyState(virtualKey));
}

std::optional<ScreenPoint> Win32DesktopInput::GetCursorPos() {
  POINT point{};
  if (!::GetCursorPos(&point)) return std::nullopt;
  return ScreenPoint{static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)};
}

bool Win32DesktopInput::mouse_event(std::int32_t flags, std::int32_t dx, std::int32_t dy,
                                    std::int32_t data, std::uintptr_t extraInfo) {
  ::mouse_event(static_cast<DWORD>(flags), static_cast<DWORD>(dx), static_cast<DWORD>(dy),
                static_cast<DWORD>(data), static_cast<ULONG_PTR>(extraInfo));
  return true;
}

bool Win32DesktopInput::Sleep(std::int32_t milliseconds) {
  if (milliseconds < 0) return false;
  ::Sleep(static_cast<DWORD>(milliseconds));
  return true;
}

bool Win32DesktopInput::ShellExecuteA(const std::string& file, std::int32_t showCommand) {
  const std::string ansi = toAnsiCodePage(file);
  const HINSTANCE result =
      ::ShellExecuteA(nullptr, nullptr, ansi.c_str(), nullptr, nullptr, showCommand);
  // Values above 32 mean success.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace pressomat::win32
