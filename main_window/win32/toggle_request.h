// pressomat.exe /toggle: a later start asks the running instance to start
// or pause, as a Scroll Lock press does, through a window message that only
// windows of the same desktop session can receive.
#pragma once

#include <windows.h>

namespace pressomat::win32 {

// The message the running window takes as a request to toggle; the same
// number in every process of the session.
UINT toggleRequestMessage();
// Whether the command line (as GetCommandLineW gives it) asks to toggle:
// an argument after the program's name reading /toggle in any case.
bool asksToToggle(const wchar_t* commandLine);
// Posts the request to the running instance's window in this session;
// false when there is none.
bool askRunningInstanceToToggle();

}  // namespace pressomat::win32
