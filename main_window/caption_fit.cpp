#include "main_window/caption_fit.h"

#include <cmath>
#include <vector>

namespace pressomat::caption_fit {
namespace {

bool fitsItsBox(const layout::Control& control, int size, unsigned dpi, const Measure& measure) {
  const PixelRect box = pixelRect(control.left, control.top, control.width, control.height, dpi);
  const Extent needed = measure(control, size, box);
  return needed.width <= box.width && needed.height <= box.height;
}

bool allFit(const layout::Font& font, int size, unsigned dpi, const Measure& measure) {
  for (const layout::Control& control : layout::kControls) {
    if (control.caption.empty() || !sameMetrics(control.font, font)) continue;
    if (!fitsItsBox(control, size, dpi, measure)) return false;
  }
  return true;
}

}  // namespace

int designSize(const layout::Font& font, unsigned dpi) {
  constexpr double kPointsPerInch = 72.0;
  return static_cast<int>(std::lround(font.points * dpi / kPointsPerInch));
}

int smallestSize(unsigned dpi) { return scaleFromDesign(6, dpi); }

bool sameMetrics(const layout::Font& a, const layout::Font& b) {
  return a.face == b.face && a.points == b.points && a.bold == b.bold;
}

std::vector<layout::Font> distinctFonts() {
  std::vector<layout::Font> fonts;
  for (const layout::Control& control : layout::kControls) {
    bool known = false;
    for (const layout::Font& font : fonts) known = known || sameMetrics(font, control.font);
    if (!known) fonts.push_back(control.font);
  }
  return fonts;
}

int fittedSize(const layout::Font& font, unsigned dpi, const Measure& measure) {
  const int smallest = smallestSize(dpi);
  int size = designSize(font, dpi);
  while (size > smallest && !allFit(font, size, dpi, measure)) --size;
  return size < smallest ? smallest : size;
}

}  // namespace pressomat::caption_fit
