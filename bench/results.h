// What a benchmark run found, and its plot (report.h writes its report).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/cost_sample.h"
#include "bench/machine_load.h"
#include "bench/stats.h"
#include "bench/wake_noise.h"

namespace pressomat::bench {

struct TimingScenario {
  std::string name;  // as the table and the plot show it
  int delay = 0;
  bool whileDown = false;
  int busyLoops = 0;                // loops kept busy beside both clickers
  std::vector<Summary> ours, peer;  // one per repeat
  // The same without the periods the machine stalled in; empty where the
  // stalls were not watched.
  std::vector<Summary> oursOutsideStalls, peerOutsideStalls;
  std::vector<double> oursPeriods, peerPeriods;  // every repeat's, for the plot
  // Periods within 1 ms, pooled over the repeats: ours of the promised
  // period, the peer's of its own median in that repeat.
  Closeness oursWithin, peerWithin;
  Closeness oursWithinOutsideStalls, peerWithinOutsideStalls;  // none where not watched
  // Of all periods off the beat, those in a long and short pair (see
  // periodsInLatePairs), against the same centres.
  std::size_t oursInLatePairs = 0, peerInLatePairs = 0;
};

// How busy the machine was over the run.
struct MachineLoad {
  std::string loadAtStart, loadAtEnd;  // the 1, 5 and 15 minute load averages
  MachineBusy::Shares over;            // from the start to the end of the run
};

struct RunResults {
  bool quick = false;
  int repeats = 0;
  std::vector<TimingScenario> linux;
  std::vector<TimingScenario> wine;   // empty when not measured
  std::string wineNote;               // why not, or how
  std::vector<Summary> reactions;     // one per repeat
  std::vector<double> reactionTimes;  // every repeat's
  std::size_t stalls = 0;             // seen while the Linux program was measured
  std::vector<CostSample> costs;      // one per repeat
  std::vector<CpuShare> peerIdle;     // `xinput test-xi2 --root` waiting; one per repeat
  CostSpans spans{};
  std::vector<CostSample> wineCosts;   // idle and paused only; one per repeat
  std::vector<CpuShare> winePeerIdle;  // Wine's own winver waiting; one per repeat
  std::string wineBuild;               // which build Wine ran, with which loader
  MachineLoad machine;
  std::vector<Summary> startups;     // one per repeat
  std::vector<WakeNoise> wakeNoise;  // one per repeat
  std::optional<double> linuxBinaryBytes, strippedLinuxBinaryBytes, windowsExeBytes;
};

void writePlot(const RunResults& results, const std::filesystem::path& png);

}  // namespace pressomat::bench
