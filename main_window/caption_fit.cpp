#include "main_window/caption_fit.h"

#include <cmath>

namespace pressomat::caption_fit {
namespace {

bool fitsItsBox(const layout::Control& control, int size, const Measure& measure, const Box& box) {
  const Extent needed = measure(control, size);
  const Extent room = box(control);
  return needed.width <= room.width && needed.height <= room.height;
}

bool allFit(const layout::Font& font, int size, const Measure& measure, const Box& box) {
  for (const layout::Control& control : layout::kControls) {
    if (control.caption.empty() || !sameMetrics(control.font, font)) continue;
    if (!fitsItsBox(control, size, measure, box)) return false;
  }
  return true;
}

}  // namespace

int designSize(const layout::Font& font, unsigned dpi) {
  constexpr double kPointsPerInch = 72.0;
  return static_cast<int>(std::lround(font.points * dpi / kPointsPerInch));
}

bool sameMetrics(const layout::Font& a, const layout::Font& b) {
  return a.face == b.face && a.points == b.points && a.bold == b.bold;
}

int fittedSize(const layout::Font& font, int largest, const Measure& measure, const Box& box) {
  int size = largest;
  while (size > kSmallestSize && !allFit(font, size, measure, box)) --size;
  return size < kSmallestSize ? kSmallestSize : size;
}

}  // namespace pressomat::caption_fit
