#include "bench/results.h"

#include "bench/plot.h"
#include "click_engine/firing_cadence.h"

namespace pressomat::bench {

void writePlot(const RunResults& r, const std::filesystem::path& png) {
  std::vector<DistributionRow> rows;
  const auto add = [&rows](const std::vector<TimingScenario>& scenarios, const std::string& who) {
    for (const TimingScenario& s : scenarios) {
      rows.push_back({who + ": " + s.name, "xdotool --delay " + std::to_string(s.delay),
                      static_cast<double>(firingPeriodMs(s.delay)), s.oursPeriods, s.peerPeriods});
    }
  };
  add(r.linux, "Linux");
  add(r.wine, "Wine");
  plotDistributions("Pressomat! click periods, ours beside xdotool", rows, png);
}

}  // namespace pressomat::bench
