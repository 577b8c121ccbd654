#include "bench/stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pressomat::bench {

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

Summary summarize(std::vector<double> values) {
  Summary s;
  s.count = values.size();
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  const double n = static_cast<double>(values.size());
  s.mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
  s.median = median(values);
  const auto rank = static_cast<std::size_t>(std::ceil(0.95 * n));
  s.p95 = values[std::max<std::size_t>(rank, 1) - 1];
  double squares = 0;
  for (double v : values) squares += (v - s.mean) * (v - s.mean);
  s.stddev = values.size() > 1 ? std::sqrt(squares / (n - 1)) : 0;
  s.worst = values.back();
  return s;
}

Closeness& Closeness::operator+=(const Closeness& more) {
  within += more.within;
  of += more.of;
  return *this;
}

double Closeness::percent() const {
  return of == 0 ? std::nan("") : 100.0 * static_cast<double>(within) / static_cast<double>(of);
}

Closeness closeness(const std::vector<double>& values, double centre, double tolerance) {
  Closeness c;
  c.of = values.size();
  c.within = static_cast<std::size_t>(std::count_if(
      values.begin(), values.end(), [&](double v) { return std::abs(v - centre) <= tolerance; }));
  return c;
}

std::vector<double> differences(const std::vector<double>& times) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
  return gaps;
}

}  // namespace pressomat::bench
