// The size each font is drawn at: the design's where its captions fit their
// boxes, else the largest below it where all of them do, on a made-up
// measure whose captions grow with the size.
#include "main_window/caption_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace pressomat {
namespace {

using caption_fit::Extent;

// Every caption is narrow and one line high, except those given a width or
// height per pixel of size of their own. It notes what it was asked.
struct FakeMeasure {
  std::map<std::string_view, int> widthPerSize;
  std::map<std::string_view, int> heightPerSize;
  std::vector<std::string_view> asked;
  std::vector<int> sizes;
  std::map<std::string_view, PixelRect> boxes;

  caption_fit::Measure measure() {
    return [this](const layout::Control& control, int size, const PixelRect& box) {
      asked.push_back(control.name);
      sizes.push_back(size);
      boxes[control.name] = box;
      const auto wide = widthPerSize.find(control.name);
      const auto tall = heightPerSize.find(control.name);
      return Extent{wide != widthPerSize.end() ? wide->second * size : 2 * size,
                    tall != heightPerSize.end() ? tall->second * size : size};
    };
  }
};

constexpr layout::Font kFonts[] = {layout::kNormalFont, layout::kBoldFont, layout::kUnderlinedFont,
                                   layout::kTitleFont, layout::kHelpFont};

TEST(CaptionFit, DesignAndSmallestSizesAtNinetySixAndOtherDotsPerInch) {
  EXPECT_EQ(caption_fit::designSize(layout::kNormalFont), 11);
  EXPECT_EQ(caption_fit::designSize(layout::kTitleFont), 19);
  EXPECT_EQ(caption_fit::designSize(layout::kHelpFont), 8);
  EXPECT_EQ(caption_fit::designSize(layout::kNormalFont, 144), 17);
  EXPECT_EQ(caption_fit::smallestSize(), 6);
  EXPECT_EQ(caption_fit::smallestSize(144), 9);
}

TEST(CaptionFit, EveryFontKeepsItsDesignSizeWhereItsCaptionsFit) {
  FakeMeasure fake;
  for (const layout::Font& font : kFonts) {
    SCOPED_TRACE(std::string(font.face) + " " + std::to_string(font.points));
    EXPECT_EQ(caption_fit::fittedSize(font, 96, fake.measure()), caption_fit::designSize(font));
    EXPECT_EQ(caption_fit::fittedSize(font, 144, fake.measure()),
              caption_fit::designSize(font, 144));
  }
}

TEST(CaptionFit, ACaptionTooLargeStepsItsFontDownToTheLargestSizeThatFitsAndNoOtherFont) {
  struct Case {
    const char* what;
    std::string_view control;
    int widthPerSize, heightPerSize;
    layout::Font font;
    unsigned dpi;
    int expected;
  };
  const Case cases[] = {
      // 146 px wide: 14 px a size unit fits at 10, not at 11.
      {"a wide option", "optSetting(1)", 14, 1, layout::kNormalFont, 96, 10},
      {"the credit line shares the plain font's metrics", "optSetting(1)", 14, 1,
       layout::kUnderlinedFont, 96, 10},
      // 219 px wide at 144 DPI: fits at 15, not at 16.
      {"a wide option at 144 DPI", "optSetting(1)", 14, 1, layout::kNormalFont, 144, 15},
      // 21 px tall: three lines of a size each fit at 7, not at 8.
      {"wrapped help text too tall", "Label3", 2, 3, layout::kHelpFont, 96, 7},
      // 95 px wide: 10 px a size unit fits at 9.
      {"a bold button", "chkStart", 10, 1, layout::kBoldFont, 96, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMeasure fake;
    fake.widthPerSize[c.control] = c.widthPerSize;
    fake.heightPerSize[c.control] = c.heightPerSize;
    EXPECT_EQ(caption_fit::fittedSize(c.font, c.dpi, fake.measure()), c.expected);
    for (const layout::Font& other : kFonts) {
      if (caption_fit::sameMetrics(other, c.font)) continue;
      EXPECT_EQ(caption_fit::fittedSize(other, c.dpi, fake.measure()),
                caption_fit::designSize(other, c.dpi))
          << "a font without that caption: " << other.face << " " << other.points;
    }
  }
}

TEST(CaptionFit, AFontThatFitsNowhereGetsTheSmallestSizeAndIsNeverMeasuredBelowIt) {
  for (const unsigned dpi : {96u, 144u}) {
    SCOPED_TRACE(dpi);
    FakeMeasure fake;
    fake.widthPerSize["chkButton(1)"] = 1000;
    EXPECT_EQ(caption_fit::fittedSize(layout::kNormalFont, dpi, fake.measure()),
              caption_fit::smallestSize(dpi));
    for (const int size : fake.sizes) EXPECT_GE(size, caption_fit::smallestSize(dpi));
  }
}

TEST(CaptionFit, MeasuresOnlyTheCaptionsOfTheFontItFits) {
  FakeMeasure fake;
  caption_fit::fittedSize(layout::kBoldFont, 96, fake.measure());
  EXPECT_EQ(fake.asked, (std::vector<std::string_view>{"chkStart"}));
  fake.asked.clear();
  caption_fit::fittedSize(layout::kUnderlinedFont, 96, fake.measure());
  for (const std::string_view name : {"Label2", "chkButton(0)", "optSetting(1)", "lblDelay"}) {
    EXPECT_NE(std::find(fake.asked.begin(), fake.asked.end(), name), fake.asked.end()) << name;
  }
  for (const std::string_view name : {"Shape1", "Image1", "hsDelay", "chkStart", "Label3"}) {
    EXPECT_EQ(std::find(fake.asked.begin(), fake.asked.end(), name), fake.asked.end()) << name;
  }
}

TEST(CaptionFit, GivesTheMeasureEachControlsBoxAtTheDpi) {
  for (const unsigned dpi : {96u, 120u, 144u}) {
    SCOPED_TRACE(dpi);
    FakeMeasure fake;
    caption_fit::fittedSize(layout::kHelpFont, dpi, fake.measure());
    const auto help = std::find_if(layout::kControls.begin(), layout::kControls.end(),
                                   [](const layout::Control& c) { return c.name == "Label3"; });
    ASSERT_NE(help, layout::kControls.end());
    EXPECT_EQ(fake.boxes.at("Label3"),
              pixelRect(help->left, help->top, help->width, help->height, dpi));
  }
}

TEST(CaptionFit, DistinctFontsHoldEachControlsMetricsOnceAndUnderliningAddsNone) {
  const std::vector<layout::Font> fonts = caption_fit::distinctFonts();
  for (const layout::Control& control : layout::kControls) {
    SCOPED_TRACE(std::string(control.caption));
    int matching = 0;
    for (const layout::Font& font : fonts) matching += caption_fit::sameMetrics(font, control.font);
    EXPECT_EQ(matching, 1);
  }
  int underlined = 0;
  for (const layout::Font& font : fonts)
    underlined += caption_fit::sameMetrics(font, layout::kUnderlinedFont);
  EXPECT_EQ(underlined, 1);
  EXPECT_FALSE(caption_fit::sameMetrics(layout::kNormalFont, layout::kBoldFont));
}

}  // namespace
}  // namespace pressomat
