#include "bench/linux_bench.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "bench/process_cpu.h"
#include "bench/results.h"
#include "bench/stats.h"
#include "click_engine/firing_cadence.h"
#include "tests/support/process_memory.h"

namespace pressomat::bench {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kClass = "pressomat";
constexpr const char* kStarted = "Pressomat! [Started]";
constexpr const char* kPaused = "Pressomat! [Paused]";
// The recording window, well apart from the centred program, and the
// pointer in its middle.
constexpr int kRecorderX = 20, kRecorderY = 20, kRecorderSize = 300;
constexpr int kTargetX = 170, kTargetY = 170;

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Watches the root window for windows being mapped, on a connection of its
// own, so the moment of mapping is seen as the server reports it.
class MapWatcher {
 public:
  explicit MapWatcher(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (!display_) throw std::runtime_error("cannot open display " + display);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, True);
  }
  ~MapWatcher() { XCloseDisplay(display_); }
  MapWatcher(const MapWatcher&) = delete;
  MapWatcher& operator=(const MapWatcher&) = delete;

  // The moment a window of `resClass` was mapped, read as soon as the
  // server said so; nullopt after `timeout`.
  std::optional<Clock::time_point> waitForMap(const std::string& resClass,
                                              std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify && isOfClass(event.xmap.window, resClass)) return Clock::now();
      }
      pollfd p{ConnectionNumber(display_), POLLIN, 0};
      poll(&p, 1, 5);
    }
    return std::nullopt;
  }

 private:
  bool isOfClass(Window window, const std::string& resClass) {
    XClassHint hint{};
    if (!XGetClassHint(display_, window, &hint)) return false;
    const bool match = hint.res_name && resClass == hint.res_name;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return match;
  }

  Display* display_;
};

// Times are taken when each event reaches the recorder: the server's own
// stamps come in whole milliseconds, too coarse for sub-millisecond jitter.
std::vector<double> pressTimes(const std::vector<e2e::ButtonEvent>& events, unsigned int button) {
  std::vector<double> times;
  for (const auto& e : events) {
    if (e.press && e.button == button) times.push_back(e.receivedMs);
  }
  return times;
}

}  // namespace

LinuxBench::LinuxBench(std::string program) : program_(std::move(program)) {
  std::string templ = (fs::temp_directory_path() / "pressomat-bench-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
  home_ = templ;
  fs::create_directories(home_ / "config");
  fs::create_directories(home_ / "runtime");
  chmod((home_ / "runtime").c_str(), 0700);
  xvfb_ = std::make_unique<e2e::XvfbServer>();
  client_ = std::make_unique<e2e::XTestClient>(xvfb_->display());
  client_->openRecorder(kRecorderX, kRecorderY, kRecorderSize, kRecorderSize);
  xdotool({"mousemove", std::to_string(kTargetX), std::to_string(kTargetY)});
}

LinuxBench::~LinuxBench() {
  running_.reset();
  client_.reset();
  xvfb_.reset();
  std::error_code ignored;
  fs::remove_all(home_, ignored);
}

e2e::Environment LinuxBench::environment() const {
  return e2e::environmentWith({{"DISPLAY", xvfb_->display()},
                               {"XDG_CONFIG_HOME", (home_ / "config").string()},
                               {"XDG_RUNTIME_DIR", (home_ / "runtime").string()}});
}

void LinuxBench::save(const SavedChoices& c) {
  const fs::path file = home_ / "config" / "pressomat" / "settings.ini";
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "[Settings]\nLeftButton=" << c.left << "\nMiddleButton=" << c.middle
                      << "\nRightButton=" << c.right << "\nDblClick=0\nDelay=" << c.delay
                      << "\nOption=" << c.option << "\n";
}

e2e::ChildProcess& LinuxBench::start(const SavedChoices& choices, const std::string& caption) {
  save(choices);
  running_ = std::make_unique<e2e::ChildProcess>(std::vector<std::string>{program_}, environment());
  const auto window = client_->waitForWindowOfClass(kClass, 15s);
  if (!window) throw std::runtime_error("the program's window did not show");
  window_ = *window;
  if (client_->waitForWindowName(window_, caption, 5s) != caption) {
    throw std::runtime_error("the program did not show \"" + caption + "\"");
  }
  return *running_;
}

void LinuxBench::end() {
  if (!running_) return;
  client_->closeWindow(window_);
  if (!running_->waitFor(5s)) running_->stop();
  running_.reset();
  // Its last clicks must not reach the next measurement.
  client_->record(50ms);
  client_->clearRecorded();
}

void LinuxBench::xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  const e2e::RunResult run = e2e::runToEnd(argv, environment());
  if (run.exitCode != 0) throw std::runtime_error("xdotool failed: " + run.output);
}

