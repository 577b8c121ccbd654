// The real Linux program with a mouse that behaves like a physical one: the
// server's own pointer device, whose held button keeps the core pointer's
// button down against our injected release. Holding it must still give a
// stream of clicks, the pointer must still follow it, and every way the
// program stops must leave it free and nothing of ours pressed.
#include <gtest/gtest.h>

#include <X11/X.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/e2e/linux/stand_in_mouse.h"
#include "tests/support/x_test_client.h"
#include "tests/support/xvfb_server.h"

namespace pressomat::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kRecorderX = 20, kRecorderY = 20, kRecorderSize = 300;
constexpr int kTargetX = 150, kTargetY = 150;
constexpr const char* kStarted = "Pressomat! [Started]";

std::vector<Time> pressTimes(const std::vector<ButtonEvent>& events) {
  std::vector<Time> times;
  for (const ButtonEvent& e : events) {
    if (e.press && e.button == Button1) times.push_back(e.serverTime);
  }
  return times;
}

double medianInterval(const std::vector<Time>& times) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(double(times[i] - times[i - 1]));
  if (gaps.empty()) return 0;
  std::sort(gaps.begin(), gaps.end());
  return gaps[gaps.size() / 2];
}

// Polls `condition` until it holds or `timeout` passes; returns the last answer.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

class RealMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "pressomat-mouse-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    home_ = templ;
    fs::create_directories(home_ / "config" / "pressomat");
    fs::create_directories(home_ / "runtime");
    chmod((home_ / "runtime").c_str(), 0700);
    // Left button, clicked every 100 ms while held.
    std::ofstream(home_ / "config" / "pressomat" / "settings.ini")
        << "[Settings]\nLeftButton=1\nDelay=100\nOption=1\n";
    xvfb_ = std::make_unique<XvfbServer>();
    client_ = std::make_unique<XTestClient>(xvfb_->display());
    mouse_ = std::make_unique<StandInMouse>(xvfb_->display());
    client_->openRecorder(kRecorderX, kRecorderY, kRecorderSize, kRecorderSize);
  }

  void TearDown() override {
    program_.reset();
    mouse_.reset();
    client_.reset();
    xvfb_.reset();
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }

  Environment environment() const {
    return environmentWith({{"DISPLAY", xvfb_->display()},
                            {"XDG_CONFIG_HOME", (home_ / "config").string()},
                            {"XDG_RUNTIME_DIR", (home_ / "runtime").string()}});
  }

  fs::path stderrFile() const { return home_ / "stderr.txt"; }

  // Starts the program, running, and puts the pointer over the target.
  Window startClicker() {
    program_ = std::make_unique<ChildProcess>(std::vector<std::string>{PRESSOMAT_PROGRAM},
                                              environment(), stderrFile().string());
    const auto window = client_->waitForWindowOfClass("pressomat", 15s);
    if (!window) throw std::runtime_error("the program's window did not show");
    if (client_->waitForWindowName(*window, kStarted, 5s) != kStarted) {
      throw std::runtime_error("the program did not start running");
    }
    xdotool({"mousemove", std::to_string(kTargetX), std::to_string(kTargetY)});
    return *window;
  }

  void xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_EQ(runTool(argv, environment()), 0) << "xdotool " << args.front();
  }

  std::vector<ButtonEvent> recordFor(std::chrono::milliseconds duration) {
    client_->clearRecorded();
    client_->record(duration);
    return client_->recorded();
  }

  // The program let go of the mouse and holds no button itself.
  void expectLetGo() {
    EXPECT_TRUE(eventually([&] { return !mouse_->floating(); }, 2s)) << "the mouse is grabbed";
    EXPECT_EQ(mouse_->xtestPointerButtons(), 0u) << "a button is left pressed by the program";
  }

  fs::path home_;
  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<XTestClient> client_;
  std::unique_ptr<StandInMouse> mouse_;
  std::unique_ptr<ChildProcess> program_;
};

