// Just enough raster drawing for the plot: rectangles, lines and text.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/png_writer.h"

namespace pressomat::bench {

struct Colour {
  std::uint8_t r, g, b;
};

class Canvas {
 public:
  Canvas(int width, int height, Colour background);

  void fill(int x, int y, int width, int height, Colour colour);
  void horizontalLine(int x, int y, int length, Colour colour) { fill(x, y, length, 1, colour); }
  void verticalLine(int x, int y, int length, Colour colour) { fill(x, y, 1, length, colour); }
  // Text with its top-left corner at (x, y), each font pixel `scale` wide.
  void text(int x, int y, const std::string& text, Colour colour, int scale = 1);
  static int textWidth(const std::string& text, int scale = 1);

  const e2e::RgbImage& image() const { return image_; }

 private:
  e2e::RgbImage image_;
};

}  // namespace pressomat::bench
