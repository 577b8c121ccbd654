// Summaries of a series of measurements.
#pragma once

#include <cstddef>
#include <vector>

namespace pressomat::bench {

struct Summary {
  std::size_t count = 0;
  double mean = 0;
  double median = 0;
  double p95 = 0;     // nearest rank
  double stddev = 0;  // sample standard deviation
  double worst = 0;   // the largest value
};

Summary summarize(std::vector<double> values);

// How many of a series fell within a tolerance of a centre, counted so that
// several series add up.
struct Closeness {
  std::size_t within = 0;
  std::size_t of = 0;

  Closeness& operator+=(const Closeness& more);
  double percent() const;  // NaN when there were none
};
Closeness closeness(const std::vector<double>& values, double centre, double tolerance);

double median(std::vector<double> values);
// Successive differences: the periods between the times of a series of events.
std::vector<double> differences(const std::vector<double>& times);

}  // namespace pressomat::bench
