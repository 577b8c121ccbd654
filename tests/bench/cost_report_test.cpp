// The report's CPU tables and targets: each idle peer's row shows the
// medians of that peer's own repeats, and the target stays with our figure,
// judged on ours alone.
#include "bench/cost_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace pressomat::bench {
namespace {

using namespace std::chrono_literals;

CpuShare share(double program, double server, double others = 0) {
  return {.program = program, .server = server, .others = others};
}

CostSample idleAndPaused(const CpuShare& idle, const CpuShare& paused) {
  CostSample sample;
  sample.idle = idle;
  sample.paused = paused;
  return sample;
}

RunResults results() {
  RunResults r;
  r.spans = {.settle = 1s, .idle = 30s, .clicking = 8s, .paused = 10s};
  return r;
}

// The table's line that begins with `start`; empty when there is none.
std::string lineStarting(const std::string& table, const std::string& start) {
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(start, 0) == 0) return line;
  }
  return {};
}

std::string wineTable(const RunResults& r) {
  std::ostringstream out;
  wineCpuTable(out, r);
  return out.str();
}

TEST(WineCpuTable, ThePeerRowShowsTheMediansOfItsRepeatsAndOurRowKeepsTheTarget) {
  RunResults r = results();
  r.wineCosts = {idleAndPaused(share(0.001, 0.219, 0.002), share(0, 0.228)),
                 idleAndPaused(share(0.003, 0.250, 0.004), share(0, 0.230)),
                 idleAndPaused(share(0.002, 0.200, 0.003), share(0, 0.226))};
  r.winePeerIdle = {share(0, 0.180, 0.010), share(0, 0.240, 0.030), share(0, 0.205, 0.020)};
  // The Linux peer's figures must not leak into the Wine table.
  r.peerIdle = {share(0.5, 0.5)};
  const std::string table = wineTable(r);

  EXPECT_EQ(lineStarting(table, "| Started"),
            "| Started, nothing latched, 30 s | `pressomat.exe` | 0.002% | 0.219% | 0.220% | "
            "0.003% | together at most 0.2% |")
      << table;
  EXPECT_EQ(lineStarting(table, "| | `winver`"),
            "| | `winver` | 0.000% | 0.205% | 0.205% | 0.020% | |")
      << table;
  EXPECT_EQ(lineStarting(table, "| Paused"),
            "| Paused, 10 s | `pressomat.exe` | 0.000% | 0.228% | 0.228% | 0.000% | |")
      << table;
}

TEST(WineCpuTable, APeerThatWasNotMeasuredShowsNoFigures) {
  RunResults r = results();
  r.wineCosts = {idleAndPaused(share(0, 0.219), share(0, 0.228))};
  const std::string table = wineTable(r);
  EXPECT_EQ(lineStarting(table, "| | `winver`"), "| | `winver` | n/a | n/a | n/a | n/a | |")
      << table;
}

TEST(LinuxCpuTable, ThePeerRowShowsTheLinuxPeer) {
  RunResults r = results();
  r.costs = {idleAndPaused(share(0, 0), share(0, 0))};
  r.peerIdle = {share(0.010, 0.020), share(0.030, 0.040), share(0.020, 0.030)};
  r.winePeerIdle = {share(0.5, 0.5)};
  std::ostringstream out;
  linuxCpuTable(out, r);
  EXPECT_EQ(lineStarting(out.str(), "| | `xinput test-xi2 --root`"),
            "| | `xinput test-xi2 --root` | 0.020% | 0.030% | 0.050% | |")
      << out.str();
}

TEST(CostTargets, TheWineIdleTargetIsJudgedOnOursWithThePeerBesideIt) {
  const struct {
    double ours, peer;
    const char* measured;
    const char* verdict;
  } cases[] = {
      {0.219, 0.150, "0.219% (`winver` and wineserver: 0.150%)", "**missed**"},
      {0.150, 0.219, "0.150% (`winver` and wineserver: 0.219%)", "met"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.measured);
    RunResults r = results();
    r.wineCosts = {idleAndPaused(share(0, c.ours), share(0, 0))};
    r.winePeerIdle = {share(0, c.peer)};
    std::ostringstream out;
    costTargets(out, r);
    EXPECT_EQ(lineStarting(out.str(), "| Wine, started, nothing latched:"),
              "| Wine, started, nothing latched: program and wineserver together at most 0.2% of "
              "a core | " +
                  std::string(c.measured) + " | " + c.verdict + " |")
        << out.str();
  }
}

}  // namespace
}  // namespace pressomat::bench
