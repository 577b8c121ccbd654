// The Linux program measured on a private Xvfb: its clicks seen by our own
// recording window, its CPU time and memory read from /proc, and xdotool
// clicking the same window as the peer.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/cost_sample.h"
#include "bench/wake_noise.h"
#include "tests/support/child_process.h"
#include "tests/support/x_test_client.h"
#include "tests/support/xvfb_server.h"

namespace pressomat::bench {

struct SavedChoices {
  int left = 0, middle = 0, right = 0;
  int delay = 1;
  int option = 0;  // 0 Disable, 1 Click while button is down, 2 Auto-Click On/Off
};

// The periods (ms) between successive presses.
struct Periods {
  std::vector<double> all;
  std::vector<double> outsideStalls;  // those the machine did not stall in
};

class LinuxBench {
 public:
  explicit LinuxBench(std::string program);
  ~LinuxBench();
  LinuxBench(const LinuxBench&) = delete;
  LinuxBench& operator=(const LinuxBench&) = delete;

  // Periods (ms) between the program's left presses, latched in
  // "Auto-Click On/Off" at `delay`.
  Periods autoClickPeriods(int delay, int periods);
  // Periods between its re-presses while the left button is held, in
  // "Click while button is down".
  Periods whileDownPeriods(int delay, int periods);
  // Periods of `xdotool click --repeat N --delay D 1` on the same window.
  Periods peerPeriods(int delay, int periods);
  // From each latching press to the first click it brings (ms).
  std::vector<double> reactions(int presses);
  CostSample cost(const CostSpans& spans);
  // The idle peer: `xinput test-xi2 --root`, an X client waiting on the
  // same raw events, and the server beside it.
  CpuShare peerIdle(const CostSpans& spans);
  // From launch until its window is mapped (ms).
  std::vector<double> startups(int starts);
  // Machine stalls seen so far.
  std::size_t stalls() const { return stallWatch_.stalls(); }

 private:
  e2e::Environment environment() const;
  void save(const SavedChoices& choices);
  e2e::ChildProcess& start(const SavedChoices& choices, const std::string& caption);
  void end();
  void xdotool(const std::vector<std::string>& args);
  // What a window manager does when Start minimises the window (Xvfb has
  // none): it unmaps it, and the X server no longer draws its counters.
  void minimise();
  void press(unsigned int button, std::chrono::milliseconds hold);
  void tapKey(const std::string& key);
  // Keeps the recorder's events until `count` left presses arrived or `limit` passed.
  std::vector<double> recordPresses(std::size_t count, std::chrono::milliseconds limit);
  // Records for `span` while reading what `pid` and the server spent.
  CpuShare measureCpu(pid_t pid, std::chrono::milliseconds span);
  Periods periodsBetween(const std::vector<double>& times) const;

  std::string program_;
  std::filesystem::path home_;
  std::unique_ptr<e2e::XvfbServer> xvfb_;
  std::unique_ptr<e2e::XTestClient> client_;
  std::unique_ptr<e2e::ChildProcess> running_;
  Window window_ = 0;
  StallWatch stallWatch_;
};

}  // namespace pressomat::bench
