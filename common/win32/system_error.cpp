#include "common/win32/system_error.h"

#include <windows.h>

#include <iterator>

#include "common/win32/wide_text.h"

namespace pressomat::win32 {

std::string systemErrorText(unsigned long error) {
  wchar_t text[256] = {};
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, static_cast<DWORD>(error), 0, text,
                                      static_cast<DWORD>(std::size(text)), nullptr);
  std::wstring reason(text, length);
  while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n')) reason.pop_back();
  std::string words = "error " + std::to_string(error);
  if (!reason.empty()) words += ": " + narrowToUtf8(reason);
  return words;
}

}  // namespace pressomat::win32