// A person's press: held long enough for a 15 ms tick to see it down.
void LinuxBench::press(unsigned int button, std::chrono::milliseconds hold) {
  xdotool({"mousedown", std::to_string(button)});
  client_->record(hold);
  xdotool({"mouseup", std::to_string(button)});
}

void LinuxBench::tapKey(const std::string& key) {
  xdotool({"keydown", key});
  client_->record(80ms);
  xdotool({"keyup", key});
}

std::vector<double> LinuxBench::recordPresses(std::size_t count, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline && pressTimes(client_->recorded(), Button1).size() < count) {
    client_->record(20ms);
  }
  return pressTimes(client_->recorded(), Button1);
}

Periods LinuxBench::periodsBetween(const std::vector<double>& times) const {
  Periods found;
  for (std::size_t i = 1; i < times.size(); ++i) {
    const double period = times[i] - times[i - 1];
    found.all.push_back(period);
    if (!stallWatch_.stalledWithin(times[i - 1], times[i])) found.outsideStalls.push_back(period);
  }
  return found;
}

void LinuxBench::minimise() { xdotool({"windowunmap", std::to_string(window_)}); }

Periods LinuxBench::autoClickPeriods(int delay, int periods) {
  start({.left = 1, .delay = delay, .option = 2}, kStarted);
  minimise();
  press(Button1, 60ms);  // latches the left button
  client_->record(200ms);
  client_->clearRecorded();
  const auto promised = std::chrono::milliseconds(firingPeriodMs(delay));
  auto times = recordPresses(static_cast<std::size_t>(periods) + 1, promised * (periods + 1) + 3s);
  end();
  return periodsBetween(times);
}

Periods LinuxBench::whileDownPeriods(int delay, int periods) {
  start({.left = 1, .delay = delay, .option = 1}, kStarted);
  minimise();
  client_->clearRecorded();
  xdotool({"mousedown", "1"});
  // The first press is ours; each re-click after it is a release and a press.
  const auto promised = std::chrono::milliseconds(firingPeriodMs(delay));
  auto times = recordPresses(static_cast<std::size_t>(periods) + 2, promised * (periods + 2) + 3s);
  xdotool({"mouseup", "1"});
  end();
  if (!times.empty()) times.erase(times.begin());
  return periodsBetween(times);
}

Periods LinuxBench::peerPeriods(int delay, int periods) {
  client_->clearRecorded();
  e2e::ChildProcess peer({"xdotool", "click", "--repeat", std::to_string(periods + 1), "--delay",
                          std::to_string(delay), "1"},
                         environment());
  const auto deadline = Clock::now() + std::chrono::milliseconds((delay + 50) * (periods + 1)) + 5s;
  while (peer.running() && Clock::now() < deadline) client_->record(20ms);
  client_->record(50ms);
  return periodsBetween(pressTimes(client_->recorded(), Button1));
}

