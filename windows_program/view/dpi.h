// The system's and a window's dots per inch; the twips and pixels at a DPI
// are the core's (main_window/screen_units.h). The newer DPI calls are
// looked up at run time so the program still starts on systems that lack
// them, at the system's DPI.
#pragma once

#include <windows.h>

#include "main_window/screen_units.h"

namespace pressomat::win32 {

unsigned systemDpi();
unsigned windowDpi(HWND window);

// The outer rectangle for a client rectangle, for the window's style at `dpi`.
RECT outerRectForClient(RECT client, DWORD style, DWORD exStyle, unsigned dpi);

}  // namespace pressomat::win32
