// Twips and pixels at a DPI: the whole client area and the places of the
// layout at the design's DPI and at the scales desktops offer, rounded the
// way both views place a control.
#include "main_window/screen_units.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "main_window/layout.h"

namespace pressomat {

void PrintTo(const PixelRect& r, std::ostream* out) {
  *out << r.width << "x" << r.height << " at " << r.left << "," << r.top;
}

namespace {

TEST(ScreenUnits, TwipsBecomePixelsRoundedToTheNearestHalvesAwayFromZero) {
  const struct Case {
    int twips;
    unsigned dpi;
    int pixels;
  } cases[] = {
      {layout::kClientWidth, 96, 255},
      {layout::kClientHeight, 96, 215},
      {layout::kClientWidth, 192, 510},
      {layout::kClientHeight, 192, 430},
      {layout::kClientWidth, 144, 383},   // 382.5
      {layout::kClientHeight, 120, 269},  // 268.75
      {-45, 96, -3},                      // Shape1 overhangs left of the client area
      {-15, 144, -2},                     // -1.5: away from zero, like +15 gives 2
      {15, 144, 2},
      {7, 96, 0},  // 0.47
      {8, 96, 1},  // 0.53
      {0, 192, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.twips) + " twips at " + std::to_string(c.dpi) + " DPI");
    EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.pixels);
  }
}

TEST(ScreenUnits, EveryPlaceOfTheLayoutIsAWholePixelAtTheDesignDpiAndDoublesAt192) {
  for (const layout::Control& c : layout::kControls) {
    SCOPED_TRACE(std::string(c.name));
    for (const int twips : {c.left, c.top, c.width, c.height}) {
      EXPECT_EQ(twipsToPixels(twips, kDesignDpi) * 15, twips);
      EXPECT_EQ(twipsToPixels(twips, 192), 2 * twipsToPixels(twips, kDesignDpi));
    }
  }
}

TEST(ScreenUnits, PixelsBecomeTwipsExactlyAtAnyDpi) {
  EXPECT_DOUBLE_EQ(pixelsToTwips(1024, 96), 15360.0);
  EXPECT_DOUBLE_EQ(pixelsToTwips(1024, 192), 7680.0);
  EXPECT_DOUBLE_EQ(pixelsToTwips(3, 144), 30.0);
  EXPECT_DOUBLE_EQ(pixelsToTwips(1, 120), 12.0);
}

TEST(ScreenUnits, DesignPixelsScaleWithTheDpi) {
  EXPECT_EQ(scaleFromDesign(1, 96), 1);
  EXPECT_EQ(scaleFromDesign(1, 144), 2);  // 1.5
  EXPECT_EQ(scaleFromDesign(2, 192), 4);
  EXPECT_EQ(scaleFromDesign(2, 120), 3);  // 2.5
  EXPECT_EQ(scaleFromDesign(-1, 144), -2);
}

TEST(ScreenUnits, ABoxRoundsItsEdgesSoNeighboursStillMeet) {
  // The second counter's box ends where the third's begins. At 144 DPI its
  // left edge (127.5) and its width (124.5) both round up: a rounded width
  // would push its end one pixel into its neighbour.
  const PixelRect second = pixelRect(1275, 1365, 1245, 255, 144);
  const PixelRect third = pixelRect(2520, 1365, 1245, 255, 144);
  EXPECT_EQ(second, (PixelRect{128, 137, 124, 25}));  // 136.5 .. 162
  EXPECT_EQ(second.right(), third.left);
  EXPECT_EQ(pixelRect(-45, -15, 3900, 765, 96), (PixelRect{-3, -1, 260, 51}));
}

}  // namespace
}  // namespace pressomat
