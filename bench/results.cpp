#include "bench/results.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <thread>

#include "bench/plot.h"

namespace pressomat::bench {
namespace {

std::string fixed(double value, int decimals) {
  if (!std::isfinite(value)) return "n/a";
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string ratio(double ours, double peer) {
  return peer > 0 ? fixed(ours / peer, 3) : "n/a";
}

double medianOf(const std::vector<Summary>& repeats, double Summary::*field) {
  std::vector<double> values;
  for (const Summary& s : repeats) values.push_back(s.*field);
  return median(values);
}

template <typename T, typename F>
double medianOf(const std::vector<T>& repeats, F field) {
  std::vector<double> values;
  for (const T& r : repeats) values.push_back(field(r));
  return median(values);
}

std::size_t totalCount(const std::vector<Summary>& repeats) {
  std::size_t n = 0;
  for (const Summary& s : repeats) n += s.count;
  return n;
}

struct Figures {
  double mean, median, p95, stddev;
  std::size_t count;
};

Figures figures(const std::vector<Summary>& repeats) {
  return {medianOf(repeats, &Summary::mean), medianOf(repeats, &Summary::median),
          medianOf(repeats, &Summary::p95), medianOf(repeats, &Summary::stddev),
          totalCount(repeats)};
}

std::vector<Summary> wakeNoise(const RunResults& r) {
  std::vector<Summary> lateness;
  for (const WakeNoise& w : r.wakeNoise) lateness.push_back(w.lateMs);
  return lateness;
}

const char* verdict(bool met) { return met ? "met" : "**missed**"; }

void timingTable(std::ofstream& out, const std::vector<TimingScenario>& scenarios) {
  out << "| Scenario | Promised | Who | Periods | Mean | Median | p95 | Stddev | Mean / promised |\n"
         "|---|---:|---|---:|---:|---:|---:|---:|---:|\n";
  for (const TimingScenario& s : scenarios) {
    const double promised = promisedPeriodMs(s.delay);
    const Figures ours = figures(s.ours), peer = figures(s.peer);
    out << "| " << s.name << " | " << promised << " | ours | " << ours.count << " | "
        << fixed(ours.mean, 2) << " | " << fixed(ours.median, 1) << " | " << fixed(ours.p95, 1)
        << " | " << fixed(ours.stddev, 2) << " | " << fixed(ours.mean / promised, 4) << " |\n";
    out << "| | | xdotool | " << peer.count << " | " << fixed(peer.mean, 2) << " | "
        << fixed(peer.median, 1) << " | " << fixed(peer.p95, 1) << " | " << fixed(peer.stddev, 2)
        << " | " << fixed(peer.mean / promised, 4) << " |\n";
    out << "| | | ours / xdotool | | " << ratio(ours.mean, peer.mean) << " | "
        << ratio(ours.median, peer.median) << " | " << ratio(ours.p95, peer.p95) << " | "
        << ratio(ours.stddev, peer.stddev) << " | |\n";
  }
}

void outsideStallsTable(std::ofstream& out, const std::vector<TimingScenario>& scenarios) {
  out << "| Scenario | Who | Periods kept | Mean | Median | p95 | Stddev |\n"
         "|---|---|---:|---:|---:|---:|---:|\n";
  for (const TimingScenario& s : scenarios) {
    const auto row = [&](const char* who, const std::vector<Summary>& all,
                         const std::vector<Summary>& kept) {
      Figures f = figures(kept);
      if (f.count == 0) f.mean = f.median = f.p95 = f.stddev = std::nan("");  // none kept
      out << "| " << (who[0] == 'o' ? s.name : std::string()) << " | " << who << " | "
          << f.count << " of " << totalCount(all) << " | " << fixed(f.mean, 2) << " | "
          << fixed(f.median, 1) << " | " << fixed(f.p95, 1) << " | " << fixed(f.stddev, 2)
          << " |\n";
    };
    row("ours", s.ours, s.oursOutsideStalls);
    row("xdotool", s.peer, s.peerOutsideStalls);
  }
}

// Judged outside the machine's stalls where those were watched; the figure
// of every period follows in brackets.
void timingTargets(std::ofstream& out, const std::string& who,
                   const std::vector<TimingScenario>& scenarios) {
  for (const TimingScenario& s : scenarios) {
    const double promised = promisedPeriodMs(s.delay);
    const bool watched = !s.oursOutsideStalls.empty();
    const Figures f = figures(watched ? s.oursOutsideStalls : s.ours);
    const Figures all = figures(s.ours);
    const auto raw = [watched](const std::string& text) {
      return watched ? " (all periods: " + text + ")" : std::string();
    };
    const auto offPercent = [promised](const Figures& x) {
      return std::abs(x.mean / promised - 1) * 100;
    };
    out << "| " << who << ", " << s.name << ": mean within 0.5% of " << promised << " | "
        << fixed(offPercent(f), 2) << "%" << raw(fixed(offPercent(all), 2) + "%") << " | "
        << verdict(offPercent(f) <= 0.5) << " |\n";
    out << "| " << who << ", " << s.name << ": p95 within 1 ms of " << promised << " | "
        << fixed(f.p95 - promised, 1) << " ms" << raw(fixed(all.p95 - promised, 1) + " ms")
        << " | " << verdict(std::abs(f.p95 - promised) <= 1) << " |\n";
    out << "| " << who << ", " << s.name << ": stddev at most 0.5 ms | " << fixed(f.stddev, 2)
        << " ms" << raw(fixed(all.stddev, 2) + " ms") << " | " << verdict(f.stddev <= 0.5)
        << " |\n";
  }
}

std::string mib(double bytes) { return fixed(bytes / (1024.0 * 1024.0), 2) + " MiB"; }

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  double one = 0;
  in >> one;
  return fixed(one, 2);
}

}  // namespace

void writeReport(const RunResults& r, const std::filesystem::path& markdown,
                 const std::string& plotName) {
  std::ofstream out(markdown);
  char date[64];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));

  out << "# Benchmark results\n\n";
  out << "Measured " << date << " on a machine with " << std::thread::hardware_concurrency()
      << " cores (load average " << loadAverage() << " at the end of the run), "
      << (r.quick ? "in the quick mode (a smoke run: too few samples to read anything into)"
                  : "in a full run")
      << ". Every scenario ran " << r.repeats
      << (r.repeats == 1 ? " time" : " times")
      << "; each figure is the median of the repeats' figures. Times are in milliseconds. The peer, `xdotool click --repeat N "
         "--delay D 1`, clicked the same recording window on the same display right after each "
         "of our repeats.\n\n";

  out << "## Click timing of the Linux program\n\n";
  out << "The period between successive presses of the left button, latched in \"Auto-Click "
         "On/Off\" or held in \"Click while button is down\". The promised period is 15 ms "
         "times the number of counting ticks per firing. Each press is timed when it reaches the "
         "recording window, which waits on its connection to the server (1 us steps): the "
         "server's own event stamps come in whole milliseconds, and a period steady to a few "
         "microseconds that straddles a millisecond boundary would read as 104, 105 and 106 "
         "there. The reaction is timed with the server's stamps, since the user's press, made "
         "by xdotool, is read only after xdotool has ended.\n\n";
  timingTable(out, r.linux);
  out << "\n### Outside the machine's stalls\n\n"
         "A thread of the benchmark woke every 5 ms throughout and noted each span in which the "
         "machine held it up for more than 2 ms: "
      << r.stalls
      << " such stalls in all (see the wake-up noise below). A stall holds up every process "
         "alike; the clicking program cannot tick through it, and since a tick that never ran "
         "never counts its 15 ms, a stall anywhere in a period makes that period longer. These "
         "are the same figures without the periods that spanned a stall, ours and the peer's "
         "alike; the targets below are judged on them.\n\n";
  outsideStallsTable(out, r.linux);

  out << "\n## Click timing of the Windows program under Wine\n\n";
  if (r.wine.empty()) {
    out << "Not measured: " << r.wineNote << "\n";
  } else {
    out << r.wineNote << "\n\n";
    timingTable(out, r.wine);
  }

  out << "\n## Reaction, cost and size of the Linux program\n\n";
  out << "| Figure | Value |\n|---|---:|\n";
  std::size_t reactionCount = 0;
  double reactionWorstOfAll = 0;
  for (const Summary& s : r.reactions) {
    reactionCount += s.count;
    reactionWorstOfAll = std::max(reactionWorstOfAll, s.worst);
  }
  // Pooled: a median of each repeat's few presses swings by a millisecond
  // or more with where the presses fell between two ticks.
  const double reactionMedian = median(r.reactionTimes);
  const double reactionWorst = medianOf(r.reactions, &Summary::worst);
  out << "| Reaction, latching press to first click: median of all " << reactionCount
      << " presses | " << fixed(reactionMedian, 1) << " ms |\n";
  out << "| Reaction: worst (median of the repeats' worst) | " << fixed(reactionWorst, 1)
      << " ms |\n";
  out << "| Reaction: worst of all | " << fixed(reactionWorstOfAll, 1) << " ms |\n";
  const double paused = medianOf(r.costs, [](const CostSample& c) { return c.cpuPausedPercent; });
  const double idle = medianOf(r.costs, [](const CostSample& c) { return c.cpuIdlePercent; });
  const double clicking =
      medianOf(r.costs, [](const CostSample& c) { return c.cpuClickingPercent; });
  const double rss = medianOf(r.costs, [](const CostSample& c) { return c.peakRssKiB; });
  out << "| CPU while paused | " << fixed(paused, 3) << "% of a core |\n";
  out << "| CPU while started, nothing latched | " << fixed(idle, 3) << "% of a core |\n";
  out << "| CPU while clicking at delay 0, three buttons latched | " << fixed(clicking, 2)
      << "% of a core |\n";
  for (int b = 0; b < 3; ++b) {
    static const char* names[] = {"left", "middle", "right"};
    out << "| Clicks per second meanwhile, " << names[b] << " | "
        << fixed(medianOf(r.costs, [b](const CostSample& c) { return c.clicksPerSecond[b]; }), 1)
        << " |\n";
  }
  out << "| Peak resident memory | " << mib(rss * 1024) << " |\n";
  const double startup = medianOf(r.startups, &Summary::median);
  const double startupWorst = medianOf(r.startups, &Summary::worst);
  out << "| Start-up, launch to mapped window: median | " << fixed(startup, 1) << " ms |\n";
  out << "| Start-up: worst (median of the repeats' worst) | " << fixed(startupWorst, 1)
      << " ms |\n";
  const auto size = [](const std::optional<double>& bytes) {
    return bytes ? mib(*bytes) : std::string("not built");
  };
  out << "| Linux program as built (with debug information) | " << size(r.linuxBinaryBytes)
      << " |\n";
  out << "| Linux program stripped | " << size(r.strippedLinuxBinaryBytes) << " |\n";
  out << "| `pressomat.exe` | " << size(r.windowsExeBytes) << " |\n";

  out << "\n## The machine's own wake-up noise\n\n";
  out << "A thread of the benchmark sleeping to exact due times every 10 ms, "
      << totalCount(wakeNoise(r)) << " wakes. Every click period passes through three such "
         "wakes (the clicking program's, the X server's and the recorder's), ours and the "
         "peer's alike: a wake that comes a few milliseconds late shows as one long and one "
         "short period, which the standard deviation weighs heavily.\n\n";
  out << "| Figure | Value |\n|---|---:|\n";
  out << "| Wake lateness: median | "
      << fixed(medianOf(r.wakeNoise, [](const WakeNoise& w) { return w.lateMs.median; }), 3)
      << " ms |\n";
  out << "| Wake lateness: p95 | "
      << fixed(medianOf(r.wakeNoise, [](const WakeNoise& w) { return w.lateMs.p95; }), 3)
      << " ms |\n";
  out << "| Wake lateness: worst (median of the repeats' worst) | "
      << fixed(medianOf(r.wakeNoise, [](const WakeNoise& w) { return w.lateMs.worst; }), 2)
      << " ms |\n";
  out << "| Wakes more than 1 ms late | "
      << fixed(100 * medianOf(r.wakeNoise, [](const WakeNoise& w) { return w.shareOver1Ms; }), 2)
      << "% |\n";

  out << "\n## Targets\n\n| Target | Measured | |\n|---|---:|---|\n";
  timingTargets(out, "Linux", r.linux);
  timingTargets(out, "Wine", r.wine);
  out << "| Reaction worst at most 16 ms | " << fixed(reactionWorst, 1) << " ms | "
      << verdict(reactionWorst <= 16) << " |\n";
  out << "| Reaction median at most 9 ms | " << fixed(reactionMedian, 1) << " ms | "
      << verdict(reactionMedian <= 9) << " |\n";
  out << "| Paused: at most 0.1% of a core | " << fixed(paused, 3) << "% | "
      << verdict(paused <= 0.1) << " |\n";
  out << "| Peak RSS at most 12 MiB | " << mib(rss * 1024) << " | " << verdict(rss <= 12 * 1024)
      << " |\n";
  out << "| Start-up to a mapped window within 150 ms | " << fixed(startup, 1) << " ms | "
      << verdict(startup <= 150) << " |\n";

  out << "\n## Period distributions\n\n![Periods of ours beside xdotool's](" << plotName
      << ")\n";
}

void writePlot(const RunResults& r, const std::filesystem::path& png) {
  std::vector<DistributionRow> rows;
  const auto add = [&rows](const std::vector<TimingScenario>& scenarios, const std::string& who) {
    for (const TimingScenario& s : scenarios) {
      rows.push_back({who + ": " + s.name, "xdotool --delay " + std::to_string(s.delay),
                      static_cast<double>(promisedPeriodMs(s.delay)), s.oursPeriods,
                      s.peerPeriods});
    }
  };
  add(r.linux, "Linux");
  add(r.wine, "Wine");
  plotDistributions("Pressomat! click periods, ours beside xdotool", rows, png);
}

}  // namespace pressomat::bench
