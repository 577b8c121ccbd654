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

Summary medianOverRepeats(const std::vector<Summary>& repeats) {
  std::vector<double> means, medians, p95s, stddevs, worsts;
  Summary pooled;
  for (const Summary& r : repeats) {
    pooled.count += r.count;
    if (r.count == 0) continue;
    means.push_back(r.mean);
    medians.push_back(r.median);
    p95s.push_back(r.p95);
    stddevs.push_back(r.stddev);
    worsts.push_back(r.worst);
  }
  if (pooled.count == 0) {
    const double none = std::nan("");
    pooled.mean = pooled.median = pooled.p95 = pooled.stddev = pooled.worst = none;
    return pooled;
  }
  pooled.mean = median(means);
  pooled.median = median(medians);
  pooled.p95 = median(p95s);
  pooled.stddev = median(stddevs);
  pooled.worst = median(worsts);
  return pooled;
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

std::size_t periodsInLatePairs(const std::vector<double>& periods, double centre,
                               double tolerance) {
  const auto off = [&](double period) { return std::abs(period - centre) > tolerance; };
  std::size_t paired = 0;
  for (std::size_t i = 0; i + 1 < periods.size(); ++i) {
    const double first = periods[i], second = periods[i + 1];
    if (first > centre && off(first) && off(second) &&
        std::abs(first + second - 2 * centre) <= tolerance) {
      paired += 2;
      ++i;
    }
  }
  return paired;
}

std::vector<double> differences(const std::vector<double>& times) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
  return gaps;
}

}  // namespace pressomat::bench
