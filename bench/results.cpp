#include "bench/results.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <thread>

#include "bench/cost_report.h"
#include "bench/plot.h"
#include "bench/report_format.h"
#include "bench/timing_report.h"

namespace pressomat::bench {
namespace {

std::vector<Summary> wakeNoise(const RunResults& r) {
  std::vector<Summary> lateness;
  for (const WakeNoise& w : r.wakeNoise) lateness.push_back(w.lateMs);
  return lateness;
}

void machineLoad(std::ofstream& out, const RunResults& r) {
  const unsigned cores = std::thread::hardware_concurrency();
  out << "The machine's load: load averages (1, 5, 15 minutes) " << r.machine.loadAtStart
      << " at the start and " << r.machine.loadAtEnd << " at the end; over the run its "
      << "processes kept " << percent(r.machine.over.busy, 1) << " of its " << cores
      << " cores' time busy (about " << fixed(r.machine.over.busy * cores / 100, 2)
      << " cores, the benchmark and the programs it runs included), and the virtual "
         "machine's host took "
      << percent(r.machine.over.stolen, 1) << ".\n\n";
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
      << " cores, "
      << (r.quick ? "in the quick mode (a smoke run: too few samples to read anything into)"
                  : "in a full run")
      << ". Every scenario ran " << r.repeats << (r.repeats == 1 ? " time" : " times")
      << "; each figure is the median of the repeats' figures. Times are in milliseconds. The "
         "peer, `xdotool click --repeat N "
         "--delay D 1`, clicked the same recording window on the same display right after each "
         "of our repeats.\n\n";
  machineLoad(out, r);

  out << "## Click timing of the Linux program\n\n";
  out << "The period between successive presses of the left button, latched in \"Auto-Click "
         "On/Off\" or held in \"Click while button is down\". The promised period is 15 ms "
         "times the number of counting ticks per firing. Each press is timed when it reaches the "
         "recording window, which waits on its connection to the server (1 us steps): the "
         "server's own event stamps come in whole milliseconds, and a period steady to a few "
         "microseconds that straddles a millisecond boundary would read as 104, 105 and 106 "
         "there. The reaction is timed with the server's stamps, since the user's press, made "
         "by xdotool, is read only after xdotool has ended. \"Within 1 ms\": of our periods, the "
         "share within 1 ms of the promised period; of xdotool's, the share within 1 ms of its "
         "own median in that repeat (it promises no period: its delay is a sleep after each "
         "click); pooled over the repeats.\n\n";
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
  out << "\n### Periods off the beat\n\n"
         "The program ticks on a beat of 15 ms. A tick that clicks after waking more than half "
         "a millisecond late starts the beat again from its wake: its period is long and the "
         "next one whole, as with xdotool, which sleeps after each click, so that a late wake "
         "moves its beat. A click that goes out late from a tick that woke on time (before each "
         "press the tick asks the X server where the pointer is, and waits for the answer) "
         "keeps the beat: its period is long and the next one short by as much, two periods off "
         "the beat. Over all periods, against the promised period (xdotool: its median), those "
         "off by more than 1 ms, and how many of them come as a long period and a short one "
         "that add up to two periods within 1 ms:\n\n";
  offBeatTable(out, r.linux);

  out << "\n## Click timing of the Windows program under Wine\n\n";
  if (r.wine.empty()) {
    out << "Not measured: " << r.wineNote << "\n";
  } else {
    out << r.wineNote << "\n\n";
    timingTable(out, r.wine);
    out << "\nPeriods off the beat, counted as for the Linux program: the Windows program keeps "
           "the same beat, and a tick that clicks after waking more than half a millisecond "
           "late starts it again from its wake.\n\n";
    offBeatTable(out, r.wine);
  }

  out << "\n## CPU while waiting, beside the idle peer\n\n";
  out << "CPU time of each process over the same span, in percent of one core, from the "
         "kernel's nanosecond counts per thread (/proc/PID/task/*/schedstat). The Linux program "
         "is started in \"Auto-Click On/Off\" with all three buttons chosen and none latched, "
         "the X server (Xvfb) measured beside it: a program that asks the server something "
         "costs it there too. Then all three buttons are latched at delay 0, first with the "
         "window on the screen (Xvfb has no window manager to minimise it), then with it "
         "unmapped as a window manager does when the program minimises itself; then Scroll "
         "Lock pauses the program. Start minimises the window, so the program clicks "
         "minimised: the clicking target is judged there. On the screen the window also redraws "
         "its three counters at every tick. The peer, after it ended, on the same server for the same span "
         "as the first state: `xinput test-xi2 --root` (its output to /dev/null), an X client "
         "that waits on the same XInput2 raw events. Each state is measured "
      << fixed(std::chrono::duration<double>(r.spans.settle).count(), 1)
      << " s after it began; medians of the repeats.\n\n";
  linuxCpuTable(out, r);
  out << "\n### The Windows program under Wine\n\n";
  if (r.wineCosts.empty()) {
    out << "Not measured: " << r.wineNote << "\n";
  } else {
    out << "The same states of " << r.wineBuild
        << ", started from its saved settings in a fresh copy of the prefix and measured "
           "after Wine settled, then paused by Scroll Lock. Under Wine a program's waiting "
           "also costs the prefix's wineserver (every wait and message goes through it); "
           "Wine's other processes (services, explorer, device drivers) are shown apart, and "
           "the benchmark's recording window is left out. The peer, right after ours, in "
           "another fresh copy of the prefix with the recording window beside it as beside "
           "ours, measured as long after Wine settled for the same span as the first state: "
           "Wine's own `winver`, whose About box waits in its message loop and does nothing "
           "else. What wineserver spends beside it is Wine's own, with nothing of ours "
           "running.\n\n";
    wineCpuTable(out, r);
  }

  out << "\n## Reaction, memory, size and start-up\n\n";
  figuresTable(out, r);

  out << "\n## The machine's own wake-up noise\n\n";
  out << "A thread of the benchmark sleeping to exact due times every 10 ms, "
      << totalCount(wakeNoise(r))
      << " wakes. Every click period passes through three such "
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

  out << "\n## Targets\n\nNothing gates on these: they say where the programs stand.\n\n"
         "| Target | Measured | |\n|---|---:|---|\n";
  beatTargets(out, r.linux);
  timingTargets(out, "Linux", r.linux);
  timingTargets(out, "Wine", r.wine);
  costTargets(out, r);

  out << "\n## Period distributions\n\n![Periods of ours beside xdotool's](" << plotName << ")\n";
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
