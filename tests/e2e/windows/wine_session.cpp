#include "tests/e2e/windows/wine_session.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace pressomat::e2e {
namespace {

namespace fs = std::filesystem;

// A session's programs run in the background, all they print in their log,
// each leading a process group of its own: ending one ends the processes
// Wine started for it too.
ChildOptions inBackground(const std::string& logFile) {
  return {.outputFile = logFile, .errorFile = logFile, .ownProcessGroup = true};
}

Environment wineEnvironment() {
  Environment environment = {
      {"WINEDEBUG", "-all"},
      // No Mono or Gecko installers, no desktop menu entries.
      {"WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d"},
  };
  // wine64 called by its own path: what Wine starts itself (wineboot's
  // programs) must come from the same loader, as Debian's wine script says.
  if (wineLoader().front() == '/') environment["WINELOADER"] = wineLoader();
  return environment;
}

// A recorder line, "<ms> <L|M|R> <D|U> <I|H|?>"; nullopt for any other line.
std::optional<RecordedEvent> recorderEvent(const std::string& line) {
  std::istringstream words(line);
  double ms = 0;
  char button = '?', direction = '?', origin = '?';
  if (!(words >> ms >> button >> direction >> origin)) return std::nullopt;
  const std::string buttons = "LMR";
  const auto index = buttons.find(button);
  if (index == std::string::npos || (direction != 'D' && direction != 'U')) return std::nullopt;
  const EventSource source = origin == 'I'   ? EventSource::program
                             : origin == 'H' ? EventSource::user
                                             : EventSource::any;
  return RecordedEvent{{direction == 'D', static_cast<unsigned int>(index) + 1, ms, 0}, source};
}

constexpr const char* kSettingsKey = "HKCU\\Software\\Pressomat!\\Settings";

std::string templatePrefix() {
  const char* path = std::getenv("PRESSOMAT_WINE_TEMPLATE");
  if (path == nullptr || !fs::exists(path))
    throw std::runtime_error("no template Wine prefix: PRESSOMAT_WINE_TEMPLATE is not set up");
  return path;
}

std::string makeTemporaryDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/pressomat-wine-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::map<std::string, std::string> keyValues(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto equals = line.find('=');
    if (equals != std::string::npos && line.find(' ') > equals)
      values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

// "control class=Button enabled=1 checked=0 visible=1 rect=l,t,r,b text=..."
ProbedControl parseControl(const std::string& line) {
  ProbedControl control;
  auto field = [&line](const std::string& name) {
    const auto at = line.find(" " + name + "=");
    if (at == std::string::npos) return std::string();
    const auto start = at + name.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
  };
  control.className = field("class");
  control.enabled = field("enabled") == "1";
  control.checked = std::atoi(field("checked").c_str());
  std::sscanf(field("rect").c_str(), "%d,%d,%d,%d", &control.left, &control.top, &control.right,
              &control.bottom);
  const auto text = line.find(" text=");
  if (text != std::string::npos) control.text = line.substr(text + 6);
  return control;
}

// Wine's own TrueType fonts.
std::vector<fs::path> wineFonts() {
  std::vector<fs::path> fonts;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(PRESSOMAT_WINE_FONTS_DIR, error))
    if (entry.path().extension() == ".ttf") fonts.push_back(entry.path());
  return fonts;
}

std::string prefixFontsFolder(const std::string& prefix) {
  return prefix + "/drive_c/windows/Fonts";
}

}  // namespace

std::chrono::milliseconds stretched(std::chrono::milliseconds limit) {
  const char* factor = std::getenv("PRESSOMAT_WINE_WAIT_FACTOR");
  const int times = factor ? std::atoi(factor) : 1;
  return times > 1 ? limit * times : limit;
}

std::string windowsBuildPath(const std::string& relative) {
  return std::string(PRESSOMAT_WINE_TEST_BUILD_DIR) + "/" + relative;
}

std::string shippedProgramPath() {
  return std::string(PRESSOMAT_WINDOWS_BUILD_DIR) + "/pressomat.exe";
}

