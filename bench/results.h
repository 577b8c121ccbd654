// What a benchmark run found, and its report: a Markdown table and the plot.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/linux_bench.h"
#include "bench/stats.h"
#include "bench/wake_noise.h"

namespace pressomat::bench {

// The tick counts 15 ms whatever time passed and fires once the count
// reaches the delay, so a firing takes ceil(delay / 15) ticks, at least one.
inline int promisedPeriodMs(int delay) { return 15 * std::max(1, (delay + 14) / 15); }

struct TimingScenario {
  std::string name;  // as the table and the plot show it
  int delay = 0;
  bool whileDown = false;
  std::vector<Summary> ours, peer;  // one per repeat
  // The same without the periods the machine stalled in; empty where the
  // stalls were not watched.
  std::vector<Summary> oursOutsideStalls, peerOutsideStalls;
  std::vector<double> oursPeriods, peerPeriods;  // every repeat's, for the plot
};

struct RunResults {
  bool quick = false;
  int repeats = 0;
  std::vector<TimingScenario> linux;
  std::vector<TimingScenario> wine;  // empty when not measured
  std::string wineNote;              // why not, or how
  std::vector<Summary> reactions;    // one per repeat
  std::vector<double> reactionTimes; // every repeat's
  std::size_t stalls = 0;            // seen while the Linux program was measured
  std::vector<CostSample> costs;     // one per repeat
  std::vector<Summary> startups;     // one per repeat
  std::vector<WakeNoise> wakeNoise;  // one per repeat
  std::optional<double> linuxBinaryBytes, strippedLinuxBinaryBytes, windowsExeBytes;
};

void writeReport(const RunResults& results, const std::filesystem::path& markdown,
                 const std::string& plotName);
void writePlot(const RunResults& results, const std::filesystem::path& png);

}  // namespace pressomat::bench
