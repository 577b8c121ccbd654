#include "bench/report_format.h"

#include <cmath>
#include <cstdio>

namespace pressomat::bench {

std::string fixed(double value, int decimals) {
  if (!std::isfinite(value)) return "n/a";
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string ratio(double ours, double peer) { return peer > 0 ? fixed(ours / peer, 3) : "n/a"; }

std::string percent(double value, int decimals) {
  const std::string text = fixed(value, decimals);
  return text == "n/a" ? text : text + "%";
}

std::string kib(double bytes) { return fixed(bytes / 1024.0, 1) + " KiB"; }

std::string mib(double bytes) { return fixed(bytes / (1024.0 * 1024.0), 2) + " MiB"; }

const char* verdict(bool met) { return met ? "met" : "**missed**"; }

double medianOf(const std::vector<Summary>& repeats, double Summary::*field) {
  std::vector<double> values;
  for (const Summary& s : repeats) values.push_back(s.*field);
  return median(values);
}

std::size_t totalCount(const std::vector<Summary>& repeats) {
  std::size_t n = 0;
  for (const Summary& s : repeats) n += s.count;
  return n;
}

}  // namespace pressomat::bench
