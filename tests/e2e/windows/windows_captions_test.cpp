// Every caption of the Windows program's window whole in its box, with
// Wine's own fonts (Tahoma) and with only the system's stand-ins for the
// design's faces: the ink of each caption, as the screen shows it, keeps
// clear of the edges where its box would cut it off.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "main_window/layout.h"
#include "tests/e2e/windows/wine_session.h"
#include "tests/support/screen_capture.h"

namespace pressomat::e2e {

// How googletest names a scenario's fonts.
void PrintTo(WineFonts fonts, std::ostream* out) {
  *out << (fonts == WineFonts::installed ? "Wine fonts installed" : "Wine fonts missing");
}

namespace {

using layout::Kind;

struct Area {
  int left, top, width, height;  // screen pixels
};

// Where a caption's ink lies within its area, last row and column included.
struct Ink {
  int left = 0, top = 0, right = -1, bottom = -1;
  int count = 0;
};

int distance(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

bool inside(const Area& area, int x, int y) {
  return x >= area.left && x < area.left + area.width && y >= area.top &&
         y < area.top + area.height;
}

// Ink is whatever differs clearly from the area's most common colour, in
// no other control's box: the title's box reaches over the credit line's.
Ink inkIn(const RgbImage& shot, const Area& area, const std::vector<Area>& others) {
  std::map<std::uint32_t, int> colours;
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      const Rgb c = shot.at(area.left + x, area.top + y);
      ++colours[(std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b];
    }
  std::uint32_t mostCommon = 0;
  int most = 0;
  for (const auto& [colour, n] : colours)
    if (n > most) most = n, mostCommon = colour;
  const Rgb background{static_cast<std::uint8_t>(mostCommon >> 16),
                       static_cast<std::uint8_t>(mostCommon >> 8),
                       static_cast<std::uint8_t>(mostCommon)};
  Ink ink{area.width, area.height, -1, -1, 0};
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      if (distance(shot.at(area.left + x, area.top + y), background) < 150) continue;
      const auto covers = [&](const Area& other) {
        return inside(other, area.left + x, area.top + y);
      };
      if (std::any_of(others.begin(), others.end(), covers)) continue;
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
             std::max(ink.bottom, y), ink.count + 1};
    }
  return ink;
}

// The part of a control where Windows draws its caption: inside a push
// button's edges and focus frame, right of a box's or option's mark,
// inside a sunken border.
Area captionArea(const ProbedControl& control, const layout::Control& design) {
  Area area{control.left, control.top, control.right - control.left, control.bottom - control.top};
  auto shrink = [&area](int left, int top, int right, int bottom) {
    area = {area.left + left, area.top + top, area.width - left - right,
            area.height - top - bottom};
  };
  if (design.kind == Kind::pushCheckBox) shrink(5, 5, 5, 5);
  if (design.kind == Kind::checkBox || design.kind == Kind::optionButton) shrink(14, 0, 0, 0);
  if (design.sunkenBorder) shrink(2, 2, 2, 2);
  return area;
}

// The design's control that shows `text` at the first start.
const layout::Control* designOf(const std::string& text) {
  for (const layout::Control& control : layout::kControls)
    if (!control.caption.empty() && control.caption == text) return &control;
  return nullptr;
}

std::string describe(const Ink& ink, const Area& area) {
  std::ostringstream text;
  text << "ink " << ink.count << " px from (" << ink.left << "," << ink.top << ") to (" << ink.right
       << "," << ink.bottom << ") in " << area.width << "x" << area.height;
  return text.str();
}

// A box cuts a caption where the caption runs: a line at its end (the
// left for right-aligned text, both sides for centred text), wrapped text
// and a label's single line at the bottom, centred text at the top too. A
// whole caption leaves a clear column or row before that edge.
void expectWhole(const Ink& ink, const Area& area, const layout::Control& design) {
  const std::string where = describe(ink, area);
  EXPECT_GT(ink.count, 10) << "no caption to see: " << where;
  const bool centred = design.kind == Kind::pushCheckBox;
  const bool vertCentred = design.kind != Kind::label;
  if (design.align == layout::Align::right || centred) {
    EXPECT_GE(ink.left, 1) << "cut at the left: " << where;
  }
  if (design.align == layout::Align::left || centred) {
    EXPECT_LE(ink.right, area.width - 2) << "cut at the right: " << where;
  }
  EXPECT_LE(ink.bottom, area.height - 2) << "cut at the bottom: " << where;
  if (vertCentred) {
    EXPECT_GE(ink.top, 1) << "cut at the top: " << where;
  }
}

class CaptionsAreWhole : public ::testing::TestWithParam<WineFonts> {};

TEST_P(CaptionsAreWhole, InTheirBoxes) {
  const bool wineFonts = GetParam() == WineFonts::installed;
  WineSession session(GetParam());
  session.startProgram();
  const ProbedWindow window = session.waitForWindow(isOpenInItsPlace);
  ASSERT_TRUE(window.visible) << "the window did not open";
  std::this_thread::sleep_for(500ms);  // let every control finish painting
  const RgbImage shot = captureScreen(session.display());
  ASSERT_FALSE(shot.pixels.empty());
  writePng(shot, std::string(PRESSOMAT_ARTIFACT_DIR) + "/windows_captions_" +
                     (wineFonts ? "wine_fonts" : "substitutes") + ".png");

  int checked = 0;
  for (const ProbedControl& control : window.controls) {
    const layout::Control* design = designOf(control.text);
    if (design == nullptr) continue;
    SCOPED_TRACE(std::string(design->name) + " \"" + control.text + "\"");
    std::vector<Area> others;
    for (const ProbedControl& other : window.controls)
      if (&other != &control)
        others.push_back(
            {other.left, other.top, other.right - other.left, other.bottom - other.top});
    const Area area = captionArea(control, *design);
    expectWhole(inkIn(shot, area, others), area, *design);
    ++checked;
  }
  // The three buttons, Start, Double Click, the three options, the three
  // counters, the title, the credit line, the delay and the help text.
  EXPECT_EQ(checked, 15);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWinesFonts, CaptionsAreWhole,
                         ::testing::Values(WineFonts::installed, WineFonts::missing),
                         [](const ::testing::TestParamInfo<WineFonts>& param) {
                           return param.param == WineFonts::installed
                                      ? std::string("WineFonts")
                                      : std::string("SubstituteFonts");
                         });

}  // namespace
}  // namespace pressomat::e2e
