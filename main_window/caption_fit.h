// How large each of the layout's fonts is drawn: at the design's size where
// every caption in that font lies within its box, else at the largest size
// below it where they all do. Where the design's faces are missing, the
// substitute is often wider, and a caption cut off at its box's edge reads
// wrong; a smaller one still reads. The captions of one font share one size
// so that they look alike. The views measure; this decides.
#pragma once

#include <functional>
#include <vector>

#include "main_window/layout.h"
#include "main_window/screen_units.h"

namespace pressomat::caption_fit {

struct Extent {
  int width = 0;
  int height = 0;
};

// The room the caption of `control` takes when its font is drawn at `size`
// pixels: the text with what the toolkit draws beside it (a tick box, a
// button's edges), wrapped at the width of `box`, the control's box, where
// the control wraps.
using Measure =
    std::function<Extent(const layout::Control& control, int size, const PixelRect& box)>;

// The font's size as designed, in pixels at `dpi` dots per inch.
int designSize(const layout::Font& font, unsigned dpi = kDesignDpi);
// Below this no caption reads any more (6 pixels at the design's DPI); a
// font that fits nowhere gets it.
int smallestSize(unsigned dpi = kDesignDpi);
// Fonts whose captions take the same room: underlining takes none.
bool sameMetrics(const layout::Font& a, const layout::Font& b);
// The layout's fonts, one for each set of metrics, in the order the
// controls first use them: the fonts a view fits.
std::vector<layout::Font> distinctFonts();
// The largest size at `dpi`, from the design's down to the smallest, at
// which every caption of the layout drawn in a font with `font`'s metrics
// lies within its box at that DPI.
int fittedSize(const layout::Font& font, unsigned dpi, const Measure& measure);

}  // namespace pressomat::caption_fit
