// The window's pictures and the program icon, drawn from the XPM artwork in
// main_window/art.
#pragma once

#include <FL/Fl_Image.H>
#include <FL/Fl_Window.H>

#include <memory>

#include "main_window/layout.h"

namespace pressomat::fltk_view {

// Image1 (the mouse, 32 x 32) or Image2 (the information sign, 16 x 16)
// drawn at `width` x `height` pixels, pixel for pixel: crisp at whole
// multiples of its size, as desktops scale.
std::unique_ptr<Fl_Image> picture(layout::Picture which, int width, int height);

// The mouse in 16, 32 and 48 pixels for the title bar and task bar.
void setProgramIcons(Fl_Window& window);

}  // namespace pressomat::fltk_view
