// The program's XPM pictures as the tests compare them with what the build
// made of them: one RGBA value per pixel, transparent where the XPM says None.
#pragma once

#include <cstdint>
#include <vector>

namespace pressomat::e2e {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;  // row by row from the top

  Rgba at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Reads the picture of an XPM array in the form main_window/art keeps them:
// one character per pixel, colours as "c #RRGGBB" or "c None". Throws
// std::runtime_error on anything else.
RgbaImage xpmPicture(const char* const* xpm);

}  // namespace pressomat::e2e
