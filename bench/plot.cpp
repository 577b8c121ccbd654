#include "bench/plot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace pressomat::bench {
namespace {

struct Colour {
  double r, g, b;
};

constexpr Colour kWhite{1, 1, 1}, kBlack{0, 0, 0}, kGrey{0.6, 0.6, 0.6};
constexpr Colour kOurs{0.16, 0.35, 0.78}, kPeer{0.9, 0.51, 0.12}, kPromised{0.78, 0.12, 0.12};
constexpr int kWidth = 1000, kMargin = 40, kGap = 40, kTitleHeight = 64, kRowHeight = 180;
constexpr int kPanelWidth = (kWidth - 2 * kMargin - kGap) / 2, kPlotHeight = 110;
constexpr double kCaptionSize = 13, kLabelSize = 11;

std::string format(double value) {
  char text[32];
  std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f" : "%.1f", value);
  return text;
}

double quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

// The axis both panels of a row share: the bulk of both series and the
// promised period, between whole milliseconds, in bins of a tenth of one
// where that fits.
struct Axis {
  double low, high;
  int bins;
  double binWidth() const { return (high - low) / bins; }
  int bin(double v) const {
    return std::clamp(static_cast<int>((v - low) / binWidth()), 0, bins - 1);
  }
  double x(double v, double left) const { return left + (v - low) / (high - low) * kPanelWidth; }
};

Axis axisFor(const DistributionRow& row) {
  double low = row.promised, high = row.promised;
  for (const auto* series : {&row.oursPeriods, &row.peerPeriods}) {
    if (series->empty()) continue;
    low = std::min(low, quantile(*series, 0.01));
    high = std::max(high, quantile(*series, 0.99));
  }
  low = std::floor(low) - 1;
  high = std::ceil(high) + 1;
  const int bins = static_cast<int>(std::min(80.0, (high - low) * 10));
  return {low, high, std::max(bins, 1)};
}

// Drawing on one cairo context: text in the system's sans font, lines on
// whole pixels so that one pixel wide stays sharp.
class Painter {
 public:
  explicit Painter(cairo_t* cr) : cr_(cr) {}

  void colour(Colour c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }
  void font(double size, bool bold = false) {
    cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
  }
  double textWidth(const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    return extents.x_advance;
  }
  // Text whose baseline starts at (x, y).
  void text(double x, double y, const std::string& text) {
    cairo_move_to(cr_, x, y);
    cairo_show_text(cr_, text.c_str());
  }
  void rectangle(double x, double y, double width, double height) {
    cairo_rectangle(cr_, x, y, width, height);
    cairo_fill(cr_);
  }
  void line(double x0, double y0, double x1, double y1, double width = 1) {
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, std::floor(x0) + 0.5, std::floor(y0) + 0.5);
    cairo_line_to(cr_, std::floor(x1) + 0.5, std::floor(y1) + 0.5);
    cairo_stroke(cr_);
  }

 private:
  cairo_t* cr_;
};

void panel(Painter& p, double left, double top, const std::string& caption, Colour colour,
           const std::vector<double>& periods, const Axis& axis, double promised) {
  p.colour(kBlack);
  p.font(kCaptionSize, true);
  p.text(left, top + kCaptionSize, caption);
  const double captionEnd = left + p.textWidth(caption);
  p.font(kCaptionSize);
  p.text(captionEnd, top + kCaptionSize, "   N = " + std::to_string(periods.size()));

  const double plotTop = top + 22, base = plotTop + kPlotHeight;
  std::vector<int> counts(static_cast<std::size_t>(axis.bins), 0);
  for (double v : periods) ++counts[static_cast<std::size_t>(axis.bin(v))];
  const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
  p.colour(colour);
  for (int b = 0; b < axis.bins; ++b) {
    const double x0 = axis.x(axis.low + b * axis.binWidth(), left);
    const double x1 = axis.x(axis.low + (b + 1) * axis.binWidth(), left);
    const double h = counts[static_cast<std::size_t>(b)] * double(kPlotHeight) / most;
    p.rectangle(x0 + 0.5, base - h, std::max(1.0, x1 - x0 - 1), h);
  }
  p.colour(kGrey);
  p.line(left, plotTop, left, base);
  p.colour(kBlack);
  p.line(left, base, left + kPanelWidth, base);
  const double promisedX = axis.x(promised, left);
  p.colour(kPromised);
  p.line(promisedX, plotTop, promisedX, base, 1.5);

  p.font(kLabelSize);
  const double labels = base + 4 + kLabelSize;
  p.colour(kBlack);
  p.text(left, labels, format(axis.low));
  const std::string high = format(axis.high) + " ms";
  p.text(left + kPanelWidth - p.textWidth(high), labels, high);
  p.colour(kPromised);
  const std::string middle = format(promised);
  p.text(promisedX - p.textWidth(middle) / 2, labels, middle);
}

}  // namespace

void plotDistributions(const std::string& title, const std::vector<DistributionRow>& rows,
                       const std::filesystem::path& file) {
  const int height = kTitleHeight + static_cast<int>(rows.size()) * kRowHeight + 10;
  const std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, height), cairo_surface_destroy);
  const std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(surface.get()),
                                                        cairo_destroy);
  Painter p(cr.get());
  p.colour(kWhite);
  cairo_paint(cr.get());

  p.colour(kBlack);
  p.font(20, true);
  p.text(kMargin, 30, title);
  p.font(kCaptionSize);
  p.text(kMargin, 52, "Period between successive presses; red: the promised period");
  double top = kTitleHeight;
  for (const DistributionRow& row : rows) {
    const Axis axis = axisFor(row);
    panel(p, kMargin, top, row.ours, kOurs, row.oursPeriods, axis, row.promised);
    panel(p, kMargin + kPanelWidth + kGap, top, row.peer, kPeer, row.peerPeriods, axis,
          row.promised);
    top += kRowHeight;
  }
  if (cairo_surface_write_to_png(surface.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace pressomat::bench
