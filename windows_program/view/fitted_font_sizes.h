// The size each of the layout's fonts is drawn at on this system: the
// shared fitting rule over what GDI measures of each caption in its
// control, so that a substitute for a missing face never cuts a caption.
#pragma once

#include <windows.h>

#include <vector>

#include "main_window/layout.h"

namespace pressomat::win32 {

// The layout's font `font` with its em `size` pixels high.
HFONT createLayoutFont(const layout::Font& font, int size);

class FittedFontSizes {
 public:
  // Measures every caption at `dpi`.
  explicit FittedFontSizes(unsigned dpi);
  // The pixel size of `font`; its design size at that DPI if it is not one
  // of the layout's.
  int sizeOf(const layout::Font& font) const;

 private:
  struct Fitted {
    layout::Font font;
    int size;
  };
  unsigned dpi_;
  std::vector<Fitted> sizes_;
};

}  // namespace pressomat::win32
