// Twips and pixels at a desktop's DPI. A twip is 1/1440 inch at any DPI, so
// the design's 15 twips to a pixel hold at 96 DPI only; both views scale the
// layout, its lines and its insets with these.
#pragma once

namespace pressomat {

// The DPI the design was drawn at: 15 twips to a pixel.
inline constexpr unsigned kDesignDpi = 96;

// Rounded to the nearest pixel, halves away from zero, as Windows' MulDiv
// rounds: places left of or above the client area stay symmetric.
int twipsToPixels(int twips, unsigned dpi);
double pixelsToTwips(int pixels, unsigned dpi);
// A length the design gives in pixels (a line's width, an inset), at `dpi`.
int scaleFromDesign(int designPixels, unsigned dpi);

// A box in pixels, from its top-left corner.
struct PixelRect {
  int left, top, width, height;
  int right() const { return left + width; }   // just past the last column
  int bottom() const { return top + height; }  // just past the last row
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where a box given in twips lies at `dpi`. Its edges are rounded, not its
// size, so boxes that meet in twips meet in pixels.
PixelRect pixelRect(int left, int top, int width, int height, unsigned dpi);

}  // namespace pressomat
