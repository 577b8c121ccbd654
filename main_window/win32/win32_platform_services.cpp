#include "main_window/win32/win32_platform_services.h"

#include <windows.h>

#include <iterator>

#include "desktop/win32/wide_text.h"
#include "main_window/number_format.h"
#include "main_window/win32/dpi.h"

namespace pressomat::win32 {
namespace {

// "Local\" keeps the name within the user's logon session.
constexpr wchar_t kInstanceMutexName[] = L"Local\\Pressomat!.SingleInstance";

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

void Win32PlatformServices::endProgram() { ExitProcess(0); }

}  // namespace pressomat::win32
