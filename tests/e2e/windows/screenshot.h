// The whole screen of an X display as RGB pixels, and writing it as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pressomat::e2e {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row from the top

  Rgb at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Empty when the display cannot be read.
Screenshot captureScreen(const std::string& display);
// As PNG, through the writer the other tests and benchmarks share.
bool writePng(const Screenshot& shot, const std::string& path);

}  // namespace pressomat::e2e
