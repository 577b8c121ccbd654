#include "main_window/fltk/open_display.h"

#include <FL/x.H>

#include "main_window/posix/scoped_environment_variable.h"

namespace pressomat::fltk_view {

void openDisplay() {
  // FLTK always opens an input method, and without an input-method server
  // Xlib's own one reads the locale's whole compose table (some 5,000
  // sequences, half a megabyte of memory) for composing typed text. Keys
  // here only move, press and close, so it reads an empty table instead,
  // and only while FLTK opens it: what we start later, the web browser,
  // still gets the user's own.
  const ScopedEnvironmentVariable composeTable("XCOMPOSEFILE", "/dev/null");
  fl_open_display();
}

}  // namespace pressomat::fltk_view
