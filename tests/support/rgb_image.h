// A picture in memory, as tests take it off a screen, and saving it as PNG
// for whoever looks into a failed run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pressomat::e2e {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row from the top

  Rgb at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// The part of `image` in the rectangle, cut to the image's own bounds.
RgbImage crop(const RgbImage& image, int left, int top, int width, int height);

// Writes it as an 8-bit RGB PNG, making the folder first if needed; false
// when it could not.
bool writePng(const RgbImage& image, const std::filesystem::path& file);

}  // namespace pressomat::e2e
