// Dots per inch and the conversions between twips and pixels. The newer DPI
// calls are looked up at run time so the program still starts on systems
// that lack them, at the system's DPI.
#pragma once

#include <windows.h>

namespace pressomat::win32 {

inline constexpr unsigned kDesignDpi = 96;

unsigned systemDpi();
unsigned windowDpi(HWND window);

// Twips are 1/1440 inch at any DPI.
int twipsToPixels(int twips, unsigned dpi);
double pixelsToTwips(int pixels, unsigned dpi);
int scaleFromDesign(int designPixels, unsigned dpi);

// The outer rectangle for a client rectangle, for the window's style at `dpi`.
RECT outerRectForClient(RECT client, DWORD style, DWORD exStyle, unsigned dpi);

}  // namespace pressomat::win32
