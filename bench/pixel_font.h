// A 5x7 pixel font for the plot's labels: capitals, digits and a few signs
// (small letters are drawn as capitals).
#pragma once

namespace pressomat::bench {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Whether pixel (x, y) of the glyph of `c` is set; unknown characters are blank.
bool glyphPixel(char c, int x, int y);

}  // namespace pressomat::bench
