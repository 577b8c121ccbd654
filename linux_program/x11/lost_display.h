// The end of the Linux program when the X server goes away or drops one of
// our connections, as at the end of an X session: the choices are saved as
// closing saves them, no mouse stays grabbed and no button pressed by us,
// and the program ends with one line on standard error and the status 1.
#pragma once

#include <X11/Xlib.h>

#include <functional>

#include "desktop/posix/desktop_backend.h"

namespace pressomat::x11_window {

// One for the program's life, made after the window's display is open and
// gone before `desktop` is. `desktopDisplay` is the desktop's own X
// connection, null for a desktop that has none; `save` needs nothing of
// the display.
class LostDisplayWatch {
 public:
  LostDisplayWatch(DesktopBackend& desktop, Display* desktopDisplay, std::function<void()> save);
  ~LostDisplayWatch();
  LostDisplayWatch(const LostDisplayWatch&) = delete;
  LostDisplayWatch& operator=(const LostDisplayWatch&) = delete;
};

}  // namespace pressomat::x11_window
