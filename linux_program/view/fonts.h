// The design's fonts on this system: "Tahoma" and "Arial" where they are
// installed, else the closest sans face, at the largest size up to the
// design's at the desktop's DPI that keeps every caption drawn in that font
// inside its box.
#pragma once

#include <FL/Enumerations.H>

#include <vector>

#include "main_window/caption_fit.h"
#include "main_window/layout.h"

namespace pressomat::fltk_view {

struct ChosenFont {
  Fl_Font face;
  Fl_Fontsize size;
};

// Needs the display open. Chooses once for every font of the layout, at
// `dpi`.
class FontBook {
 public:
  explicit FontBook(unsigned dpi);
  ChosenFont fontFor(const layout::Control& control) const;

 private:
  struct Entry {
    layout::Font design;
    ChosenFont chosen;
  };
  std::vector<Entry> entries_;
};

}  // namespace pressomat::fltk_view
