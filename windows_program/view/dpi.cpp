#include "windows_program/view/dpi.h"

#include "windows_program/process/system_function.h"

namespace pressomat::win32 {
namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

}  // namespace

unsigned systemDpi() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return kDesignDpi;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<unsigned>(dpi) : kDesignDpi;
}

unsigned windowDpi(HWND window) {
  static const auto getDpiForWindow = systemFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  if (getDpiForWindow != nullptr) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi > 0) return dpi;
  }
  return systemDpi();
}

RECT outerRectForClient(RECT client, DWORD style, DWORD exStyle, unsigned dpi) {
  static const auto adjustForDpi =
      systemFunction<AdjustWindowRectExForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
  RECT outer = client;
  if (adjustForDpi != nullptr && adjustForDpi(&outer, style, FALSE, exStyle, dpi)) return outer;
  outer = client;
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  return outer;
}

}  // namespace pressomat::win32
