#include "linux_program/open_display.h"

#include <FL/x.H>

#include <string>

#include "linux_program/process/diagnostics.h"
#include "linux_program/process/scoped_environment_variable.h"

namespace pressomat::fltk_view {

bool openDisplay() {
  // FLTK always opens an input method, and without an input-method server
  // Xlib's own one reads the locale's whole compose table (some 5,000
  // sequences, half a megabyte of memory) for composing typed text. Keys
  // here only move, press and close, so it reads an empty table instead.
  const ScopedEnvironmentVariable composeTable("XCOMPOSEFILE", "/dev/null");
  // FLTK also takes the character type from the user's locale for that
  // input method, which then loads the locale's character tables and a font
  // set for each of its character sets. The window draws its text in UTF-8
  // whatever the locale, so the C locale's built-in tables serve.
  const ScopedEnvironmentVariable characterType("LC_ALL", "C");
  // Both only while FLTK opens it: what we start later, the web browser,
  // still gets the user's own.
  // Opened here rather than by FLTK, whose failure is a bare line of its own
  // without the program's name.
  Display* const display = XOpenDisplay(nullptr);
  if (!display) {
    const std::string name = XDisplayName(nullptr);
    printDiagnostic(name.empty() ? "cannot open display: DISPLAY is not set"
                                 : "cannot open display '" + name + "'");
    return false;
  }
  fl_open_display(display);
  return true;
}

}  // namespace pressomat::fltk_view
