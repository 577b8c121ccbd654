#include "bench/canvas.h"

#include <algorithm>

#include "bench/pixel_font.h"

namespace pressomat::bench {

Canvas::Canvas(int width, int height, Colour background) {
  image_.width = width;
  image_.height = height;
  image_.rgb.resize(static_cast<std::size_t>(width * height * 3));
  fill(0, 0, width, height, background);
}

void Canvas::fill(int x, int y, int width, int height, Colour colour) {
  const int x0 = std::max(x, 0), x1 = std::min(x + width, image_.width);
  const int y0 = std::max(y, 0), y1 = std::min(y + height, image_.height);
  for (int row = y0; row < y1; ++row) {
    for (int column = x0; column < x1; ++column) {
      const auto i = static_cast<std::size_t>((row * image_.width + column) * 3);
      image_.rgb[i] = colour.r;
      image_.rgb[i + 1] = colour.g;
      image_.rgb[i + 2] = colour.b;
    }
  }
}

int Canvas::textWidth(const std::string& text, int scale) {
  return static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale;
}

void Canvas::text(int x, int y, const std::string& text, Colour colour, int scale) {
  for (char c : text) {
    for (int gy = 0; gy < kGlyphHeight; ++gy) {
      for (int gx = 0; gx < kGlyphWidth; ++gx) {
        if (glyphPixel(c, gx, gy)) fill(x + gx * scale, y + gy * scale, scale, scale, colour);
      }
    }
    x += (kGlyphWidth + 1) * scale;
  }
}

}  // namespace pressomat::bench
