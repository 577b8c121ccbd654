// An RGB picture in memory and a small PNG writer, so tests and
// benchmarks can leave pictures without an image library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pressomat::e2e {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // row by row, 3 bytes a pixel
  struct Pixel {
    int r, g, b;
  };
  Pixel at(int x, int y) const;
};

// Writes a PNG (runs of equal bytes compressed), readable by any viewer;
// false when the file could not be written.
bool writePng(const RgbImage& image, const std::filesystem::path& file);

}  // namespace pressomat::e2e