TEST_F(RealMouse, HoldingItClicksAtTheDelayMovesThePointerAndLettingGoEndsUp) {
  startClicker();
  client_->clearRecorded();
  mouse_->press(Button1);
  client_->record(600ms);
  // Moved while held: the pointer follows, and the clicks follow it.
  for (int step = 0; step < 3; ++step) {
    mouse_->moveBy(10, 5);
    client_->record(50ms);
  }
  EXPECT_TRUE(eventually(
      [&] {
        const auto p = mouse_->corePointer();
        return p.x == kTargetX + 30 && p.y == kTargetY + 15;
      },
      1s))
      << "the pointer stays at " << mouse_->corePointer().x << "," << mouse_->corePointer().y;
  client_->record(600ms);
  const auto held = client_->recorded();

  // The user's press, then release/press pairs from the program.
  ASSERT_FALSE(held.empty());
  EXPECT_TRUE(held.front().press);
  const auto presses = pressTimes(std::vector<ButtonEvent>(held.begin() + 1, held.end()));
  EXPECT_GE(presses.size(), 8u);
  EXPECT_NEAR(medianInterval(presses), 105, 25) << "7 ticks of 15 ms";
  for (std::size_t i = 1; i < held.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    EXPECT_EQ(held[i].press, i % 2 == 0) << "release then press, pair by pair";
  }

  mouse_->release(Button1);
  std::this_thread::sleep_for(100ms);
  const auto after = recordFor(500ms);
  EXPECT_TRUE(pressTimes(after).empty()) << "no clicking on after the user let go";
  EXPECT_EQ(client_->pointerButtons(), 0u) << "the button ends up";
  expectLetGo();
}

TEST_F(RealMouse, PausingWhileHeldLetsGoOfTheMouse) {
  startClicker();
  mouse_->press(Button1);
  ASSERT_GE(pressTimes(recordFor(400ms)).size(), 2u) << "clicking while held";
  EXPECT_TRUE(mouse_->floating()) << "taken while held";

  xdotool({"keydown", "Scroll_Lock"});
  std::this_thread::sleep_for(80ms);
  xdotool({"keyup", "Scroll_Lock"});
  expectLetGo();
  EXPECT_TRUE(pressTimes(recordFor(400ms)).empty()) << "paused";
  EXPECT_EQ(client_->pointerButtons(), unsigned(Button1Mask)) << "the user still holds it";

  mouse_->release(Button1);
  EXPECT_TRUE(eventually([&] { return client_->pointerButtons() == 0; }, 1s));
}

TEST_F(RealMouse, EndingWhileHeldLetsGoOfTheMouse) {
  const std::pair<const char*, std::function<void(Window)>> endings[] = {
      {"closing the window", [this](Window w) { client_->closeWindow(w); }},
      {"SIGTERM", [this](Window) { kill(program_->pid(), SIGTERM); }},
  };
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    const Window window = startClicker();
    mouse_->press(Button1);
    ASSERT_GE(pressTimes(recordFor(400ms)).size(), 2u) << "clicking while held";

    end(window);
    EXPECT_TRUE(program_->waitFor(5s).has_value()) << "it ends";
    expectLetGo();
    mouse_->release(Button1);
    EXPECT_TRUE(eventually([&] { return client_->pointerButtons() == 0; }, 1s))
        << "the user's release reaches the pointer";
  }
}

TEST_F(RealMouse, ALostDisplayEndsItPromptlyWithOneLine) {
  startClicker();
  mouse_->press(Button1);
  ASSERT_GE(pressTimes(recordFor(300ms)).size(), 2u) << "clicking while held";
  // Our own connections go first: Xlib ends any process whose display dies.
  mouse_.reset();
  client_.reset();

  const auto killed = std::chrono::steady_clock::now();
  xvfb_->kill();
  const auto status = program_->waitFor(3s);
  const auto took = std::chrono::steady_clock::now() - killed;
  ASSERT_TRUE(status.has_value()) << "still running after its display went away";
  EXPECT_EQ(*status, 1);
  EXPECT_LT(took, 1s) << "it ends promptly";

  std::ifstream in(stderrFile());
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "Pressomat!: lost the connection to the X display; ending.\n");
}

TEST_F(RealMouse, ADroppedConnectionEndsItAndLetsGoOfTheMouse) {
  const Window window = startClicker();
  mouse_->press(Button1);
  ASSERT_GE(pressTimes(recordFor(300ms)).size(), 2u) << "clicking while held";

  // The server lives on; only the window's connection is cut.
  client_->killClientOf(window);
  const auto status = program_->waitFor(3s);
  ASSERT_TRUE(status.has_value()) << "still running after its connection was dropped";
  EXPECT_EQ(*status, 1);
  expectLetGo();
  mouse_->release(Button1);
  EXPECT_TRUE(eventually([&] { return client_->pointerButtons() == 0; }, 1s));

  std::ifstream in(stderrFile());
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "Pressomat!: lost the connection to the X display; ending.\n");
}

}  // namespace
}  // namespace pressomat::e2e
