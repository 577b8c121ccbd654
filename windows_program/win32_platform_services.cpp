#include "windows_program/win32_platform_services.h"

#include <windows.h>

#include <iterator>
#include <string_view>

#include "common/win32/wide_text.h"
#include "main_window/number_format.h"
#include "windows_program/view/dpi.h"
#include "windows_program/view/window_class.h"

namespace pressomat::win32 {
namespace {

// "Local\" keeps the name within the user's logon session.
constexpr wchar_t kInstanceMutexName[] = L"Local\\Pressomat!.SingleInstance";

// The program's top-level window that belongs to another process: this
// start has made a hidden one of its own before its load step ran.
BOOL CALLBACK findOtherInstance(HWND window, LPARAM found) {
  wchar_t className[64] = {};
  if (GetClassNameW(window, className, static_cast<int>(std::size(className))) == 0) return TRUE;
  if (std::wstring_view(className) != kMainWindowClass) return TRUE;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId()) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

Win32PlatformServices::~Win32PlatformServices() {
  if (instanceMutex_ != nullptr) CloseHandle(instanceMutex_);
}

bool Win32PlatformServices::beep() { return MessageBeep(MB_OK) != FALSE; }

std::optional<std::string> Win32PlatformServices::formatNumber(std::int32_t value) {
  wchar_t separator[8] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, separator,
                      static_cast<int>(std::size(separator))) == 0)
    return std::nullopt;
  return formatGrouped(value, narrowToUtf8(separator));
}

std::optional<ScreenSize> Win32PlatformServices::screenSize() {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  if (width <= 0 || height <= 0) return std::nullopt;
  const unsigned dpi = systemDpi();
  return ScreenSize{pixelsToTwips(width, dpi), pixelsToTwips(height, dpi)};
}

std::optional<bool> Win32PlatformServices::anotherInstanceRunning() {
  if (instanceMutex_ != nullptr) return false;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, kInstanceMutexName);
  if (mutex == nullptr) {
    // Another program holds the name for something else: we cannot tell.
    return std::nullopt;
  }
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  instanceMutex_ = mutex;
  return existed;
}

void Win32PlatformServices::showOtherInstance() {
  HWND other = nullptr;
  EnumWindows(findOtherInstance, reinterpret_cast<LPARAM>(&other));
  if (other == nullptr) return;
  // The user has just started us, so Windows lets this start hand the
  // foreground on.
  if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
  SetForegroundWindow(other);
}

void Win32PlatformServices::endProgram() { ExitProcess(0); }

}  // namespace pressomat::win32
