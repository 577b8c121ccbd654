#include "desktop/win32/win32_desktop_input.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "common/win32/wide_text.h"
#include "desktop/mouse_buttons.h"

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
  std::uintptr_t info = extraInfo;
  if (const std::optional<ButtonEvent> event = buttonEventOf(flags)) {
    const auto slot = static_cast<std::size_t>(event->button);
    const bool reClicks = event->press ? rePresses_.pressed(slot) : rePresses_.released(slot);
    // Only the hook can hold a re-click back; without it the user's hand is
    // unknown, and the re-click goes as it is.
    if (reClicks && userButtons_.active()) info = kReClickTag;
  }
  ::mouse_event(static_cast<DWORD>(flags), static_cast<DWORD>(dx), static_cast<DWORD>(dy),
                static_cast<DWORD>(data), static_cast<ULONG_PTR>(info));
  return true;
}

std::optional<unsigned long> Win32DesktopInput::watchUserButtons(bool on) {
  if (on) return userButtons_.start();
  userButtons_.stop();
  return std::nullopt;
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
