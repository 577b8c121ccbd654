// The ways the Linux program ends that it can notice besides closing its
// window: a termination signal (SIGTERM, SIGINT, SIGHUP), and the X server
// going away or dropping one of our connections, as at the end of an X
// session. The program usually sits minimised and is rarely closed by hand,
// so these are how most runs end, and each saves the choices as closing
// does. Then no mouse stays grabbed and no button pressed by us; a signal
// ends the program by that signal. Signals are noticed here, in FLTK's
// event loop; a lost display by Xlib's handler, in LostDisplayWatch.
#pragma once

#include <functional>

#include "desktop/posix/desktop_backend.h"
#include "linux_program/x11/lost_display.h"

namespace pressomat::fltk_view {

// One for the program's life, made after FLTK has opened its display and
// gone before `desktop` is. `desktopDisplay` is the desktop's own X
// connection, null for a desktop that has none. `save` runs Form_Unload and
// puts its writes in the file; it needs nothing of the display and may be
// called again after it ran (the window unloads once).
class ProgramEndWatch {
 public:
  ProgramEndWatch(DesktopBackend& desktop, Display* desktopDisplay, std::function<void()> save);
  ~ProgramEndWatch();
  ProgramEndWatch(const ProgramEndWatch&) = delete;
  ProgramEndWatch& operator=(const ProgramEndWatch&) = delete;

 private:
  x11_window::LostDisplayWatch lostDisplay_;
};

}  // namespace pressomat::fltk_view
