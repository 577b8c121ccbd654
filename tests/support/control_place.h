// Where a control of the window's design lies, in client pixels at a DPI
// (96 unless told), read off the layout table both views build the window
// from and scaled as they scale it: what the end-to-end tests click and
// look at.
#pragma once

#include <string_view>

namespace pressomat::test_support {

struct PixelRect {
  int left, top, width, height;
  int right() const { return left + width; }    // just past the last column
  int bottom() const { return top + height; }   // just past the last row
  int centreX() const { return left + width / 2; }
  int centreY() const { return top + height / 2; }
};

// The control the layout names `name` ("chkStart", "lblStat(0)"). Throws
// std::out_of_range for a name the layout does not hold.
PixelRect controlPlace(std::string_view name, unsigned dpi = 96);

}  // namespace pressomat::test_support
