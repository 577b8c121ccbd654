// The Windows program under Wine: its click timing beside xdotool clicking
// the same Win32 recording window, and what it costs while it waits. Prints
// which build it ran, then a line per period and per measured span:
//   build <program> <wine loader>
//   <repeat> <ours|peer> <delay> <milliseconds>
//   <repeat> cpu <idle|paused> <program %> <wineserver %> <other processes %>
// Usage: pressomat_wine_bench <repeats> <plan> ...
//   where a plan is <delay>:<periods>, or cpu:<settle ms>:<idle ms>:<paused ms>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/process_cpu.h"
#include "bench/wine_processes.h"
#include "tests/e2e/windows/wine_session.h"

namespace {

using namespace pressomat::e2e;
using pressomat::bench::WineRole;
namespace fs = std::filesystem;

// Apart from where the program's window opens; the pointer rests on it, as
// Wine hands keys only to a window of its own.
constexpr int kLeft = 0, kTop = 0, kWidth = 300, kHeight = 200;

// Times of the left presses the recorder saw, from the `from`-th event on.
std::vector<double> leftPresses(const WineSession& session, std::size_t from) {
  const auto events = session.recorderEvents();
  std::vector<double> times;
  for (std::size_t i = from; i < events.size(); ++i) {
    if (events[i].press && events[i].button == 1) times.push_back(events[i].receivedMs);
  }
  return times;
}

std::vector<double> waitForPresses(const WineSession& session, std::size_t from, std::size_t count,
                                   std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  auto times = leftPresses(session, from);
  while (times.size() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    times = leftPresses(session, from);
  }
  return times;
}

void waitForCaption(WineSession& session, const std::string& caption) {
  const auto window =
      session.waitForWindow([&](const ProbedWindow& w) { return w.caption == caption; });
  if (window.caption != caption) throw std::runtime_error("the program did not show " + caption);
}

// Starts the program over the recorder, saved as started in "Auto-Click
// On/Off" with the left button chosen, and waits for its caption.
void startClicker(WineSession& session, int delay) {
  session.writeSettings({{"LeftButton", "1"}, {"Delay", std::to_string(delay)}, {"Option", "2"}});
  session.startRecorder(kLeft, kTop, kWidth, kHeight);
  session.xdotool(
      {"mousemove", std::to_string(kLeft + kWidth / 2), std::to_string(kTop + kHeight / 2)});
  session.startProgram();
  waitForCaption(session, "Pressomat! [Started]");
}

// What the prefix's processes spend over `span`, the recorder left out.
void printCpu(int repeat, const char* state, WineSession& session, std::chrono::milliseconds span) {
  std::vector<pid_t> pids;
  std::vector<WineRole> roles;
  std::string names;
  for (const auto& process : pressomat::bench::processesOfPrefix(session.file("prefix"))) {
    if (process.role == WineRole::recorder) continue;
    pids.push_back(process.pid);
    roles.push_back(process.role);
    names += " " + process.name;
  }
  if (std::find(roles.begin(), roles.end(), WineRole::program) == roles.end()) {
    throw std::runtime_error("the program's process was not found");
  }
  std::cerr << "wine bench: " << state << ":" << names << std::endl;
  const pressomat::bench::CpuSpan cpu(pids);
  std::this_thread::sleep_for(span);
  const std::vector<double> shares = cpu.percents();
  double program = 0, server = 0, others = 0;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    // What ended meanwhile (Wine's start-up helpers) cannot be read any more.
    if (std::isnan(shares[i])) continue;
    switch (roles[i]) {
      case WineRole::program: program += shares[i]; break;
      case WineRole::server: server += shares[i]; break;
      default: others += shares[i]; break;
    }
  }
  std::printf("%d cpu %s %.4f %.4f %.4f\n", repeat, state, program, server, others);
  std::fflush(stdout);
}

