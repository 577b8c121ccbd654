// The class name of the program's window: the view registers it, and a
// later start looks for the running instance's window by it.
#pragma once

namespace pressomat::win32 {

inline constexpr wchar_t kMainWindowClass[] = L"formAutoClick";

}  // namespace pressomat::win32
