// The pixels of an X window, or of a whole X screen, as the server holds
// them.
#pragma once

#include <string>

#include "tests/support/rgb_image.h"

// Xlib's Display. Xlib.h stays out of this header: its macros (Bool,
// Status) break googletest's names in the tests that include it.
struct _XDisplay;

namespace pressomat::e2e {

// The window's pixels over its whole size, read on `display`'s connection.
// Throws std::runtime_error when the server will not give them.
RgbImage captureWindow(_XDisplay* display, unsigned long window);
// The root window of `display`, on a connection of its own. Throws when it
// cannot be read.
RgbImage captureScreen(const std::string& display);

}  // namespace pressomat::e2e
