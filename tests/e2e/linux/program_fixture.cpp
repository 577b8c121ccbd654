#include "tests/e2e/linux/program_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <thread>

#include "settings/ini_document.h"
#include "tests/support/control_place.h"

namespace pressomat::e2e {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::vector<std::optional<std::string>> sixValuesIn(const std::string& text) {
  const IniDocument doc = IniDocument::parse(text);
  std::vector<std::optional<std::string>> values;
  for (const char* key : kSixKeys) values.push_back(doc.get("Settings", key));
  return values;
}

std::string settingsText(const SixValues& values) {
  std::string text = "[Settings]\n";
  for (std::size_t i = 0; i < std::size(kSixKeys); ++i) {
    text += std::string(kSixKeys[i]) + "=" + values.at(i) + "\n";
  }
  return text;
}

std::vector<Time> pressTimes(const std::vector<ButtonEvent>& events, unsigned int button) {
  std::vector<Time> times;
  for (const ButtonEvent& e : events) {
    if (e.press && e.button == button) times.push_back(e.serverMs);
  }
  return times;
}

std::vector<double> pressesReceived(const std::vector<ButtonEvent>& events, unsigned int button) {
  std::vector<double> times;
  for (const ButtonEvent& e : events) {
    if (e.press && e.button == button) times.push_back(e.receivedMs);
  }
  return times;
}

double nowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string timesAfter(const std::vector<double>& times, double fromMs) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1);
  for (const double t : times) text << " +" << t - fromMs;
  return text.str();
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

void LinuxProgramFixture::SetUp() {
  homeFolder_ = std::make_unique<test_support::TempFolder>("pressomat-e2e-");
  home_ = homeFolder_->path();
  fs::create_directories(home_ / "config");
  fs::create_directories(home_ / "runtime");
  chmod((home_ / "runtime").c_str(), 0700);
  xvfb_ = std::make_unique<XvfbServer>(XvfbServer::Lifetime::endsWithLastClient, screens_);
  client_ = std::make_unique<XTestClient>(xvfb_->display());
}

void LinuxProgramFixture::TearDown() {
  programs_.clear();
  client_.reset();
  xvfb_.reset();
  homeFolder_.reset();
}

Environment LinuxProgramFixture::environment() const {
  // Its own runtime folder, so tests running side by side do not meet each
  // other's single-instance lock. An X11 session whatever session runs the
  // tests, so the program reads input through the X server.
  Environment changes{{"DISPLAY", xvfb_->display()},
                      {"XDG_CONFIG_HOME", (home_ / "config").string()},
                      {"XDG_RUNTIME_DIR", (home_ / "runtime").string()},
                      {"WAYLAND_DISPLAY", ""},
                      {"XDG_SESSION_TYPE", ""}};
  for (const auto& [name, value] : environmentChanges_) changes[name] = value;
  return environmentWith(changes);
}

fs::path LinuxProgramFixture::settingsFile() const {
  return home_ / "config" / "pressomat" / "settings.ini";
}

ChildProcess& LinuxProgramFixture::startProgram(const std::vector<std::string>& launcher,
                                                const std::string& stderrFile,
                                                const std::vector<std::string>& programArguments) {
  std::vector<std::string> argv(launcher);
  argv.push_back(PRESSOMAT_PROGRAM);
  argv.insert(argv.end(), programArguments.begin(), programArguments.end());
  ChildOptions options;
  options.errorFile = stderrFile;
  programs_.emplace_back(std::make_unique<ChildProcess>(argv, environment(), options));
  return *programs_.back();
}

Window LinuxProgramFixture::startAndWaitForWindow(const std::string& stderrFile) {
  startProgram({}, stderrFile);
  const auto window = client_->waitForWindowOfClass(kProgramClass, 15s);
  if (!window) throw std::runtime_error("the program's window did not show");
  return *window;
}

Window LinuxProgramFixture::startClicking(const std::string& settings,
                                          const std::string& stderrFile) {
  writeFile(settingsFile(), settings);
  const Window window = startAndWaitForWindow(stderrFile);
  const std::string caption = client_->waitForWindowName(window, kStarted, 5s);
  if (caption != kStarted) {
    throw std::runtime_error("the program did not start clicking; its caption: " + caption);
  }
  pointAtRecorder();
  return window;
}

void LinuxProgramFixture::xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  const RunResult run = runToEnd(argv, environment());
  ASSERT_EQ(run.exitCode, 0) << "xdotool " << args.front() << ": " << run.output;
}

void LinuxProgramFixture::tapKey(const std::string& key) {
  xdotool({"keydown", key});
  std::this_thread::sleep_for(80ms);
  xdotool({"keyup", key});
}

void LinuxProgramFixture::clickButton(int button) {
  xdotool({"mousedown", std::to_string(button)});
  std::this_thread::sleep_for(80ms);
  xdotool({"mouseup", std::to_string(button)});
}

bool LinuxProgramFixture::latchButton(int button, std::chrono::milliseconds limit) {
  xdotool({"mousedown", std::to_string(button)});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  xdotool({"mouseup", std::to_string(button)});
  client_->clearRecorded();
  // Every press from here on is the program's.
  return eventually(
      [&] {
        client_->record(20ms);
        for (const ButtonEvent& e : client_->recorded())
          if (e.press && e.button == static_cast<unsigned int>(button)) return true;
        return false;
      },
      limit);
}

bool LinuxProgramFixture::pressKeyUntil(const std::string& key, const std::function<bool()>& seen,
                                        std::chrono::milliseconds limit) {
  xdotool({"keydown", key});
  const bool shown = eventually(seen, limit);
  xdotool({"keyup", key});
  return shown;
}

std::vector<Time> LinuxProgramFixture::waitForPresses(std::size_t count,
                                                      std::chrono::milliseconds limit) {
  client_->clearRecorded();
  std::vector<Time> presses;
  eventually(
      [&] {
        client_->record(20ms);
        presses = pressTimes(client_->recorded(), Button1);
        return presses.size() >= count;
      },
      limit);
  return presses;
}

std::vector<double> LinuxProgramFixture::recordUntilPresses(std::size_t count,
                                                            std::chrono::milliseconds limit) {
  eventually(
      [&] {
        client_->record(20ms);
        return pressesReceived(client_->recorded(), Button1).size() >= count;
      },
      limit);
  return pressesReceived(client_->recorded(), Button1);
}

void LinuxProgramFixture::pointAtRecorder() {
  if (!recorderOpen_) client_->openRecorder(kRecorderX, kRecorderY, kRecorderSize, kRecorderSize);
  recorderOpen_ = true;
  xdotool({"mousemove", std::to_string(kTargetX), std::to_string(kTargetY)});
}

void LinuxProgramFixture::clickControl(Window window, std::string_view control, int clicks,
                                       unsigned dpi) {
  const auto origin = client_->geometry(window);
  const auto place = test_support::controlPlace(control, dpi);
  xdotool({"mousemove", std::to_string(origin.x + place.centreX()),
           std::to_string(origin.y + place.centreY())});
  xdotool({"click", "--repeat", std::to_string(clicks), "--delay", "60", "1"});
}

std::vector<Time> LinuxProgramFixture::recordPresses(std::chrono::milliseconds duration) {
  client_->clearRecorded();
  client_->record(duration);
  return pressTimes(client_->recorded(), Button1);
}

}  // namespace pressomat::e2e
