#include "tests/support/rgb_image.h"

#include <png.h>

#include <algorithm>

namespace pressomat::e2e {

// libpng reads the pixels as packed R, G, B bytes.
static_assert(sizeof(Rgb) == 3);

RgbImage crop(const RgbImage& image, int left, int top, int width, int height) {
  const int x0 = std::clamp(left, 0, image.width), y0 = std::clamp(top, 0, image.height);
  const int x1 = std::clamp(left + width, x0, image.width);
  const int y1 = std::clamp(top + height, y0, image.height);
  RgbImage part{x1 - x0, y1 - y0, {}};
  part.pixels.reserve(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) part.pixels.push_back(image.at(x, y));
  }
  return part;
}

bool writePng(const RgbImage& image, const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  const bool written =
      png_image_write_to_file(&png, file.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return written;
}

}  // namespace pressomat::e2e
