// The Windows program's click timing under Wine, beside xdotool clicking the
// same Win32 recording window. Prints one line per period:
//   <repeat> <ours|peer> <delay> <milliseconds>
// Usage: pressomat_wine_bench <repeats> <delay>:<periods> ...
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/windows/wine_session.h"

namespace {

using namespace pressomat::e2e;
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

std::vector<double> waitForPresses(const WineSession& session, std::size_t from,
                                   std::size_t count, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  auto times = leftPresses(session, from);
  while (times.size() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    times = leftPresses(session, from);
  }
  return times;
}

void print(int repeat, const char* who, int delay, const std::vector<double>& times) {
  for (std::size_t i = 1; i < times.size(); ++i) {
    std::printf("%d %s %d %.3f\n", repeat, who, delay, times[i] - times[i - 1]);
  }
  std::fflush(stdout);
}

void measure(int repeat, int delay, int periods) {
  WineSession session;
  session.writeSettings({{"LeftButton", "1"}, {"Delay", std::to_string(delay)}, {"Option", "2"}});
  session.startRecorder(kLeft, kTop, kWidth, kHeight);
  session.xdotool({"mousemove", std::to_string(kLeft + kWidth / 2),
                   std::to_string(kTop + kHeight / 2)});
  session.startProgram();
  const auto started = session.waitForWindow(
      [](const ProbedWindow& w) { return w.caption == "Pressomat! [Started]"; });
  if (started.caption != "Pressomat! [Started]") throw std::runtime_error("it did not start");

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
  const RunResult peer = runToEnd(
      {"xdotool", "click", "--repeat", std::to_string(periods + 1), "--delay",
       std::to_string(delay), "1"},
      environmentWith({{"DISPLAY", session.display()}}),
      std::chrono::milliseconds((delay + 100) * (periods + 1)) + 10s);
  if (peer.exitCode != 0) throw std::runtime_error("xdotool click failed: " + peer.output);
  print(repeat, "peer", delay,
        waitForPresses(session, beforePeer, static_cast<std::size_t>(periods) + 1, 5s));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: pressomat_wine_bench <repeats> <delay>:<periods> ...\n";
    return 2;
  }
  std::string templ = (fs::temp_directory_path() / "pressomat-wine-bench-XXXXXX").string();
  if (!mkdtemp(templ.data())) return 1;
  const std::string prefix = templ + "/template";
  try {
    if (makeWinePrefixTemplate(prefix) != 0) throw std::runtime_error("no Wine prefix");
    setenv("PRESSOMAT_WINE_TEMPLATE", prefix.c_str(), 1);
    const int repeats = std::stoi(argv[1]);
    for (int repeat = 1; repeat <= repeats; ++repeat) {
      for (int i = 2; i < argc; ++i) {
        const std::string plan = argv[i];
        const auto colon = plan.find(':');
        measure(repeat, std::stoi(plan.substr(0, colon)), std::stoi(plan.substr(colon + 1)));
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "wine bench: " << e.what() << std::endl;
    fs::remove_all(templ);
    return 1;
  }
  fs::remove_all(templ);
  return 0;
}
