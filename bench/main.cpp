// Measures the Linux program (and the Windows program under Wine) beside
// xdotool and writes results.md and periods.png into the folder --out names.
//   pressomat_bench --program P --out DIR [--windows-build DIR] [--wine-bench P] [--quick]
//   [--repeats N]
//   pressomat_bench --program P --only NAME [--repeats N] [--quick]
//     runs only the Linux timing scenario of that name, says its figures and
//     periods and writes nothing: for a look at one scenario.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>

#include "bench/linux_bench.h"
#include "bench/machine_load.h"
#include "bench/report.h"
#include "bench/report_format.h"
#include "bench/results.h"
#include "bench/targets.h"
#include "click_engine/firing_cadence.h"
#include "linux_program/process/short_slices.h"
#include "tests/support/child_process.h"

namespace {

using namespace pressomat::bench;
using pressomat::firingPeriodMs;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Options {
  std::string program;
  fs::path windowsBuild;
  fs::path wineBench;
  fs::path out;
  bool quick = false;
  int repeats = 3;
  std::string only;  // set: only the Linux timing scenario of this name
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--program") {
      o.program = value();
    } else if (arg == "--windows-build") {
      o.windowsBuild = value();
    } else if (arg == "--wine-bench") {
      o.wineBench = value();
    } else if (arg == "--out") {
      o.out = value();
    } else if (arg == "--quick") {
      o.quick = true;
      o.repeats = 1;
    } else if (arg == "--repeats") {
      o.repeats = std::max(1, std::stoi(value()));
    } else if (arg == "--only") {
      o.only = value();
    } else {
      throw std::runtime_error("unknown option " + arg);
    }
  }
  if (o.program.empty()) throw std::runtime_error("--program is needed");
  // No default: where the report goes, the committed one or a scratch copy,
  // is the caller's choice.
  if (o.out.empty() && o.only.empty()) throw std::runtime_error("--out is needed");
  return o;
}

void say(const std::string& what) { std::cerr << "bench: " << what << std::endl; }

std::optional<double> strippedSize(const fs::path& program) {
  const fs::path copy =
      fs::temp_directory_path() / ("pressomat-stripped-" + std::to_string(getpid()));
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  const auto strip =
      pressomat::e2e::runToEnd({"strip", copy.string()}, pressomat::e2e::environmentWith({}));
  std::optional<double> size;
  if (strip.exitCode == 0) size = static_cast<double>(fs::file_size(copy));
  fs::remove(copy);
  return size;
}

struct Plan {
  int delay;
  bool whileDown;
  int fullPeriods, quickPeriods;
  const char* name;
  int busyLoops = 0;
};

constexpr Plan kLinuxPlan[] = {
    {0, false, 200, 10, "Auto-Click On/Off, delay 0"},
    {15, false, 200, 10, "Auto-Click On/Off, delay 15"},
    {100, false, 60, 5, "Auto-Click On/Off, delay 100"},
    {1000, false, 20, 1, "Auto-Click On/Off, delay 1000"},
    {100, true, 50, 5, "Click while button is down, delay 100"},
    // A desktop that is busy with something else: both cores kept busy by
    // two loops, the clickers' wakes competing with them.
    {100, false, 90, 5, "Auto-Click On/Off, delay 100, beside two busy loops", 2},
};

// Shell loops that keep a core busy each for as long as they live. Each
// runs in a session of its own, as work started from a terminal does: the
// kernel schedules sessions as groups (autogroups), and loops in the
// benchmark's own group would hold up the X server and the recording
// window, which share it, so much that their delays hid the clickers' own.
class BusyLoops {
 public:
  explicit BusyLoops(int count) {
    for (int i = 0; i < count; ++i) {
      loops_.emplace_back(std::vector<std::string>{"setsid", "sh", "-c", "while :; do :; done"},
                          pressomat::e2e::environmentWith({}));
    }
  }

 private:
  std::vector<pressomat::e2e::ChildProcess> loops_;
};

// How long each cost is measured. A program that waits well spends
// microseconds a second: the idle span is long enough for 0.01% of a core
// to show.
CostSpans costSpans(bool quick) {
  if (quick) return {.settle = 300ms, .idle = 1s, .clicking = 500ms, .paused = 500ms};
  return {.settle = 1s, .idle = 30s, .clicking = 8s, .paused = 10s};
}

// Wine's own processes go on settling for a while after the program's
// window shows.
constexpr auto kWineSettle = 3s;

TimingScenario scenario(const std::string& name, int delay, bool whileDown, int busyLoops = 0) {
  TimingScenario s;
  s.name = name;
  s.delay = delay;
  s.whileDown = whileDown;
  s.busyLoops = busyLoops;
  return s;
}

void append(std::vector<double>& all, const std::vector<double>& more) {
  all.insert(all.end(), more.begin(), more.end());
}

