#include "tests/support/rgb_image.h"

#include <png.h>

namespace pressomat::e2e {

// libpng reads the pixels as packed R, G, B bytes.
static_assert(sizeof(Rgb) == 3);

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