std::vector<double> LinuxBench::reactions(int presses) {
  // At 1000 ms the latch's own click stands alone: the next comes a second later.
  start({.left = 1, .delay = 1000, .option = 2}, kStarted);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pause(100, 400);
  std::vector<double> found;
  for (int i = 0; i < presses; ++i) {
    client_->clearRecorded();
    press(Button1, 80ms);
    client_->record(30ms);
    // The user's press and release, then the program's click: the latch's
    // first click waits for the user to let go, since the server would
    // swallow a press while the user holds the button. The reaction runs
    // from the release, the first moment the click can arrive.
    const auto& events = client_->recorded();
    std::size_t at = 0;
    while (at < events.size() && !(events[at].press && events[at].button == Button1)) ++at;
    const auto isButton1 = [&](std::size_t e, bool press) {
      return e < events.size() && events[e].button == Button1 && events[e].press == press;
    };
    if (isButton1(at + 1, false) && isButton1(at + 2, true)) {
      // Both stamped by the server as it made them: the user's release
      // reaches us only after xdotool has ended, while the recorder was not
      // reading.
      found.push_back(static_cast<double>(events[at + 2].serverMs - events[at + 1].serverMs));
    }
    client_->record(std::chrono::milliseconds(pause(random)));
    press(Button1, 80ms);  // unlatches, sending nothing
    client_->record(std::chrono::milliseconds(pause(random)));
  }
  end();
  return found;
}

CpuShare LinuxBench::measureCpu(pid_t pid, std::chrono::milliseconds span) {
  const CpuSpan cpu({pid, xvfb_->pid()});
  client_->record(span);
  const std::vector<double> shares = cpu.percents();
  return {.program = shares[0], .server = shares[1]};
}

CostSample LinuxBench::cost(const CostSpans& spans) {
  CostSample sample;
  const pid_t pid =
      start({.left = 1, .middle = 1, .right = 1, .delay = 0, .option = 2}, kStarted).pid();
  client_->record(spans.settle);
  sample.idle = measureCpu(pid, spans.idle);

  for (unsigned int button : {Button1, Button2, Button3}) press(button, 60ms);
  client_->record(200ms);
  client_->clearRecorded();
  sample.clicking = measureCpu(pid, spans.clicking);
  const double seconds = std::chrono::duration<double>(spans.clicking).count();
  for (unsigned int b = 0; b < 3; ++b) {
    sample.clicksPerSecond[b] =
        static_cast<double>(pressTimes(client_->recorded(), Button1 + b).size()) / seconds;
  }

  minimise();
  client_->record(spans.settle);
  sample.clickingMinimised = measureCpu(pid, spans.clicking);

  tapKey("Scroll_Lock");
  if (client_->waitForWindowName(window_, kPaused, 5s) != kPaused) {
    throw std::runtime_error("the program did not pause");
  }
  client_->record(spans.settle);
  sample.paused = measureCpu(pid, spans.paused);
  sample.peakRssKiB = peakRssKiB(pid);
  sample.anonymousRssKiB = static_cast<double>(test_support::statusKb(pid, "RssAnon"));
  sample.fileRssKiB = static_cast<double>(test_support::statusKb(pid, "RssFile"));
  end();
  return sample;
}

CpuShare LinuxBench::peerIdle(const CostSpans& spans) {
  client_->clearRecorded();
  e2e::ChildOptions quiet;
  quiet.outputFile = "/dev/null";
  e2e::ChildProcess peer({"xinput", "test-xi2", "--root"}, environment(), quiet);
  client_->record(spans.settle);
  if (!peer.running()) throw std::runtime_error("xinput test-xi2 ended early");
  const CpuShare share = measureCpu(peer.pid(), spans.idle);
  peer.stop();
  return share;
}

std::vector<double> LinuxBench::startups(int starts) {
  std::vector<double> found;
  MapWatcher watcher(xvfb_->display());
  for (int i = 0; i < starts; ++i) {
    save({});
    const auto launched = Clock::now();
    running_ =
        std::make_unique<e2e::ChildProcess>(std::vector<std::string>{program_}, environment());
    const auto mapped = watcher.waitForMap(kClass, 15s);
    if (!mapped) throw std::runtime_error("the program's window did not show");
    found.push_back(milliseconds(*mapped - launched));
    const auto window = client_->waitForWindowOfClass(kClass, 5s);
    if (window) window_ = *window;
    end();
  }
  return found;
}

}  // namespace pressomat::bench