std::string wineLoader() { return PRESSOMAT_WINE_LOADER; }

int makeWinePrefixTemplate(const std::string& directory) {
  fs::remove_all(directory);
  Environment changes = wineEnvironment();
  changes["WINEPREFIX"] = directory;
  changes["DISPLAY"] = "";  // none: the prefix is made without a window
  const Environment environment = environmentWith(changes);
  // Minutes, not seconds, where the real-kernel guest runs it under emulation.
  const RunResult boot = runToEnd({wineLoader(), "wineboot", "--init"}, environment, 400s);
  const RunResult settle = runToEnd({"wineserver", "--wait"}, environment, 60s);
  if (boot.exitCode != 0 || !settle.exitCode) return 1;
  if (!fs::exists(directory + "/system.reg")) return 1;
  // Linked, not copied: the scenarios' copies stay small.
  std::error_code error;
  for (const fs::path& font : wineFonts()) {
    fs::create_symlink(font, fs::path(prefixFontsFolder(directory)) / font.filename(), error);
    if (error) return 1;
  }
  return 0;
}

const ProbedControl* ProbedWindow::control(const std::string& text) const {
  for (const ProbedControl& c : controls)
    if (c.text == text) return &c;
  return nullptr;
}

bool isOpenInItsPlace(const ProbedWindow& w) {
  const auto centredIn = [](int low, int high, int screen) {
    return std::abs(low - (screen - (high - low)) / 2) <= 1;
  };
  return w.visible && w.controls.size() == 16 &&
         centredIn(w.outerLeft, w.outerRight, XvfbServer::kWidth) &&
         centredIn(w.outerTop, w.outerBottom, XvfbServer::kHeight);
}

// A key the test holds until the program shows it took it in may be held
// for seconds on a busy machine; the server's repeat would make that a train
// of presses, each of which Wine hands on as a new one. (The server runs
// with -noreset, so the setting outlives this connection.)
namespace {
void turnKeyRepeatOff(const std::string& display) {
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) throw std::runtime_error("cannot open " + display);
  XKeyboardControl control{};
  control.auto_repeat_mode = AutoRepeatModeOff;
  XChangeKeyboardControl(connection, KBAutoRepeatMode, &control);
  XCloseDisplay(connection);
}
}  // namespace

WineSession::WineSession(WineFonts fonts) : directory_(makeTemporaryDirectory()) {
  const std::string prefix = directory_ + "/prefix";
  const RunResult copy = runToEnd({"cp", "-a", templatePrefix(), prefix}, environmentWith({}), 60s);
  if (copy.exitCode != 0) throw std::runtime_error("cannot copy the Wine prefix: " + copy.output);
  if (fonts == WineFonts::missing) {
    for (const fs::path& font : wineFonts())
      fs::remove(fs::path(prefixFontsFolder(prefix)) / font.filename());
  }
  turnKeyRepeatOff(display_.display());
  Environment changes = wineEnvironment();
  changes["WINEPREFIX"] = prefix;
  changes["DISPLAY"] = display_.display();
  environment_ = environmentWith(changes);
}

WineSession::~WineSession() {
  runToEnd({"wineserver", "--kill"}, environment_, 10s);
  for (auto& child : started_) child->kill();
  std::error_code ignored;
  fs::remove_all(directory_, ignored);
}

