#include "desktop/win32/win32_desktop_input.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "common/win32/wide_text.h"

namespace pressomat::win32 {
namespace {

struct ButtonEvent {
  std::size_t slot;
  bool press;
};

std::optional<ButtonEvent> buttonEventOf(std::int32_t flag) {
  switch (flag) {
    case mouse_flag::kLeftDown: return ButtonEvent{0, true};
    case mouse_flag::kLeftUp: return ButtonEvent{0, false};
    case mouse_flag::kMiddleDown: return ButtonEvent{1, true};
    case mouse_flag::kMiddleUp: return ButtonEvent{1, false};
    case mouse_flag::kRightDown: return ButtonEvent{2, true};
    case mouse_flag::kRightUp: return ButtonEvent{2, false};
    default: return std::nullopt;
  }
}

}  // namespace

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
    const bool reClicks =
        event->press ? rePresses_.pressed(event->slot) : rePresses_.released(event->slot);
    // Only the hook can hold a re-click back; without it the user's hand is
    // unknown, and the re-click goes as it is.
    if (reClicks && userButtons_.active()) info = kReClickTag;
  }
  ::mouse_event(static_cast<DWORD>(flags), static_cast<DWORD>(dx), static_cast<DWORD>(dy),
                static_cast<DWORD>(data), static_cast<ULONG_PTR>(info));
  return true;
}

void Win32DesktopInput::watchUserButtons(bool on) {
  if (on) {
    userButtons_.start();
  } else {
    userButtons_.stop();
  }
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
