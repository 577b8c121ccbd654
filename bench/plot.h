// The picture of the period distributions: one row per scenario, our
// program's histogram beside the peer's on the same axis.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pressomat::bench {

struct DistributionRow {
  std::string ours;  // panel captions
  std::string peer;
  double promised = 0;  // drawn as a line on both panels
  std::vector<double> oursPeriods;
  std::vector<double> peerPeriods;
};

void plotDistributions(const std::string& title, const std::vector<DistributionRow>& rows,
                       const std::filesystem::path& file);

}  // namespace pressomat::bench
