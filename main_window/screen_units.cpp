#include "main_window/screen_units.h"

#include <cstdint>

namespace pressomat {
namespace {

constexpr std::int64_t kTwipsPerInch = 1440;

// value * multiplier / divisor, rounded to the nearest, halves away from zero.
int mulDivRounded(std::int64_t value, std::int64_t multiplier, std::int64_t divisor) {
  const std::int64_t product = value * multiplier;
  const std::int64_t magnitude = (product < 0 ? -product : product) + divisor / 2;
  const std::int64_t quotient = magnitude / divisor;
  return static_cast<int>(product < 0 ? -quotient : quotient);
}

}  // namespace

int twipsToPixels(int twips, unsigned dpi) { return mulDivRounded(twips, dpi, kTwipsPerInch); }

double pixelsToTwips(int pixels, unsigned dpi) {
  return static_cast<double>(pixels) * static_cast<double>(kTwipsPerInch) /
         static_cast<double>(dpi);
}

int scaleFromDesign(int designPixels, unsigned dpi) {
  return mulDivRounded(designPixels, dpi, kDesignDpi);
}

PixelRect pixelRect(int left, int top, int width, int height, unsigned dpi) {
  const int x = twipsToPixels(left, dpi), y = twipsToPixels(top, dpi);
  return {x, y, twipsToPixels(left + width, dpi) - x, twipsToPixels(top + height, dpi) - y};
}

}  // namespace pressomat