std::string WineSession::windowsPath(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

ChildProcess& WineSession::startProgram(const std::string& wineDebug,
                                        const std::vector<std::string>& arguments) {
  Environment environment = environment_;
  environment["WINEDEBUG"] = wineDebug;
  std::vector<std::string> argv{wineLoader(), windowsBuildPath("pressomat.exe")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  started_.push_back(
      std::make_unique<ChildProcess>(argv, environment, inBackground(file("program.log"))));
  return *started_.back();
}

std::string WineSession::programLog() const {
  std::ifstream log(file("program.log"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
}

RunResult WineSession::runProgramToEnd(std::chrono::milliseconds limit,
                                       const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{wineLoader(), windowsBuildPath("pressomat.exe")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return runToEnd(argv, environment_, stretched(limit));
}

void WineSession::startRecorder(int left, int top, int width, int height) {
  started_.push_back(std::make_unique<ChildProcess>(
      std::vector<std::string>{wineLoader(),
                               windowsBuildPath("tests/e2e/windows/helpers/click_recorder.exe"),
                               windowsPath(file("clicks.txt")), std::to_string(left),
                               std::to_string(top), std::to_string(width), std::to_string(height)},
      environment_, inBackground(file("recorder.log"))));
  // Wine may take a minute to start a program on a busy machine.
  const auto deadline = std::chrono::steady_clock::now() + stretched(90s);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream events(file("clicks.txt"));
    std::string first;
    if (std::getline(events, first) && first == "ready") return;
    std::this_thread::sleep_for(50ms);
  }
  throw std::runtime_error("the click recorder did not come up");
}

std::vector<ButtonEvent> WineSession::recorderEvents(EventSource source) const {
  std::vector<ButtonEvent> events;
  std::ifstream lines(file("clicks.txt"));
  std::string line;
  while (std::getline(lines, line)) {
    const auto recorded = recorderEvent(line);
    if (recorded && (source == EventSource::any || recorded->source == source))
      events.push_back(recorded->event);
  }
  return events;
}

std::vector<RecordedEvent> WineSession::recorderStream() const {
  std::vector<RecordedEvent> events;
  std::ifstream lines(file("clicks.txt"));
  std::string line;
  while (std::getline(lines, line)) {
    if (const auto recorded = recorderEvent(line)) events.push_back(*recorded);
  }
  return events;
}

std::vector<ButtonEvent> WineSession::settledRecorderEvents(std::chrono::milliseconds quiet,
                                                            std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + stretched(limit);
  std::vector<ButtonEvent> events = recorderEvents();
  auto lastGrowth = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < deadline &&
         std::chrono::steady_clock::now() - lastGrowth < quiet) {
    std::this_thread::sleep_for(100ms);
    std::vector<ButtonEvent> now = recorderEvents();
    if (now.size() != events.size()) lastGrowth = std::chrono::steady_clock::now();
    events = std::move(now);
  }
  return events;
}

RunResult WineSession::wine(const std::vector<std::string>& args, std::chrono::milliseconds limit) {
  std::vector<std::string> argv{wineLoader()};
  argv.insert(argv.end(), args.begin(), args.end());
  return runToEnd(argv, environment_, stretched(limit));
}

ChildProcess& WineSession::startWine(const std::vector<std::string>& args) {
  std::vector<std::string> argv{wineLoader()};
  argv.insert(argv.end(), args.begin(), args.end());
  started_.push_back(
      std::make_unique<ChildProcess>(argv, environment_, inBackground(file("started.log"))));
  return *started_.back();
}

void WineSession::writeSettings(const Settings& values) {
  std::ofstream reg(file("settings.reg"), std::ios::binary);
  reg << "Windows Registry Editor Version 5.00\r\n\r\n["
      << "HKEY_CURRENT_USER\\Software\\Pressomat!\\Settings]\r\n";
  for (const auto& [name, value] : values) reg << '"' << name << "\"=\"" << value << "\"\r\n";
  reg.close();
  const RunResult imported = wine({"reg", "import", windowsPath(file("settings.reg"))});
  if (imported.exitCode != 0) throw std::runtime_error("reg import failed: " + imported.output);
}

std::optional<Settings> WineSession::readSettings() {
  const RunResult query = wine({"reg", "query", kSettingsKey});
  if (!query.exitCode) throw std::runtime_error("reg query did not finish");
  if (query.exitCode != 0) return std::nullopt;
  // Lines like "    Delay    REG_SZ    100".
  Settings values;
  std::istringstream lines(query.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name, type, value;
    if (words >> name >> type && type.rfind("REG_", 0) == 0) {
      std::getline(words >> std::ws, value);
      if (!value.empty() && value.back() == '\r') value.pop_back();
      values[name] = value;
    }
  }
  return values;
}

ProbedWindow WineSession::probeWindow() {
  const RunResult probe =
      wine({windowsBuildPath("tests/e2e/windows/helpers/win32_probe.exe"), "window"});
  ProbedWindow window;
  if (probe.exitCode != 0) return window;
  const auto values = keyValues(probe.output);
  window.found = true;
  window.caption = values.count("caption") ? values.at("caption") : "";
  window.visible = values.count("visible") && values.at("visible") == "1";
  window.iconic = values.count("iconic") && values.at("iconic") == "1";
  window.focus = values.count("focus") ? values.at("focus") : "";
  window.focusClass = values.count("focusClass") ? values.at("focusClass") : "";
  if (values.count("outer"))
    std::sscanf(values.at("outer").c_str(), "%d,%d,%d,%d", &window.outerLeft, &window.outerTop,
                &window.outerRight, &window.outerBottom);
  if (values.count("client"))
    std::sscanf(values.at("client").c_str(), "%d,%d", &window.clientLeft, &window.clientTop);
  std::istringstream lines(probe.output);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("control ", 0) == 0) window.controls.push_back(parseControl(line));
  }
  return window;
}

ProbedWindow WineSession::waitForWindow(const std::function<bool(const ProbedWindow&)>& ready,
                                        std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + stretched(limit);
  ProbedWindow window;
  do {
    window = probeWindow();
    if (window.found && ready(window)) return window;
    std::this_thread::sleep_for(200ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return window;
}

int WineSession::countMainWindows() {
  const RunResult probe =
      wine({windowsBuildPath("tests/e2e/windows/helpers/win32_probe.exe"), "count"});
  const auto values = keyValues(probe.output);
  return values.count("count") ? std::atoi(values.at("count").c_str()) : -1;
}

bool WineSession::requestClose() {
  const RunResult probe =
      wine({windowsBuildPath("tests/e2e/windows/helpers/win32_probe.exe"), "close"});
  return probe.exitCode == 0;
}

bool WineSession::requestRestore() {
  const RunResult probe =
      wine({windowsBuildPath("tests/e2e/windows/helpers/win32_probe.exe"), "restore"});
  return probe.exitCode == 0;
}

std::optional<std::string> WineSession::answerMessageBox() {
  const RunResult probe =
      wine({windowsBuildPath("tests/e2e/windows/helpers/win32_probe.exe"), "message-box"});
  const auto values = keyValues(probe.output);
  if (!values.count("box") || values.at("box") != "found") return std::nullopt;
  return values.count("text") ? values.at("text") : std::string();
}

bool WineSession::messageBoxShown() {
  const RunResult probe =
      wine({windowsBuildPath("tests/e2e/windows/helpers/win32_probe.exe"), "message-box-seen"});
  const auto values = keyValues(probe.output);
  return values.count("box") != 0 && values.at("box") == "found";
}

bool WineSession::makeSettingsKeyVolatile() {
  const RunResult probe =
      wine({windowsBuildPath("tests/e2e/windows/helpers/win32_probe.exe"), "volatile-key"});
  return probe.exitCode == 0;
}

bool WineSession::focusMainWindow() {
  const RunResult probe =
      wine({windowsBuildPath("tests/e2e/windows/helpers/win32_probe.exe"), "focus-window"});
  return probe.exitCode == 0;
}

std::optional<bool> WineSession::leftButtonDown() {
  const RunResult probe =
      wine({windowsBuildPath("tests/e2e/windows/helpers/win32_probe.exe"), "buttons"});
  const auto values = keyValues(probe.output);
  if (!values.count("left")) return std::nullopt;
  return values.at("left") == "1";
}

void WineSession::xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  const RunResult result = runToEnd(argv, environment_, 10s);
  if (result.exitCode != 0) throw std::runtime_error("xdotool failed: " + result.output);
}

}  // namespace pressomat::e2e
