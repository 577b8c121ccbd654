#include "linux_program/view/pictures.h"

#include <FL/Fl_Pixmap.H>

// Generated at configure time from main_window/art/*.xpm, each array renamed
// xpm_<file name> and made const.
#include "art/info_sign_16.xpm.h"
#include "art/mouse_16.xpm.h"
#include "art/mouse_32.xpm.h"
#include "art/mouse_48.xpm.h"
#include "art/mouse_on_white_32.xpm.h"

namespace pressomat::fltk_view {

std::unique_ptr<Fl_Image> picture(layout::Picture which, int width, int height) {
  static Fl_Pixmap mouse(xpm_mouse_on_white_32), infoSign(xpm_info_sign_16);
  // Fl_Pixmap copies by nearest neighbour: each source pixel becomes a block.
  Fl_Pixmap& art = which == layout::Picture::mouse ? mouse : infoSign;
  return std::unique_ptr<Fl_Image>(art.copy(width, height));
}

void setProgramIcons(Fl_Window& window) {
  // Fl_RGB_Image keeps the pixmap's transparent pixels as alpha.
  static Fl_Pixmap small(xpm_mouse_16), medium(xpm_mouse_32), large(xpm_mouse_48);
  static Fl_RGB_Image smallRgb(&small), mediumRgb(&medium), largeRgb(&large);
  const Fl_RGB_Image* icons[] = {&smallRgb, &mediumRgb, &largeRgb};
  window.icons(icons, 3);
}

}  // namespace pressomat::fltk_view
