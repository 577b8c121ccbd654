#include "bench/cost_report.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "bench/report_format.h"
#include "bench/targets.h"

namespace pressomat::bench {
namespace {

using Field = double (*)(const CpuShare&);
double program(const CpuShare& c) { return c.program; }
double server(const CpuShare& c) { return c.server; }
double together(const CpuShare& c) { return c.together(); }
double others(const CpuShare& c) { return c.others; }

template <typename State>
double cpu(const std::vector<CostSample>& samples, State state, Field field) {
  if (samples.empty()) return std::nan("");
  return medianOf(samples, [&](const CostSample& c) { return field(c.*state); });
}

// An idle peer's figure: the median of its repeats.
double peerCpu(const std::vector<CpuShare>& repeats, Field field) {
  if (repeats.empty()) return std::nan("");
  return medianOf(repeats, field);
}

std::string seconds(std::chrono::milliseconds span) {
  return fixed(std::chrono::duration<double>(span).count(),
               span < std::chrono::seconds(1) ? 1 : 0) +
         " s";
}

std::string cpuCells(double program, double server, double together) {
  return percent(program, 3) + " | " + percent(server, 3) + " | " + percent(together, 3);
}

// The program's, the server's and their sum's cells of one measured state.
template <typename State>
std::string stateCells(const std::vector<CostSample>& samples, State state) {
  return cpuCells(cpu(samples, state, program), cpu(samples, state, server),
                  cpu(samples, state, together));
}

std::string peerCells(const std::vector<CpuShare>& repeats) {
  return cpuCells(peerCpu(repeats, program), peerCpu(repeats, server), peerCpu(repeats, together));
}

double reactionMedian(const RunResults& r) { return median(r.reactionTimes); }
double reactionWorst(const RunResults& r) { return medianOf(r.reactions, &Summary::worst); }
double peakRssBytes(const RunResults& r) {
  return 1024 * medianOf(r.costs, [](const CostSample& c) { return c.peakRssKiB; });
}
double startupMedian(const RunResults& r) { return medianOf(r.startups, &Summary::median); }

std::string upTo(double target, const std::string& unit) {
  return "at most " + fixed(target, target < 1 ? 1 : 0) + unit;
}

}  // namespace

void linuxCpuTable(std::ostream& out, const RunResults& r) {
  const auto& c = r.costs;
  out << "| State | Who | Program | X server | Together | Target |\n"
         "|---|---|---:|---:|---:|---|\n";
  out << "| Started, nothing latched, " << seconds(r.spans.idle) << " | ours | "
      << stateCells(c, &CostSample::idle) << " | together " << upTo(targets::kIdleLinuxPercent, "%")
      << " |\n";
  out << "| | `xinput test-xi2 --root` | " << peerCells(r.peerIdle) << " | |\n";
  out << "| Paused, " << seconds(r.spans.paused) << " | ours | "
      << stateCells(c, &CostSample::paused) << " | program " << upTo(targets::kPausedPercent, "%")
      << " |\n";
  // Start minimises the window, so the program clicks minimised: that is
  // the state the target is judged on.
  out << "| Clicking at delay 0, three buttons latched, " << seconds(r.spans.clicking)
      << ", minimised (the window unmapped, as a window manager does when Start minimises it) | "
         "ours | "
      << stateCells(c, &CostSample::clickingMinimised) << " | program "
      << upTo(targets::kClickingPercent, "%") << " |\n";
  out << "| The same with the window on the screen, its counters drawn at every tick | ours | "
      << stateCells(c, &CostSample::clicking) << " | |\n";
  static const char* names[] = {"left", "middle", "right"};
  out << "\nClicks per second while clicking:";
  for (int b = 0; b < 3; ++b) {
    out << (b ? ", " : " ") << names[b] << " "
        << fixed(medianOf(c, [b](const CostSample& s) { return s.clicksPerSecond[b]; }), 1);
  }
  out << " (the X server's figure then includes delivering them to the recording window).\n";
}

void wineCpuTable(std::ostream& out, const RunResults& r) {
  const auto& c = r.wineCosts;
  out << "| State | Who | Program | wineserver | Together | Wine's other processes | Target |\n"
         "|---|---|---:|---:|---:|---:|---|\n";
  out << "| Started, nothing latched, " << seconds(r.spans.idle) << " | `pressomat.exe` | "
      << stateCells(c, &CostSample::idle) << " | " << percent(cpu(c, &CostSample::idle, others), 3)
      << " | together " << upTo(targets::kIdleWinePercent, "%") << " |\n";
  out << "| | `winver` | " << peerCells(r.winePeerIdle) << " | "
      << percent(peerCpu(r.winePeerIdle, others), 3) << " | |\n";
  out << "| Paused, " << seconds(r.spans.paused) << " | `pressomat.exe` | "
      << stateCells(c, &CostSample::paused) << " | "
      << percent(cpu(c, &CostSample::paused, others), 3) << " | |\n";
}

void figuresTable(std::ostream& out, const RunResults& r) {
  out << "| Figure | Value | Target |\n|---|---:|---|\n";
  std::size_t reactionCount = 0;
  double reactionWorstOfAll = 0;
  for (const Summary& s : r.reactions) {
    reactionCount += s.count;
    reactionWorstOfAll = std::max(reactionWorstOfAll, s.worst);
  }
  // Pooled: a median of each repeat's few presses swings by a millisecond
  // or more with where the presses fell between two ticks.
  out << "| Reaction, letting go of a latching press to the first click: median of all " << reactionCount
      << " presses | " << fixed(reactionMedian(r), 1) << " ms | "
      << upTo(targets::kReactionMedianMs, " ms") << " |\n";
  out << "| Reaction: worst (median of the repeats' worst) | " << fixed(reactionWorst(r), 1)
      << " ms | " << upTo(targets::kReactionWorstMs, " ms") << " |\n";
  out << "| Reaction: worst of all | " << fixed(reactionWorstOfAll, 1) << " ms | |\n";
  out << "| Peak resident memory | " << mib(peakRssBytes(r)) << " | "
      << upTo(targets::kPeakRssMiB, " MiB") << " |\n";
  const auto residentMiB = [&r](double CostSample::*field) {
    return mib(1024 * medianOf(r.costs, [field](const CostSample& c) { return c.*field; }));
  };
  out << "| Resident when paused: the program's own (anonymous) | "
      << residentMiB(&CostSample::anonymousRssKiB) << " | |\n";
  out << "| Resident when paused: mapped files (shared libraries, fonts) | "
      << residentMiB(&CostSample::fileRssKiB) << " | |\n";
  out << "| Start-up, launch to mapped window: median | " << fixed(startupMedian(r), 1) << " ms | "
      << upTo(targets::kStartupMs, " ms") << " |\n";
  out << "| Start-up: worst (median of the repeats' worst) | "
      << fixed(medianOf(r.startups, &Summary::worst), 1) << " ms | |\n";
  const auto size = [](const std::optional<double>& bytes) {
    return bytes ? kib(*bytes) : std::string("not built");
  };
  out << "| Linux program as built (with debug information) | "
      << (r.linuxBinaryBytes ? mib(*r.linuxBinaryBytes) : "not built") << " | |\n";
  out << "| Linux program stripped | " << size(r.strippedLinuxBinaryBytes) << " | "
      << upTo(targets::kStrippedLinuxKiB, " KiB") << " |\n";
  out << "| `pressomat.exe` (the 32-bit program that ships) | " << size(r.windowsExeBytes) << " | "
      << upTo(targets::kExeKiB, " KiB") << " |\n";
}

void costTargets(std::ostream& out, const RunResults& r) {
  const auto row = [&out](const std::string& target, const std::string& measured, bool met) {
    out << "| " << target << " | " << measured << " | " << verdict(met) << " |\n";
  };
  const double idle = cpu(r.costs, &CostSample::idle, together);
  row("Linux, started, nothing latched: program and X server together " +
          upTo(targets::kIdleLinuxPercent, "% of a core"),
      percent(idle, 3) + " (`xinput test-xi2 --root` and X server: " +
          percent(peerCpu(r.peerIdle, together), 3) + ")",
      idle <= targets::kIdleLinuxPercent);
  if (!r.wineCosts.empty()) {
    const double wine = cpu(r.wineCosts, &CostSample::idle, together);
    row("Wine, started, nothing latched: program and wineserver together " +
            upTo(targets::kIdleWinePercent, "% of a core"),
        percent(wine, 3) +
            " (`winver` and wineserver: " + percent(peerCpu(r.winePeerIdle, together), 3) + ")",
        wine <= targets::kIdleWinePercent);
  }
  const double clicking = cpu(r.costs, &CostSample::clickingMinimised, program);
  row("Linux, clicking at delay 0 with three buttons latched, minimised: program " +
          upTo(targets::kClickingPercent, "% of a core"),
      percent(clicking, 2) + " (X server beside it: " +
          percent(cpu(r.costs, &CostSample::clickingMinimised, server), 2) +
          "; with the window on the screen: " +
          percent(cpu(r.costs, &CostSample::clicking, program), 2) + ")",
      clicking <= targets::kClickingPercent);
  const double paused = cpu(r.costs, &CostSample::paused, program);
  row("Linux, paused: program " + upTo(targets::kPausedPercent, "% of a core"), percent(paused, 3),
      paused <= targets::kPausedPercent);
  if (r.windowsExeBytes) {
    row("`pressomat.exe` " + upTo(targets::kExeKiB, " KiB"), kib(*r.windowsExeBytes),
        *r.windowsExeBytes <= targets::kExeKiB * 1024);
  }
  if (r.strippedLinuxBinaryBytes) {
    row("Linux program stripped " + upTo(targets::kStrippedLinuxKiB, " KiB"),
        kib(*r.strippedLinuxBinaryBytes),
        *r.strippedLinuxBinaryBytes <= targets::kStrippedLinuxKiB * 1024);
  }
  row("Peak RSS " + upTo(targets::kPeakRssMiB, " MiB"), mib(peakRssBytes(r)),
      peakRssBytes(r) <= targets::kPeakRssMiB * 1024 * 1024);
  row("Reaction median " + upTo(targets::kReactionMedianMs, " ms"),
      fixed(reactionMedian(r), 1) + " ms", reactionMedian(r) <= targets::kReactionMedianMs);
  row("Reaction worst " + upTo(targets::kReactionWorstMs, " ms"),
      fixed(reactionWorst(r), 1) + " ms", reactionWorst(r) <= targets::kReactionWorstMs);
  row("Start-up to a mapped window " + upTo(targets::kStartupMs, " ms"),
      fixed(startupMedian(r), 1) + " ms", startupMedian(r) <= targets::kStartupMs);
}

}  // namespace pressomat::bench