// Adds one repeat's periods: ours judged against the promised period, the
// peer's against its own median.
void addRepeat(TimingScenario& s, const Periods& ours, const Periods& peer) {
  constexpr double kTolerance = targets::kWithinMs;
  const double promised = firingPeriodMs(s.delay);
  const double peerCentre = median(peer.all);
  s.ours.push_back(summarize(ours.all));
  s.peer.push_back(summarize(peer.all));
  s.oursWithin += closeness(ours.all, promised, kTolerance);
  s.peerWithin += closeness(peer.all, peerCentre, kTolerance);
  s.oursInLatePairs += periodsInLatePairs(ours.all, promised, kTolerance);
  s.peerInLatePairs += periodsInLatePairs(peer.all, peerCentre, kTolerance);
  append(s.oursPeriods, ours.all);
  append(s.peerPeriods, peer.all);
}

void addOutsideStalls(TimingScenario& s, const Periods& ours, const Periods& peer) {
  constexpr double kTolerance = targets::kWithinMs;
  s.oursOutsideStalls.push_back(summarize(ours.outsideStalls));
  s.peerOutsideStalls.push_back(summarize(peer.outsideStalls));
  s.oursWithinOutsideStalls += closeness(ours.outsideStalls, firingPeriodMs(s.delay), kTolerance);
  s.peerWithinOutsideStalls += closeness(peer.outsideStalls, median(peer.all), kTolerance);
}

// The Wine part runs in a program of its own (it shares the Wine test
// helpers); its lines are read here.
struct WineLines {
  std::string build;
  std::map<std::tuple<int, std::string, int>, std::vector<double>> periods;  // repeat, who, delay
  std::map<int, CostSample> costs;                                           // by repeat
  std::map<int, CpuShare> peerIdle;                                          // by repeat
};

WineLines readWineLines(const fs::path& file) {
  WineLines found;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (first == "build") {
      std::string loader;
      words >> loader;
      // Named from the project's root, where the benchmark runs: the report
      // says which build, not where this checkout happens to live.
      const fs::path program = fs::path(second).lexically_relative(fs::current_path());
      found.build =
          "`" + (program.empty() ? second : program.string()) + "` under `" + loader + "`";
    } else if (second == "cpu") {
      std::string state;
      CpuShare share;
      words >> state >> share.program >> share.server >> share.others;
      const int repeat = std::stoi(first);
      if (state == "peer") {
        found.peerIdle[repeat] = share;
      } else {
        CostSample& sample = found.costs[repeat];
        (state == "idle" ? sample.idle : sample.paused) = share;
      }
    } else {
      int delay = 0;
      double ms = 0;
      if (words >> delay >> ms) found.periods[{std::stoi(first), second, delay}].push_back(ms);
    }
  }
  return found;
}

void measureWine(const Options& o, RunResults& r) {
  const fs::path exe = o.windowsBuild / "pressomat.exe";
  if (o.quick) {
    r.wineNote = "the quick run leaves it out (a Wine prefix alone takes 15-20 s).";
    return;
  }
  if (o.wineBench.empty() || !fs::exists(o.wineBench) || !fs::exists(exe)) {
    r.wineNote = "the Windows program or its Wine test helpers are not built.";
    return;
  }
  say("the Windows program under Wine");
  const fs::path file =
      fs::temp_directory_path() / ("pressomat-wine-bench-" + std::to_string(getpid()));
  const auto ms = [](std::chrono::milliseconds d) { return std::to_string(d.count()); };
  const std::string cpuPlan =
      "cpu:" + ms(kWineSettle) + ":" + ms(r.spans.idle) + ":" + ms(r.spans.paused);
  const std::string command = o.wineBench.string() + " " + std::to_string(o.repeats) +
                              " 100:40 1000:15 " + cpuPlan + " > " + file.string();
  const bool ran = std::system(command.c_str()) == 0;
  const WineLines lines = readWineLines(file);
  fs::remove(file);
  if (!ran && lines.periods.empty() && lines.costs.empty()) {
    r.wineNote = "the Wine run failed (see its messages above).";
    return;
  }
  r.wineBuild = lines.build;
  r.wine = {scenario("Auto-Click On/Off, delay 100", 100, false),
            scenario("Auto-Click On/Off, delay 1000", 1000, false)};
  for (TimingScenario& s : r.wine) {
    for (int rep = 1; rep <= o.repeats; ++rep) {
      const auto at = [&](const char* who) {
        const auto found = lines.periods.find({rep, who, s.delay});
        return Periods{found == lines.periods.end() ? std::vector<double>{} : found->second, {}};
      };
      addRepeat(s, at("ours"), at("peer"));
    }
  }
  for (const auto& [repeat, sample] : lines.costs) r.wineCosts.push_back(sample);
  for (const auto& [repeat, share] : lines.peerIdle) r.winePeerIdle.push_back(share);
  r.wineNote = "The Windows program " + r.wineBuild +
               " on its own Xvfb, its clicks "
               "seen by a Win32 recording window (times read by the window when the message "
               "arrives, 1 us steps); xdotool clicked the same window after each of our runs. Its "
               "figures count every period: the stall watch runs beside the Linux program only.";
  if (!ran)
    r.wineNote += " **The Wine run failed partway** (see its messages): what it finished is shown.";
}

