// The Windows program under Wine: its click timing beside xdotool clicking
// the same Win32 recording window, and what it costs while it waits. Prints
// which build it ran, then a line per period and per measured span:
//   build <program> <wine loader>
//   <repeat> <ours|peer> <delay> <milliseconds>
//   <repeat> cpu <idle|paused|peer> <program %> <wineserver %> <other processes %>
// where peer is Wine's own winver waiting, measured as ours is when idle.
// Usage: pressomat_wine_bench <repeats> <plan> ...
//   where a plan is <delay>:<periods>, or cpu:<settle ms>:<idle ms>:<paused ms>
//   (ours idle and paused, then the peer for the idle span)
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
#include "click_engine/firing_cadence.h"
#include "tests/e2e/windows/wine_session.h"

namespace {

using namespace pressomat::e2e;
using pressomat::bench::WineRole;
namespace fs = std::filesystem;

// Apart from where the program's window opens; the pointer rests on it, as
// Wine hands keys only to a window of its own.
constexpr int kLeft = 0, kTop = 0, kWidth = 300, kHeight = 200;

constexpr const char* kProgram = "pressomat.exe";
// The idle peer, a Wine program that does nothing at all: Wine's own About
// box, waiting in a dialog's message loop.
constexpr const char* kIdlePeer = "winver.exe";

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

// Under Wine a top-level window's X name is its caption; looked up from X,
// so that no Wine process of the prefix is started to look.
void waitForNamedWindow(const WineSession& session, const std::string& pattern) {
  const RunResult found = runToEnd({"xdotool", "search", "--sync", "--name", pattern},
                                   environmentWith({{"DISPLAY", session.display()}}), 30s);
  if (found.exitCode != 0) throw std::runtime_error("no window named " + pattern + " showed");
}

// The recorder, with the pointer resting on it.
void startRecorder(WineSession& session) {
  session.startRecorder(kLeft, kTop, kWidth, kHeight);
  session.xdotool(
      {"mousemove", std::to_string(kLeft + kWidth / 2), std::to_string(kTop + kHeight / 2)});
}

// Starts the program over the recorder, saved as started in "Auto-Click
// On/Off" with the left button chosen, and waits for its caption.
void startClicker(WineSession& session, int delay) {
  session.writeSettings({{"LeftButton", "1"}, {"Delay", std::to_string(delay)}, {"Option", "2"}});
  startRecorder(session);
  session.startProgram();
  waitForCaption(session, "Pressomat! [Started]");
}

// What the prefix's processes spend over `span`, the recorder left out;
// `image` names the program measured.
void printCpu(int repeat, const char* state, WineSession& session, std::chrono::milliseconds span,
              const char* image) {
  std::vector<pid_t> pids;
  std::vector<WineRole> roles;
  std::string names;
  for (const auto& process : pressomat::bench::processesOfPrefix(session.file("prefix"), image)) {
    if (process.role == WineRole::recorder) continue;
    pids.push_back(process.pid);
    roles.push_back(process.role);
    names += " " + process.name;
  }
  if (std::find(roles.begin(), roles.end(), WineRole::program) == roles.end()) {
    throw std::runtime_error(std::string("the process of ") + image + " was not found");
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
  printCpu(repeat, "idle", session, idle, kProgram);

  session.xdotool({"keydown", "Scroll_Lock"});
  std::this_thread::sleep_for(100ms);
  session.xdotool({"keyup", "Scroll_Lock"});
  waitForCaption(session, "Pressomat! [Paused]");
  std::this_thread::sleep_for(settle);
  printCpu(repeat, "paused", session, paused, kProgram);
  session.requestClose();
}

// The idle peer as ours when idle: a fresh copy of the prefix, the recorder
// beside it (its waiting costs wineserver too), measured once Wine settled.
void measurePeerCpu(int repeat, std::chrono::milliseconds settle, std::chrono::milliseconds idle) {
  WineSession session;
  startRecorder(session);
  session.startWine({kIdlePeer});
  waitForNamedWindow(session, "^About Wine");
  std::this_thread::sleep_for(settle);
  printCpu(repeat, "peer", session, idle, kIdlePeer);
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
  const auto promised = std::chrono::milliseconds(pressomat::firingPeriodMs(delay));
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
    const std::chrono::milliseconds settle(numbers[0]), idle(numbers[1]), paused(numbers[2]);
    measureCpu(repeat, settle, idle, paused);
    measurePeerCpu(repeat, settle, idle);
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
