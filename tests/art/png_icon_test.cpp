// The PNG icons the build makes for Linux desktops show the program's own
// 32-pixel picture, each of its pixels as a whole square, transparent where
// it is.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "art/mouse_32.xpm.h"

namespace {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Image {
  int width = 0, height = 0;
  std::vector<Rgba> pixels;
};

Image readPng(const std::string& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return {};
  png.format = PNG_FORMAT_RGBA;
  Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  image.pixels.resize(static_cast<std::size_t>(png.width) * png.height);
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) return {};
  return image;
}

// The XPM array's pixel at (x, y): "c #RRGGBB" colours, or None.
Rgba xpmPixel(const char* const* xpm, int x, int y) {
  int width = 0, height = 0, colours = 0, perPixel = 0;
  std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel);
  const char key = xpm[1 + colours + y][x];
  for (int i = 1; i <= colours; ++i) {
    if (xpm[i][0] != key) continue;
    const std::string colour = xpm[i] + 4;  // after "k c "
    if (colour == "None") return {};
    const unsigned long rgb = std::stoul(colour.substr(1), nullptr, 16);
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), 255};
  }
  ADD_FAILURE() << "no colour for '" << key << "'";
  return {};
}

TEST(PngIcons, ShowTheProgramsPicturePixelForPixel) {
  for (const int size : {64, 128}) {
    SCOPED_TRACE(size);
    const std::string file = std::string(PRESSOMAT_ICON_DIR) + "/" + std::to_string(size) + "x" +
                             std::to_string(size) + "/pressomat.png";
    const Image icon = readPng(file);
    ASSERT_EQ(icon.width, size) << file;
    ASSERT_EQ(icon.height, size);
    const int factor = size / 32;
    int transparent = 0, mismatches = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const Rgba expected = xpmPixel(xpm_mouse_32, x / factor, y / factor);
        const Rgba actual = icon.pixels[static_cast<std::size_t>(y * size + x)];
        if (expected.a == 0) {
          ++transparent;
          if (actual.a != 0) ++mismatches;
        } else if (!(actual == expected)) {
          ++mismatches;
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(transparent, 0) << "the picture's background is transparent";
    EXPECT_LT(transparent, size * size) << "and the mouse is not";
  }
}

}  // namespace
