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
// One summary of several repeats: each figure the median of the repeats'
// figures, over the repeats that saw any value (a repeat whose periods all
// spanned a stall has none to give); its count is the total. NaN figures
// when no repeat saw any.
Summary medianOverRepeats(const std::vector<Summary>& repeats);

// How many of a series fell within a tolerance of a centre, counted so that
// several series add up.
struct Closeness {
  std::size_t within = 0;
  std::size_t of = 0;

  Closeness& operator+=(const Closeness& more);
  double percent() const;  // NaN when there were none
};
Closeness closeness(const std::vector<double>& values, double centre, double tolerance);

// Of a series of periods, how many are off the beat in pairs: a long one
// and the next short one, both beyond the tolerance of the centre, that
// add up to two periods within it. A tick that woke late makes such a pair
// on a fixed schedule; what a late wake does to a sleep after each click is
// one long period.
std::size_t periodsInLatePairs(const std::vector<double>& periods, double centre, double tolerance);

double median(std::vector<double> values);
// Successive differences: the periods between the times of a series of events.
std::vector<double> differences(const std::vector<double>& times);

}  // namespace pressomat::bench
