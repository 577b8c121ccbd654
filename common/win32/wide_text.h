// Conversions between the program's UTF-8 texts and the UTF-16 and ANSI
// texts of the Win32 calls.
#pragma once

#include <string>
#include <string_view>

namespace pressomat::win32 {

std::wstring widen(std::string_view utf8);
std::string narrowToUtf8(std::wstring_view wide);
// The system's ANSI code page, for the calls that only take narrow text.
std::string toAnsiCodePage(std::string_view utf8);

}  // namespace pressomat::win32
