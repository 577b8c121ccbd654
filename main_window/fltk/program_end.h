// The ways the Linux program ends that it can notice besides closing its
// window: the X server going away (or dropping one of our connections) and
// a termination signal. Either way no mouse stays grabbed and no button
// stays pressed by us; a lost display ends the program at once with one
// line on standard error.
#pragma once

#include <X11/Xlib.h>

#include "desktop/posix/desktop_backend.h"

namespace pressomat::fltk_view {

// One for the program's life, made after FLTK has opened its display and
// gone before `desktop` is. `desktopDisplay` is the desktop's own X
// connection, null for a desktop that has none.
class ProgramEndWatch {
 public:
  ProgramEndWatch(DesktopBackend& desktop, Display* desktopDisplay);
  ~ProgramEndWatch();
  ProgramEndWatch(const ProgramEndWatch&) = delete;
  ProgramEndWatch& operator=(const ProgramEndWatch&) = delete;
};

}  // namespace pressomat::fltk_view