// Started with nothing latched, then paused by Scroll Lock; each state is
// measured after it settled, with no probe of the window running.
void measureCpu(int repeat, std::chrono::milliseconds settle, std::chrono::milliseconds idle,
                std::chrono::milliseconds paused) {
  WineSession session;
  startClicker(session, 100);
  std::this_thread::sleep_for(settle);
  printCpu(repeat, "idle", session, idle);

  session.xdotool({"keydown", "Scroll_Lock"});
  std::this_thread::sleep_for(100ms);
  session.xdotool({"keyup", "Scroll_Lock"});
  waitForCaption(session, "Pressomat! [Paused]");
  std::this_thread::sleep_for(settle);
  printCpu(repeat, "paused", session, paused);
  session.requestClose();
}

void print(int repeat, const char* who, int delay, const std::vector<double>& times) {
  for (std::size_t i = 1; i < times.size(); ++i) {
    std::printf("%d %s %d %.3f\n", repeat, who, delay, times[i] - times[i - 1]);
  }
  std::fflush(stdout);
}

void measure(int repeat, int delay, int periods) {
  WineSession session;
  startClicker(session, delay);

  // A person's press, held for the tick to see it, latches the left button.
  session.xdotool({"mousedown", "1"});
  std::this_thread::sleep_for(100ms);
  session.xdotool({"mouseup", "1"});
  std::this_thread::sleep_for(300ms);
  const std::size_t afterLatch = session.recorderEvents().size();
  const auto promised = std::chrono::milliseconds(15 * std::max(1, (delay + 14) / 15));
  print(repeat, "ours", delay,
        waitForPresses(session, afterLatch, static_cast<std::size_t>(periods) + 1,
                       promised * (periods + 1) + 5s));

  session.requestClose();
  std::this_thread::sleep_for(1s);
  const std::size_t beforePeer = session.recorderEvents().size();
  // The session's own xdotool gives up after 10 s, too soon at 1000 ms.
  const RunResult peer = runToEnd({"xdotool", "click", "--repeat", std::to_string(periods + 1),
                                   "--delay", std::to_string(delay), "1"},
                                  environmentWith({{"DISPLAY", session.display()}}),
                                  std::chrono::milliseconds((delay + 100) * (periods + 1)) + 10s);
  if (peer.exitCode != 0) throw std::runtime_error("xdotool click failed: " + peer.output);
  print(repeat, "peer", delay,
        waitForPresses(session, beforePeer, static_cast<std::size_t>(periods) + 1, 5s));
}

// "<delay>:<periods>" or "cpu:<settle ms>:<idle ms>:<paused ms>".
void runPlan(int repeat, const std::string& plan) {
  std::vector<int> numbers;
  std::size_t at = plan.rfind("cpu:", 0) == 0 ? 4 : 0;
  while (at <= plan.size()) {
    const std::size_t colon = std::min(plan.find(':', at), plan.size());
    numbers.push_back(std::stoi(plan.substr(at, colon - at)));
    at = colon + 1;
  }
  if (plan.rfind("cpu:", 0) == 0 && numbers.size() == 3) {
    measureCpu(repeat, std::chrono::milliseconds(numbers[0]), std::chrono::milliseconds(numbers[1]),
               std::chrono::milliseconds(numbers[2]));
  } else if (numbers.size() == 2) {
    measure(repeat, numbers[0], numbers[1]);
  } else {
    throw std::runtime_error("cannot read the plan " + plan);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: pressomat_wine_bench <repeats> <delay>:<periods>|"
                 "cpu:<settle ms>:<idle ms>:<paused ms> ...\n";
    return 2;
  }
  std::string templ = (fs::temp_directory_path() / "pressomat-wine-bench-XXXXXX").string();
  if (!mkdtemp(templ.data())) return 1;
  const std::string prefix = templ + "/template";
  try {
    if (makeWinePrefixTemplate(prefix) != 0) throw std::runtime_error("no Wine prefix");
    setenv("PRESSOMAT_WINE_TEMPLATE", prefix.c_str(), 1);
    std::printf("build %s %s\n", windowsBuildPath("pressomat.exe").c_str(), wineLoader().c_str());
    const int repeats = std::stoi(argv[1]);
    for (int repeat = 1; repeat <= repeats; ++repeat) {
      for (int i = 2; i < argc; ++i) runPlan(repeat, argv[i]);
    }
  } catch (const std::exception& e) {
    std::cerr << "wine bench: " << e.what() << std::endl;
    fs::remove_all(templ);
    return 1;
  }
  fs::remove_all(templ);
  return 0;
}
