// Opening FLTK's connection to the X server without the memory that an
// input method for typing would take: the window has nothing to type into.
#pragma once

namespace pressomat::fltk_view {

// fl_open_display(), with Xlib's built-in input method given an empty
// compose table instead of the locale's, and the C locale's character type
// for the program instead of the user's. False, with a line on standard
// error naming the display, when there is none to open.
bool openDisplay();

}  // namespace pressomat::fltk_view
