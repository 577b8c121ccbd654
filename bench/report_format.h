// How the report writes its figures, and the medians over repeats it shows.
#pragma once

#include <string>
#include <vector>

#include "bench/stats.h"

namespace pressomat::bench {

std::string fixed(double value, int decimals);  // "n/a" when not finite
std::string ratio(double ours, double peer);
std::string percent(double value, int decimals);
std::string kib(double bytes);
std::string mib(double bytes);
const char* verdict(bool met);

double medianOf(const std::vector<Summary>& repeats, double Summary::*field);
template <typename T, typename F>
double medianOf(const std::vector<T>& repeats, F field) {
  std::vector<double> values;
  for (const T& r : repeats) values.push_back(field(r));
  return median(values);
}
std::size_t totalCount(const std::vector<Summary>& repeats);

}  // namespace pressomat::bench
