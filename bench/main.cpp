// Measures the Linux program (and the Windows program under Wine) beside
// xdotool and writes results.md and periods.png.
//   pressomat_bench --program P [--windows-build DIR] [--wine-bench P] [--out DIR] [--quick] [--repeats N]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <tuple>
#include <stdexcept>
#include <string>

#include "bench/linux_bench.h"
#include "bench/results.h"
#include "tests/support/child_process.h"

namespace {

using namespace pressomat::bench;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Options {
  std::string program;
  fs::path windowsBuild;
  fs::path wineBench;
  fs::path out = "bench";
  bool quick = false;
  int repeats = 3;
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
    } else {
      throw std::runtime_error("unknown option " + arg);
    }
  }
  if (o.program.empty()) throw std::runtime_error("--program is needed");
  return o;
}

void say(const std::string& what) { std::cerr << "bench: " << what << std::endl; }

std::optional<double> strippedSize(const fs::path& program) {
  const fs::path copy = fs::temp_directory_path() / ("pressomat-stripped-" + std::to_string(getpid()));
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  const auto strip = pressomat::e2e::runToEnd({"strip", copy.string()},
                                              pressomat::e2e::environmentWith({}));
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
};

constexpr Plan kLinuxPlan[] = {
    {0, false, 200, 10, "Auto-Click On/Off, delay 0"},
    {15, false, 200, 10, "Auto-Click On/Off, delay 15"},
    {100, false, 60, 5, "Auto-Click On/Off, delay 100"},
    {1000, false, 20, 1, "Auto-Click On/Off, delay 1000"},
    {100, true, 50, 5, "Click while button is down, delay 100"},
};

void append(std::vector<double>& all, const std::vector<double>& more) {
  all.insert(all.end(), more.begin(), more.end());
}

// The Wine part runs in a program of its own (it shares the Wine test
// helpers); its lines are "<repeat> <ours|peer> <delay> <ms>".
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
  const fs::path lines = fs::temp_directory_path() / ("pressomat-wine-bench-" + std::to_string(getpid()));
  const std::string command = o.wineBench.string() + " " + std::to_string(o.repeats) +
                              " 100:40 1000:15 > " + lines.string();
  if (std::system(command.c_str()) != 0) {
    r.wineNote = "the Wine run failed (see its messages above).";
    fs::remove(lines);
    return;
  }
  r.wine = {{"Auto-Click On/Off, delay 100", 100, false, {}, {}, {}, {}, {}, {}},
            {"Auto-Click On/Off, delay 1000", 1000, false, {}, {}, {}, {}, {}, {}}};
  std::map<std::tuple<int, std::string, int>, std::vector<double>> periods;
  std::ifstream in(lines);
  int repeat = 0, delay = 0;
  std::string who;
  double ms = 0;
  while (in >> repeat >> who >> delay >> ms) periods[{repeat, who, delay}].push_back(ms);
  fs::remove(lines);
  for (TimingScenario& s : r.wine) {
    for (int rep = 1; rep <= o.repeats; ++rep) {
      const auto& ours = periods[{rep, "ours", s.delay}];
      const auto& peer = periods[{rep, "peer", s.delay}];
      s.ours.push_back(summarize(ours));
      s.peer.push_back(summarize(peer));
      append(s.oursPeriods, ours);
      append(s.peerPeriods, peer);
    }
  }
  r.wineNote = "The Windows program (`pressomat.exe`) under Wine on its own Xvfb, its clicks "
               "seen by a Win32 recording window (times read by the window when the message "
               "arrives, 1 us steps); xdotool clicked the same window after each of our runs. Its "
               "figures count every period: the stall watch runs beside the Linux program only.";
}

RunResults run(const Options& o) {
  RunResults r;
  r.quick = o.quick;
  r.repeats = o.repeats;
  for (const Plan& p : kLinuxPlan) {
    r.linux.push_back({p.name, p.delay, p.whileDown, {}, {}, {}, {}, {}, {}});
  }
  LinuxBench bench(o.program);
  for (int repeat = 1; repeat <= o.repeats; ++repeat) {
    say("repeat " + std::to_string(repeat) + " of " + std::to_string(o.repeats));
    say("the machine's wake-up noise");
    r.wakeNoise.push_back(measureWakeNoise(o.quick ? 50 : 1000, 10ms));
    for (std::size_t i = 0; i < std::size(kLinuxPlan); ++i) {
      const Plan& p = kLinuxPlan[i];
      TimingScenario& s = r.linux[i];
      const int periods = o.quick ? p.quickPeriods : p.fullPeriods;
      say(std::string(p.name));
      const auto ours = p.whileDown ? bench.whileDownPeriods(p.delay, periods)
                                    : bench.autoClickPeriods(p.delay, periods);
      const auto peer = bench.peerPeriods(p.delay, periods);
      s.ours.push_back(summarize(ours.all));
      s.peer.push_back(summarize(peer.all));
      s.oursOutsideStalls.push_back(summarize(ours.outsideStalls));
      s.peerOutsideStalls.push_back(summarize(peer.outsideStalls));
      append(s.oursPeriods, ours.all);
      append(s.peerPeriods, peer.all);
    }
    say("reaction");
    const auto reactions = bench.reactions(o.quick ? 2 : 30);
    r.reactions.push_back(summarize(reactions));
    append(r.reactionTimes, reactions);
    say("cost");
    r.costs.push_back(bench.cost(o.quick ? 500ms : 8s));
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
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = parse(argc, argv);
    const RunResults results = run(o);
    fs::create_directories(o.out);
    writePlot(results, o.out / "periods.png");
    writeReport(results, o.out / "results.md", "periods.png");
    say("wrote " + (o.out / "results.md").string() + " and " + (o.out / "periods.png").string());
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "bench: " << e.what() << std::endl;
    return 1;
  }
}
