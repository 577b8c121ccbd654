#include "bench/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/canvas.h"

namespace pressomat::bench {
namespace {

constexpr Colour kWhite{255, 255, 255}, kBlack{0, 0, 0}, kGrey{200, 200, 200};
constexpr Colour kOurs{40, 90, 200}, kPeer{230, 130, 30}, kPromised{200, 30, 30};
constexpr int kWidth = 1000, kMargin = 40, kGap = 40, kTitleHeight = 50, kRowHeight = 170;
constexpr int kPanelWidth = (kWidth - 2 * kMargin - kGap) / 2, kPlotHeight = 110;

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
  int x(double v, int left) const {
    return left + static_cast<int>((v - low) / (high - low) * kPanelWidth);
  }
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

void panel(Canvas& canvas, int left, int top, const std::string& caption, Colour colour,
           const std::vector<double>& periods, const Axis& axis, double promised) {
  canvas.text(left, top, caption + "  (N=" + std::to_string(periods.size()) + ")", kBlack);
  const int base = top + 14 + kPlotHeight;
  std::vector<int> counts(static_cast<std::size_t>(axis.bins), 0);
  for (double v : periods) ++counts[static_cast<std::size_t>(axis.bin(v))];
  const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
  for (int b = 0; b < axis.bins; ++b) {
    const int x0 = axis.x(axis.low + b * axis.binWidth(), left);
    const int x1 = axis.x(axis.low + (b + 1) * axis.binWidth(), left);
    const int h = counts[static_cast<std::size_t>(b)] * kPlotHeight / most;
    canvas.fill(x0 + 1, base - h, std::max(1, x1 - x0 - 1), h, colour);
  }
  canvas.horizontalLine(left, base, kPanelWidth, kBlack);
  canvas.verticalLine(left, top + 14, kPlotHeight, kGrey);
  canvas.verticalLine(axis.x(promised, left), top + 14, kPlotHeight, kPromised);
  canvas.text(left, base + 5, format(axis.low), kBlack);
  const std::string high = format(axis.high) + " MS";
  canvas.text(left + kPanelWidth - Canvas::textWidth(high), base + 5, high, kBlack);
  const std::string mid = format(promised);
  canvas.text(axis.x(promised, left) - Canvas::textWidth(mid) / 2, base + 5, mid, kPromised);
}

}  // namespace

void plotDistributions(const std::string& title, const std::vector<DistributionRow>& rows,
                       const std::filesystem::path& file) {
  const int height = kTitleHeight + static_cast<int>(rows.size()) * kRowHeight + 10;
  Canvas canvas(kWidth, height, kWhite);
  canvas.text(kMargin, 12, title, kBlack, 2);
  canvas.text(kMargin, 34, "PERIOD BETWEEN PRESSES; RED: THE PROMISED PERIOD", kBlack);
  int top = kTitleHeight;
  for (const DistributionRow& row : rows) {
    const Axis axis = axisFor(row);
    panel(canvas, kMargin, top, row.ours, kOurs, row.oursPeriods, axis, row.promised);
    panel(canvas, kMargin + kPanelWidth + kGap, top, row.peer, kPeer, row.peerPeriods, axis,
          row.promised);
    top += kRowHeight;
  }
  e2e::writePng(canvas.image(), file);
}

}  // namespace pressomat::bench
