// Two small, fixed runs of the benchmark for checking its report: a full
// run with the Windows program measured under Wine, and a quick one
// without it.
#pragma once

#include <chrono>
#include <vector>

#include "bench/results.h"

namespace pressomat::bench::fixture {

inline TimingScenario timing(const char* name, int delay, bool whileDown,
                             const std::vector<std::vector<double>>& ours,
                             const std::vector<std::vector<double>>& peer, double centre) {
  TimingScenario s;
  s.name = name;
  s.delay = delay;
  s.whileDown = whileDown;
  for (const auto& periods : ours) {
    s.ours.push_back(summarize(periods));
    // The first period of each repeat spanned a stall.
    const std::vector<double> kept(periods.begin() + 1, periods.end());
    s.oursOutsideStalls.push_back(summarize(kept));
    s.oursWithin += closeness(periods, centre, 1.0);
    s.oursWithinOutsideStalls += closeness(kept, centre, 1.0);
    s.oursInLatePairs += periodsInLatePairs(periods, centre, 1.0);
    s.oursPeriods.insert(s.oursPeriods.end(), periods.begin(), periods.end());
  }
  for (const auto& periods : peer) {
    const double peerCentre = median(periods);
    s.peer.push_back(summarize(periods));
    s.peerOutsideStalls.push_back(summarize(periods));
    s.peerWithin += closeness(periods, peerCentre, 1.0);
    s.peerWithinOutsideStalls += closeness(periods, peerCentre, 1.0);
    s.peerInLatePairs += periodsInLatePairs(periods, peerCentre, 1.0);
    s.peerPeriods.insert(s.peerPeriods.end(), periods.begin(), periods.end());
  }
  return s;
}

inline CpuShare share(double program, double server, double others = 0) {
  return {.program = program, .server = server, .others = others};
}

inline CostSample cost(double scale) {
  CostSample c;
  c.idle = share(0.012 * scale, 0.031 * scale);
  c.paused = share(0.004 * scale, 0.002 * scale);
  c.clicking = share(2.5 * scale, 6.25 * scale);
  c.clickingMinimised = share(0.75 * scale, 3.5 * scale);
  c.clicksPerSecond[0] = 66.4 * scale;
  c.clicksPerSecond[1] = 66.1 * scale;
  c.clicksPerSecond[2] = 65.9 * scale;
  c.peakRssKiB = 6144 * scale;
  c.anonymousRssKiB = 1024 * scale;
  c.fileRssKiB = 4096 * scale;
  return c;
}

inline WakeNoise wake(double late) {
  return {summarize({late, late * 2, late * 3, late * 40}), late / 10};
}

inline RunResults fullRun() {
  using namespace std::chrono_literals;
  RunResults r;
  r.quick = false;
  r.repeats = 2;
  r.linux = {
      timing("Auto-Click On/Off, delay 0", 0, false,
             {{15.1, 15.0, 14.9, 19.0, 11.0}, {15.2, 15.0, 15.05}},
             {{16.2, 16.3, 16.1}, {16.4, 21.0, 16.2}}, 15),
      timing("Auto-Click On/Off, delay 100", 100, false, {{105.0, 104.6, 105.3}, {108.0, 102.0}},
             {{110.4, 110.6}, {111.0, 110.9, 110.7}}, 105),
      timing("Click while button is down, delay 100", 100, true, {{105.5, 104.9}, {105.1, 105.0}},
             {{110.1, 110.2}, {110.3, 110.0}}, 105),
      timing("Auto-Click On/Off, delay 100, beside two busy loops", 100, false,
             {{105.2, 106.9, 105.0}, {104.8, 105.6}}, {{110.0, 113.5, 110.2}, {110.4, 110.5, 113.0}},
             105),
  };
  r.linux.back().busyLoops = 2;
  r.wine = {timing("Auto-Click On/Off, delay 100", 100, false, {{105.9, 104.1}, {106.5, 103.5}},
                   {{111.5, 112.5}, {111.0, 113.0}}, 105)};
  r.wine[0].oursOutsideStalls.clear();
  r.wine[0].peerOutsideStalls.clear();
  r.wineNote = "Measured under a test Wine.";
  r.reactions = {summarize({3.5, 4.25, 7.0}), summarize({2.0, 9.5})};
  r.reactionTimes = {3.5, 4.25, 7.0, 2.0, 9.5};
  r.stalls = 7;
  r.costs = {cost(1.0), cost(1.5)};
  r.peerIdle = {share(0.02, 0.05), share(0.03, 0.04)};
  r.spans = {.settle = 1s, .idle = 30s, .clicking = 8s, .paused = 10s};
  r.wineCosts = {cost(2.0), cost(3.0)};
  r.winePeerIdle = {share(0.001, 0.15, 0.01), share(0.002, 0.17, 0.03)};
  r.wineBuild = "`build/windows/pressomat.exe` under `wine`";
  r.machine = {"0.43 0.61 0.70", "1.10 0.80 0.75", {.busy = 37.25, .stolen = 1.5}};
  r.startups = {summarize({21.0, 24.5, 30.0}), summarize({22.0, 23.0})};
  r.wakeNoise = {wake(0.08), wake(0.11)};
  r.linuxBinaryBytes = 2.5 * 1024 * 1024;
  r.strippedLinuxBinaryBytes = 180.5 * 1024;
  r.windowsExeBytes = 301 * 1024;
  return r;
}

inline RunResults quickRun() {
  using namespace std::chrono_literals;
  RunResults r;
  r.quick = true;
  r.repeats = 1;
  r.linux = {
      timing("Auto-Click On/Off, delay 15", 15, false, {{15.0, 15.3, 14.8}}, {{15.9, 16.8}}, 15),
      timing("Auto-Click On/Off, delay 1000", 1000, false, {{1005.2, 1004.9}}, {{1010.0, 1011.5}},
             1005)};
  r.wineNote = "the quick run leaves it out (a Wine prefix alone takes 15-20 s).";
  r.reactions = {summarize({4.0, 6.0})};
  r.reactionTimes = {4.0, 6.0};
  r.costs = {cost(1.0)};
  r.peerIdle = {share(0.02, 0.05)};
  r.spans = {.settle = 300ms, .idle = 1s, .clicking = 500ms, .paused = 500ms};
  r.machine = {"2.00 1.50 1.00", "2.10 1.55 1.02", {.busy = 80.5, .stolen = 0}};
  r.startups = {summarize({25.0})};
  r.wakeNoise = {wake(0.2)};
  r.linuxBinaryBytes = 2.25 * 1024 * 1024;
  return r;
}

}  // namespace pressomat::bench::fixture
