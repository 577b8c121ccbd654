// A window that records every mouse button press and release it receives,
// one line per event: milliseconds since it started, the button (L, M, R),
// D for down or U for up, and where it came from: I injected by a program
// (mouse_event, SendInput), H from the hardware (the X server's pointer
// under Wine), ? unknown. The first line, "ready", says the window is up.
// Usage: click_recorder <output file> <left> <top> <width> <height>
#define _WIN32_WINNT 0x0602  // GetCurrentInputMessageSource
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

HANDLE output = INVALID_HANDLE_VALUE;
LARGE_INTEGER started{};
LARGE_INTEGER frequency{};

void writeLine(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  // Each write reaches the file at once for the test that reads it; no flush
  // to the disk, which would hold the window up behind a busy machine's disk.
  WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Who made the message being handled.
char origin() {
  INPUT_MESSAGE_SOURCE source{};
  if (!GetCurrentInputMessageSource(&source)) return '?';
  if (source.originId == IMO_INJECTED) return 'I';
  if (source.originId == IMO_HARDWARE) return 'H';
  return '?';
}

void record(char button, char direction) {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  const double ms = static_cast<double>(now.QuadPart - started.QuadPart) * 1000.0 /
                    static_cast<double>(frequency.QuadPart);
  char line[64];
  std::snprintf(line, sizeof line, "%.3f %c %c %c", ms, button, direction, origin());
  writeLine(line);
}

LRESULT CALLBACK recorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: record('L', 'D'); return 0;
    case WM_LBUTTONUP: record('L', 'U'); return 0;
    case WM_MBUTTONDOWN: record('M', 'D'); return 0;
    case WM_MBUTTONUP: record('M', 'U'); return 0;
    case WM_RBUTTONDOWN: record('R', 'D'); return 0;
    case WM_RBUTTONUP: record('R', 'U'); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr || count != 6) return 2;
  output = CreateFileW(args[1], GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) return 3;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&started);

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = recorderProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  windowClass.lpszClassName = L"ClickRecorder";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(WS_EX_TOPMOST, L"ClickRecorder", L"Click recorder",
                                WS_POPUP | WS_VISIBLE, _wtoi(args[2]), _wtoi(args[3]),
                                _wtoi(args[4]), _wtoi(args[5]), nullptr, nullptr, instance,
                                nullptr);
  if (window == nullptr) return 4;
  UpdateWindow(window);
  writeLine("ready");

  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