// One repeat of a Linux timing scenario: ours, then xdotool, under the
// same busy loops when the scenario has any. Says both shares within 1 ms.
void measureTiming(LinuxBench& bench, const Plan& p, int periods, TimingScenario& s) {
  say(std::string(p.name));
  const BusyLoops load(p.busyLoops);
  const auto ours = p.whileDown ? bench.whileDownPeriods(p.delay, periods)
                                : bench.autoClickPeriods(p.delay, periods);
  const auto peer = bench.peerPeriods(p.delay, periods);
  const double promised = firingPeriodMs(p.delay);
  say("  within 1 ms: ours " +
      percent(closeness(ours.all, promised, targets::kWithinMs).percent(), 1) + " of " +
      std::to_string(ours.all.size()) + ", xdotool " +
      percent(closeness(peer.all, median(peer.all), targets::kWithinMs).percent(), 1) + " of " +
      std::to_string(peer.all.size()));
  addRepeat(s, ours, peer);
  addOutsideStalls(s, ours, peer);
}

RunResults run(const Options& o) {
  RunResults r;
  r.quick = o.quick;
  r.repeats = o.repeats;
  r.spans = costSpans(o.quick);
  r.machine.loadAtStart = loadAverages();
  const MachineBusy busy;
  for (const Plan& p : kLinuxPlan) {
    r.linux.push_back(scenario(p.name, p.delay, p.whileDown, p.busyLoops));
  }
  LinuxBench bench(o.program);
  for (int repeat = 1; repeat <= o.repeats; ++repeat) {
    say("repeat " + std::to_string(repeat) + " of " + std::to_string(o.repeats));
    say("the machine's wake-up noise");
    r.wakeNoise.push_back(measureWakeNoise(o.quick ? 50 : 1000, 10ms));
    for (std::size_t i = 0; i < std::size(kLinuxPlan); ++i) {
      const Plan& p = kLinuxPlan[i];
      measureTiming(bench, p, o.quick ? p.quickPeriods : p.fullPeriods, r.linux[i]);
    }
    say("reaction");
    const auto reactions = bench.reactions(o.quick ? 2 : 30);
    r.reactions.push_back(summarize(reactions));
    append(r.reactionTimes, reactions);
    say("cost: started with nothing latched, clicking, paused");
    r.costs.push_back(bench.cost(r.spans));
    say("the idle peer, xinput test-xi2");
    r.peerIdle.push_back(bench.peerIdle(r.spans));
    say("start-up");
    r.startups.push_back(summarize(bench.startups(o.quick ? 1 : 5)));
  }
  r.stalls = bench.stalls();
  r.linuxBinaryBytes = static_cast<double>(fs::file_size(o.program));
  r.strippedLinuxBinaryBytes = strippedSize(o.program);
  const fs::path exe = o.windowsBuild / "pressomat.exe";
  if (!o.windowsBuild.empty() && fs::exists(exe)) {
    r.windowsExeBytes = static_cast<double>(fs::file_size(exe));
  }
  measureWine(o, r);
  r.machine.over = busy.since();
  r.machine.loadAtEnd = loadAverages();
  return r;
}

void sayPeriods(const std::string& who, const std::vector<double>& periods) {
  std::string line = "  " + who + ":";
  for (const double p : periods) line += " " + fixed(p, 1);
  say(line);
}

// Only the scenarios asked for, said and not written: the machine's load
// at the start and the end is said with them.
void runOnly(const Options& o) {
  const bool known = std::any_of(std::begin(kLinuxPlan), std::end(kLinuxPlan),
                                 [&](const Plan& p) { return p.name == o.only; });
  if (!known) throw std::runtime_error("no scenario is named \"" + o.only + "\"");
  say("load averages at the start: " + loadAverages());
  LinuxBench bench(o.program);
  for (int repeat = 1; repeat <= o.repeats; ++repeat) {
    for (const Plan& p : kLinuxPlan) {
      if (p.name != o.only) continue;
      TimingScenario s = scenario(p.name, p.delay, p.whileDown, p.busyLoops);
      measureTiming(bench, p, o.quick ? p.quickPeriods : p.fullPeriods, s);
      sayPeriods("ours", s.oursPeriods);
      sayPeriods("xdotool", s.peerPeriods);
    }
  }
  say("load averages at the end: " + loadAverages());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = parse(argc, argv);
    // The recording window is read on this thread: on a busy machine, a
    // reader whose wake waits for other tasks' slices to end adds its own
    // lateness to every period it times, ours and the peer's alike. The
    // threads and programs it starts get the default.
    pressomat::askForShortSlices();
    if (!o.only.empty()) {
      runOnly(o);
      return 0;
    }
    const RunResults results = run(o);
    fs::create_directories(o.out);
    writePlot(results, o.out / "periods.png");
    writeReport(results, o.out / "results.md", "periods.png");
    const fs::path out = fs::absolute(o.out).lexically_normal();
    say("wrote " + (out / "results.md").string() + " and " + (out / "periods.png").string());
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "bench: " << e.what() << std::endl;
    return 1;
  }
}
