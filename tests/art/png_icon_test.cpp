// The PNG icons the build makes for Linux desktops: the design's own
// pictures at the sizes it has them, pixel for pixel; at every larger size
// the same mouse drawn for that size, not the 32-pixel picture enlarged.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/mouse_16.xpm.h"
#include "art/mouse_32.xpm.h"
#include "art/mouse_48.xpm.h"
#include "tests/support/xpm_picture.h"

namespace {

using pressomat::e2e::Rgba;
using pressomat::e2e::RgbaImage;
using pressomat::e2e::xpmPicture;

std::string iconFile(int size) {
  return std::string(PRESSOMAT_ICON_DIR) + "/" + std::to_string(size) + "x" +
         std::to_string(size) + "/pressomat.png";
}

RgbaImage readPng(const std::string& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return {};
  png.format = PNG_FORMAT_RGBA;
  RgbaImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  image.pixels.resize(static_cast<std::size_t>(png.width) * png.height);
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) return {};
  return image;
}

bool opaque(const Rgba& pixel) { return pixel.a >= 128; }

// The mean of each factor × factor block, colours weighted by their alpha:
// the picture as it looks shrunk to 1/factor of its size.
struct Averaged {
  double r = 0, g = 0, b = 0, a = 0;
};
std::vector<Averaged> shrink(const RgbaImage& image, int factor) {
  const int size = image.width / factor;
  std::vector<Averaged> blocks(static_cast<std::size_t>(size * size));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgba p = image.at(x, y);
      Averaged& block = blocks[static_cast<std::size_t>((y / factor) * size + x / factor)];
      block.r += p.r * p.a;
      block.g += p.g * p.a;
      block.b += p.b * p.a;
      block.a += p.a;
    }
  }
  for (Averaged& block : blocks) {
    if (block.a > 0) {
      block.r /= block.a;
      block.g /= block.a;
      block.b /= block.a;
    }
    block.a /= factor * factor * 255.0;  // 0 to 1
  }
  return blocks;
}

const std::vector<int> kSizes = {16, 24, 32, 48, 64, 128, 256};
const std::vector<int> kDrawnSizes = {64, 128, 256};

TEST(HicolorIcons, EachSizeIsAPngOfThatSizeWithATransparentBackground) {
  for (const int size : kSizes) {
    SCOPED_TRACE(size);
    const RgbaImage icon = readPng(iconFile(size));
    ASSERT_EQ(icon.width, size) << iconFile(size);
    ASSERT_EQ(icon.height, size);
    int transparent = 0;
    for (const Rgba& pixel : icon.pixels) transparent += pixel.a == 0;
    EXPECT_GT(transparent, size * size / 4) << "the background is transparent";
    EXPECT_LT(transparent, size * size * 3 / 4) << "and the mouse is not";
  }
}

TEST(HicolorIcons, AtTheDesignsSizesAreItsPicturesPixelForPixel) {
  const struct {
    int size;
    const char* const* xpm;
  } pictures[] = {{16, xpm_mouse_16}, {32, xpm_mouse_32}, {48, xpm_mouse_48}};
  for (const auto& [size, xpm] : pictures) {
    SCOPED_TRACE(size);
    const RgbaImage design = xpmPicture(xpm);
    const RgbaImage icon = readPng(iconFile(size));
    ASSERT_EQ(icon.width, design.width);
    ASSERT_EQ(icon.height, design.height);
    int mismatches = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const Rgba expected = design.at(x, y), actual = icon.at(x, y);
        // A transparent pixel's colour does not matter.
        if (expected.a == 0 ? actual.a != 0 : !(actual == expected)) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

// An enlargement pixel for pixel is made of whole blocks of one colour; a
// drawing for the size has smooth edges and shading inside the blocks.
TEST(HicolorIcons, LargerSizesAreDrawnForTheirSizeNotEnlarged) {
  for (const int size : kDrawnSizes) {
    SCOPED_TRACE(size);
    const RgbaImage icon = readPng(iconFile(size));
    ASSERT_EQ(icon.width, size);
    const int factor = size / 32;
    int blocksWithMouse = 0, blocksOfOneColour = 0;
    for (int by = 0; by < 32; ++by) {
      for (int bx = 0; bx < 32; ++bx) {
        const Rgba first = icon.at(bx * factor, by * factor);
        bool anyOpaque = false, oneColour = true;
        for (int y = by * factor; y < (by + 1) * factor; ++y) {
          for (int x = bx * factor; x < (bx + 1) * factor; ++x) {
            anyOpaque = anyOpaque || icon.at(x, y).a != 0;
            oneColour = oneColour && icon.at(x, y) == first;
          }
        }
        blocksWithMouse += anyOpaque;
        blocksOfOneColour += anyOpaque && oneColour;
      }
    }
    ASSERT_GT(blocksWithMouse, 0);
    EXPECT_LT(blocksOfOneColour, blocksWithMouse / 2)
        << blocksOfOneColour << " of the " << blocksWithMouse
        << " blocks that show the mouse are of one colour";
  }
}

// Shrunk to 32 pixels, each larger size shows the design's 32-pixel
// picture: the same outline, a white body and the blue wheel in its place.
TEST(HicolorIcons, LargerSizesShowTheMouseOfThe32PixelPicture) {
  const RgbaImage design = xpmPicture(xpm_mouse_32);
  const auto isBlue = [](double r, double g, double b) { return b > r + 60 && b > g + 30; };
  for (const int size : kDrawnSizes) {
    SCOPED_TRACE(size);
    const RgbaImage icon = readPng(iconFile(size));
    ASSERT_EQ(icon.width, size);
    const std::vector<Averaged> shrunk = shrink(icon, size / 32);
    int outlineMismatches = 0, designsWheel = 0, wheelShown = 0, bothOpaque = 0;
    double colourDistance = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const Rgba want = design.at(x, y);
        const Averaged& got = shrunk[static_cast<std::size_t>(y * 32 + x)];
        if (opaque(want) != (got.a >= 0.5)) ++outlineMismatches;
        if (!opaque(want) || got.a < 0.5) continue;
        ++bothOpaque;
        colourDistance += std::abs(got.r - want.r) + std::abs(got.g - want.g) +
                          std::abs(got.b - want.b);
        if (isBlue(want.r, want.g, want.b)) {
          ++designsWheel;
          wheelShown += isBlue(got.r, got.g, got.b);
        }
      }
    }
    EXPECT_LE(outlineMismatches, 40) << "pixels inside one outline and outside the other";
    ASSERT_GT(bothOpaque, 0);
    EXPECT_LT(colourDistance / bothOpaque / 3, 40) << "mean difference of a colour channel";
    ASSERT_GT(designsWheel, 0);
    EXPECT_GE(wheelShown, designsWheel * 3 / 4) << "of the wheel's pixels, blue";
  }
}

}  // namespace
