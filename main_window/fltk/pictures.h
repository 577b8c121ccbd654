// The window's pictures and the program icon, drawn from the XPM artwork in
// main_window/art.
#pragma once

#include <FL/Fl_Image.H>
#include <FL/Fl_Window.H>

namespace pressomat::fltk_view {

Fl_Image* mouseOnWhite();  // Image1, 32 x 32
Fl_Image* infoSign();      // Image2, 16 x 16

// The mouse in 16, 32 and 48 pixels for the title bar and task bar.
void setProgramIcons(Fl_Window& window);

}  // namespace pressomat::fltk_view
