#include "bench/timing_report.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "bench/report_format.h"
#include "bench/targets.h"
#include "click_engine/firing_cadence.h"

namespace pressomat::bench {
namespace {

using Figures = Summary;

Figures figures(const std::vector<Summary>& repeats) { return medianOverRepeats(repeats); }

std::string share(const Closeness& c) { return percent(c.percent(), 1); }

}  // namespace

void timingTable(std::ostream& out, const std::vector<TimingScenario>& scenarios) {
  out << "| Scenario | Promised | Who | Periods | Mean | Median | p95 | Stddev | Mean / promised "
         "| Within 1 ms |\n"
         "|---|---:|---|---:|---:|---:|---:|---:|---:|---:|\n";
  for (const TimingScenario& s : scenarios) {
    const double promised = firingPeriodMs(s.delay);
    const Figures ours = figures(s.ours), peer = figures(s.peer);
    out << "| " << s.name << " | " << promised << " | ours | " << ours.count << " | "
        << fixed(ours.mean, 2) << " | " << fixed(ours.median, 1) << " | " << fixed(ours.p95, 1)
        << " | " << fixed(ours.stddev, 2) << " | " << fixed(ours.mean / promised, 4) << " | "
        << share(s.oursWithin) << " |\n";
    out << "| | | xdotool | " << peer.count << " | " << fixed(peer.mean, 2) << " | "
        << fixed(peer.median, 1) << " | " << fixed(peer.p95, 1) << " | " << fixed(peer.stddev, 2)
        << " | " << fixed(peer.mean / promised, 4) << " | " << share(s.peerWithin) << " |\n";
    out << "| | | ours / xdotool | | " << ratio(ours.mean, peer.mean) << " | "
        << ratio(ours.median, peer.median) << " | " << ratio(ours.p95, peer.p95) << " | "
        << ratio(ours.stddev, peer.stddev) << " | | |\n";
  }
}

void outsideStallsTable(std::ostream& out, const std::vector<TimingScenario>& scenarios) {
  out << "| Scenario | Who | Periods kept | Mean | Median | p95 | Stddev | Within 1 ms |\n"
         "|---|---|---:|---:|---:|---:|---:|---:|\n";
  for (const TimingScenario& s : scenarios) {
    const auto row = [&](const std::string& name, const char* who, const std::vector<Summary>& all,
                         const std::vector<Summary>& kept, const Closeness& within) {
      const Figures f = figures(kept);
      out << "| " << name << " | " << who << " | " << f.count << " of " << totalCount(all) << " | "
          << fixed(f.mean, 2) << " | " << fixed(f.median, 1) << " | " << fixed(f.p95, 1) << " | "
          << fixed(f.stddev, 2) << " | " << share(within) << " |\n";
    };
    row(s.name, "ours", s.ours, s.oursOutsideStalls, s.oursWithinOutsideStalls);
    row("", "xdotool", s.peer, s.peerOutsideStalls, s.peerWithinOutsideStalls);
  }
}

void offBeatTable(std::ostream& out, const std::vector<TimingScenario>& scenarios) {
  out << "| Scenario | Who | Periods | Off the beat | Of those, in long-short pairs |\n"
         "|---|---|---:|---:|---:|\n";
  for (const TimingScenario& s : scenarios) {
    const auto row = [&out](const std::string& name, const char* who, const Closeness& within,
                            std::size_t inPairs) {
      const std::size_t off = within.of - within.within;
      out << "| " << name << " | " << who << " | " << within.of << " | " << off << " | " << inPairs
          << " |\n";
    };
    row(s.name, "ours", s.oursWithin, s.oursInLatePairs);
    row("", "xdotool", s.peerWithin, s.peerInLatePairs);
  }
}

void timingTargets(std::ostream& out, const std::string& who,
                   const std::vector<TimingScenario>& scenarios) {
  for (const TimingScenario& s : scenarios) {
    // Beside busy loops only the comparison with xdotool is judged.
    if (s.busyLoops > 0) continue;
    const double promised = firingPeriodMs(s.delay);
    const bool watched = !s.oursOutsideStalls.empty();
    const Figures f = figures(watched ? s.oursOutsideStalls : s.ours);
    const Figures all = figures(s.ours);
    const auto raw = [watched](const std::string& text) {
      return watched ? " (all periods: " + text + ")" : std::string();
    };
    const auto offPercent = [promised](const Figures& x) {
      return std::abs(x.mean / promised - 1) * 100;
    };
    out << "| " << who << ", " << s.name << ": mean within " << targets::kMeanOffPercent << "% of "
        << promised << " | " << percent(offPercent(f), 2) << raw(percent(offPercent(all), 2))
        << " | " << verdict(offPercent(f) <= targets::kMeanOffPercent) << " |\n";
    out << "| " << who << ", " << s.name << ": p95 within " << targets::kP95OffMs << " ms of "
        << promised << " | " << fixed(f.p95 - promised, 1) << " ms"
        << raw(fixed(all.p95 - promised, 1) + " ms") << " | "
        << verdict(std::abs(f.p95 - promised) <= targets::kP95OffMs) << " |\n";
    out << "| " << who << ", " << s.name << ": stddev at most " << targets::kStddevMs << " ms | "
        << fixed(f.stddev, 2) << " ms" << raw(fixed(all.stddev, 2) + " ms") << " | "
        << verdict(f.stddev <= targets::kStddevMs) << " |\n";
  }
}

void beatTargets(std::ostream& out, const std::vector<TimingScenario>& scenarios) {
  for (const TimingScenario& s : scenarios) {
    if (s.busyLoops > 0) {
      // Busy loops stall the stall watch too: all periods count.
      out << "| Linux, " << s.name << ": at least xdotool's share of periods within "
          << targets::kWithinMs << " ms (ours of " << firingPeriodMs(s.delay)
          << ", xdotool of its median) | " << share(s.oursWithin) << " (xdotool "
          << share(s.peerWithin) << ") | "
          << verdict(s.oursWithin.percent() >= s.peerWithin.percent()) << " |\n";
      continue;
    }
    const bool judged =
        !s.whileDown && std::find(std::begin(targets::kBeatDelays), std::end(targets::kBeatDelays),
                                  s.delay) != std::end(targets::kBeatDelays);
    if (!judged) continue;
    const double ours = s.oursWithinOutsideStalls.percent();
    const double peer = s.peerWithinOutsideStalls.percent();
    out << "| Linux, " << s.name << ", outside the stalls: at least " << targets::kWithinPercent
        << "% of periods within " << targets::kWithinMs << " ms of " << firingPeriodMs(s.delay)
        << ", and at least xdotool's share within " << targets::kWithinMs << " ms of its median | "
        << percent(ours, 1) << " (xdotool " << percent(peer, 1)
        << "; all periods: " << share(s.oursWithin) << ", xdotool " << share(s.peerWithin) << ") | "
        << verdict(ours >= targets::kWithinPercent && ours >= peer) << " |\n";
  }
}

}  // namespace pressomat::bench
