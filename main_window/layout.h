// The window's design: frame, every control's place, size, caption, font,
// colours and look, the drawing order and the focus order. Both views build
// the window from this one table. Places and sizes are in twips (15 to a
// pixel at 96 DPI; main_window/screen_units.h turns them into pixels at any
// DPI).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/form_types.h"
#include "main_window/maker.h"
#include "main_window/window_model.h"

namespace pressomat::layout {

inline constexpr std::string_view kDesignCaption = "PressoMat!";
inline constexpr int kClientWidth = 3825;   // 255 px
inline constexpr int kClientHeight = 3225;  // 215 px
// Where the client area lay inside the design frame (fixed single border).
inline constexpr int kFrameLeft = 45;       // 3 px
inline constexpr int kFrameTop = 330;       // 22 px
inline constexpr int kDesignOuterWidth = kClientWidth + 2 * kFrameLeft;
inline constexpr int kDesignOuterHeight = kClientHeight + kFrameTop + kFrameLeft;

enum class Kind { pushCheckBox, checkBox, optionButton, hScrollBar, label, picture, shape };
enum class Align { left, right };
enum class Picture { none, mouse, infoSign };
enum class SystemColour { none, buttonFace, buttonText, windowBackground, windowText };

// A colour: one of the system's, or a fixed 0x00BBGGRR value.
struct Colour {
  SystemColour system = SystemColour::none;
  std::uint32_t bgr = 0;
};
inline constexpr Colour sys(SystemColour c) { return {c, 0}; }
inline constexpr Colour fixed(std::uint32_t bgr) { return {SystemColour::none, bgr}; }

inline constexpr std::uint32_t kBlue = 0x00FF0000;
inline constexpr std::uint32_t kWhite = 0x00FFFFFF;
inline constexpr std::uint32_t kPaleYellow = 0x00C0FFFF;

constexpr std::uint8_t red(std::uint32_t bgr) { return bgr & 0xFF; }
constexpr std::uint8_t green(std::uint32_t bgr) { return (bgr >> 8) & 0xFF; }
constexpr std::uint8_t blue(std::uint32_t bgr) { return (bgr >> 16) & 0xFF; }

struct Font {
  std::string_view face = "Tahoma";
  double points = 8.25;
  bool bold = false;
  bool underline = false;
};

inline constexpr Font kNormalFont{};
inline constexpr Font kBoldFont{"Tahoma", 8.25, true, false};
inline constexpr Font kUnderlinedFont{"Tahoma", 8.25, false, true};
inline constexpr Font kTitleFont{"Tahoma", 14.25, false, false};
inline constexpr Font kHelpFont{"Arial", 6, true, false};

struct Control {
  std::string_view name;            // as the code names it, e.g. "chkButton(0)"
  Kind kind;
  std::optional<ControlId> model;   // the model control it mirrors, if any
  Index index;                      // element index within its array, else 0
  int left, top, width, height;     // twips, relative to the client area
  std::string_view caption;         // design caption; empty where none
  Font font;
  Colour fore;
  Colour back;
  bool transparent;                 // draws only its text over what lies below
  bool sunkenBorder;
  Align align;
  bool wordWrap;
  int tabPosition;                  // -1 for controls without one
  Picture picture;
};

inline constexpr std::string_view kHelpText =
    "Use Ctrl or Shift to temporarily disable the Auto-Clicker. "
    "Use Scroll-Lock to Start/Stop the program.";

using enum Kind;
using enum SystemColour;

// Drawing order: bottom-most first, so a view that creates the controls in
// this order gets the bands under the labels and pictures that lie on them.
inline constexpr std::array<Control, 20> kControls{{
    {"Shape2", shape, std::nullopt, 0, -30, 2850, 3885, 390, "", kNormalFont,
     sys(windowText), fixed(kPaleYellow), false, false, Align::left, false, -1, Picture::none},
    {"Shape1", shape, std::nullopt, 0, -45, -15, 3900, 765, "", kNormalFont,
     sys(windowText), sys(windowBackground), false, false, Align::left, false, -1, Picture::none},
    {"Image1", picture, std::nullopt, 0, 3090, 120, 480, 480, "", kNormalFont,
     sys(buttonText), sys(buttonFace), false, false, Align::left, false, -1, Picture::mouse},
    {"lblStat(0)", label, ControlId::lblStat, 0, 45, 1365, 1215, 255, "0", kNormalFont,
     fixed(kBlue), sys(buttonFace), false, true, Align::right, false, 3, Picture::none},
    {"lblStat(1)", label, ControlId::lblStat, 1, 1275, 1365, 1245, 255, "0", kNormalFont,
     fixed(kBlue), sys(buttonFace), false, true, Align::right, false, 4, Picture::none},
    {"lblStat(2)", label, ControlId::lblStat, 2, 2520, 1365, 1245, 255, "0", kNormalFont,
     fixed(kBlue), sys(buttonFace), false, true, Align::right, false, 5, Picture::none},
    {"Label1", label, std::nullopt, 0, 90, 45, 1845, 405, "Auto-Clicker", kTitleFont,
     sys(buttonText), sys(buttonFace), true, false, Align::left, false, 12, Picture::none},
    {"Label2", label, ControlId::Label2, 0, 90, 390, 2130, 210, kCreditLine, kUnderlinedFont,
     fixed(kBlue), sys(buttonFace), true, false, Align::left, false, 13, Picture::none},
    {"lblDelay", label, ControlId::lblDelay, 0, 2385, 1830, 1320, 225, "Delay: 1ms", kNormalFont,
     sys(buttonText), sys(buttonFace), false, false, Align::left, false, 10, Picture::none},
    {"Label3", label, std::nullopt, 0, 435, 2895, 3240, 315, kHelpText, kHelpFont,
     sys(buttonText), fixed(kPaleYellow), false, false, Align::left, true, 15, Picture::none},
    {"Image2", picture, std::nullopt, 0, 90, 2910, 240, 240, "", kNormalFont,
     sys(buttonText), sys(buttonFace), false, false, Align::left, false, -1, Picture::infoSign},
    {"chkButton(0)", pushCheckBox, ControlId::chkButton, 0, 45, 855, 1230, 495, "Left Click",
     kNormalFont, sys(buttonText), sys(buttonFace), false, false, Align::left, false, 0, Picture::none},
    {"chkButton(1)", pushCheckBox, ControlId::chkButton, 1, 1290, 855, 1230, 495, "Middle Click",
     kNormalFont, sys(buttonText), sys(buttonFace), false, false, Align::left, false, 1, Picture::none},
    {"chkButton(2)", pushCheckBox, ControlId::chkButton, 2, 2535, 855, 1230, 495, "Right Click",
     kNormalFont, sys(buttonText), sys(buttonFace), false, false, Align::left, false, 2, Picture::none},
    {"optSetting(0)", optionButton, ControlId::optSetting, 0, 60, 1980, 1440, 225, "Disable",
     kNormalFont, sys(buttonText), sys(buttonFace), false, false, Align::left, false, 7, Picture::none},
    {"optSetting(1)", optionButton, ControlId::optSetting, 1, 60, 2250, 2190, 225,
     "Click while button is down", kNormalFont, sys(buttonText), sys(buttonFace), false, false,
     Align::left, false, 8, Picture::none},
    {"optSetting(2)", optionButton, ControlId::optSetting, 2, 60, 2520, 2115, 225,
     "Auto-Click On/Off", kNormalFont, sys(buttonText), sys(buttonFace), false, false,
     Align::left, false, 9, Picture::none},
    {"chkStart", pushCheckBox, ControlId::chkStart, 0, 2370, 2325, 1425, 420, "Start >>",
     kBoldFont, sys(buttonText), fixed(kWhite), false, false, Align::left, false, 14, Picture::none},
    {"hsDelay", hScrollBar, ControlId::hsDelay, 0, 2370, 2055, 1425, 225, "", kNormalFont,
     sys(buttonText), sys(buttonFace), false, false, Align::left, false, 11, Picture::none},
    {"chkDblClick", checkBox, ControlId::chkDblClick, 0, 75, 1665, 2010, 195, "Double Click",
     kNormalFont, sys(buttonText), sys(buttonFace), false, false, Align::left, false, 6, Picture::none},
}};

// Labels hold tab positions but never take the focus; these kinds do.
constexpr bool takesFocus(Kind kind) {
  return kind == pushCheckBox || kind == checkBox || kind == optionButton || kind == hScrollBar;
}

// The entry of kControls that shows model control `id`, element `index`
// (0 outside the arrays).
constexpr std::optional<std::size_t> find(ControlId id, Index index) {
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    if (kControls[i].model == id && kControls[i].index == index) return i;
  }
  return std::nullopt;
}

namespace detail {
constexpr std::size_t focusableCount() {
  std::size_t count = 0;
  for (const Control& c : kControls) count += takesFocus(c.kind) ? 1 : 0;
  return count;
}
}  // namespace detail

// The Tab order: the controls that can take the focus, as entries of
// kControls, by tab position.
inline constexpr auto kTabOrder = [] {
  std::array<std::size_t, detail::focusableCount()> order{};
  std::size_t filled = 0;
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    if (!takesFocus(kControls[i].kind)) continue;
    // Insertion by tab position keeps the sort constexpr.
    std::size_t at = filled++;
    for (; at > 0 && kControls[order[at - 1]].tabPosition > kControls[i].tabPosition; --at) {
      order[at] = order[at - 1];
    }
    order[at] = i;
  }
  return order;
}();

}  // namespace pressomat::layout
