#include "main_window/win32/toggle_request.h"

#include <shellapi.h>

#include <iterator>
#include <string_view>

#include "main_window/win32/window_class.h"

namespace pressomat::win32 {
namespace {

struct Search {
  DWORD session = 0;
  HWND found = nullptr;
};

BOOL CALLBACK findInstanceWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  wchar_t className[64] = {};
  if (GetClassNameW(window, className, static_cast<int>(std::size(className))) == 0) return TRUE;
  if (std::wstring_view(className) != kMainWindowClass) return TRUE;
  // The windows listed are this desktop's already; the session is checked
  // as well, so that no other session's program is ever asked.
  DWORD process = 0, session = 0;
  GetWindowThreadProcessId(window, &process);
  if (!ProcessIdToSessionId(process, &session) || session != search.session) return TRUE;
  search.found = window;
  return FALSE;
}

}  // namespace

UINT toggleRequestMessage() { return RegisterWindowMessageW(L"Pressomat!.Toggle"); }

bool asksToToggle(const wchar_t* commandLine) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(commandLine, &count);
  if (arguments == nullptr) return false;
  bool toggle = false;
  for (int i = 1; i < count; ++i) {
    toggle = toggle || CompareStringOrdinal(arguments[i], -1, L"/toggle", -1, TRUE) == CSTR_EQUAL;
  }
  LocalFree(arguments);
  return toggle;
}

bool askRunningInstanceToToggle() {
  Search search;
  if (!ProcessIdToSessionId(GetCurrentProcessId(), &search.session)) return false;
  EnumWindows(findInstanceWindow, reinterpret_cast<LPARAM>(&search));
  const UINT message = toggleRequestMessage();
  return search.found != nullptr && message != 0 &&
         PostMessageW(search.found, message, 0, 0) != FALSE;
}

}  // namespace pressomat::win32
