// The real Linux program with a mouse that behaves like a physical one: the
// server's own pointer device, whose held button keeps the core pointer's
// button down against our injected release. Holding it must still give a
// stream of clicks, the pointer must still follow it, and every way the
// program stops must leave it free and nothing of ours pressed.
#include <gtest/gtest.h>

#include <X11/X.h>
#include <signal.h>

#include <functional>
#include <memory>
#include <thread>

#include "tests/e2e/linux/stand_in_mouse_fixture.h"
#include "tests/support/press_pace.h"

namespace pressomat::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class RealMouse : public StandInMouseFixture {
 protected:
  fs::path stderrFile() const { return home_ / "stderr.txt"; }
  ChildProcess& program() { return *programs_.back(); }

  // Starts the program clicking the left button every 100 ms while it is
  // held, the pointer over the target.
  Window startClicker() {
    return startClicking("[Settings]\nLeftButton=1\nDelay=100\nOption=1\n",
                         stderrFile().string());
  }

  // The program let go of the mouse and holds no button itself.
  void expectLetGo() {
    EXPECT_TRUE(eventually([&] { return !mouse_->floating(); }, 2s)) << "the mouse is grabbed";
    EXPECT_EQ(mouse_->xtestPointerButtons(), 0u) << "a button is left pressed by the program";
  }

};

TEST_F(RealMouse, HoldingItClicksAtTheDelayMovesThePointerAndLettingGoEndsUp) {
  startClicker();
  client_->clearRecorded();
  const double pressing = nowMs();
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
  const auto presses =
      pressesReceived(std::vector<ButtonEvent>(held.begin() + 1, held.end()), Button1);
  EXPECT_GE(presses.size(), 8u);
  // How a busy machine spaces them is the benchmark's to measure.
  EXPECT_EQ(test_support::firstPressTooSoon(presses, pressing, 105), std::nullopt)
      << "a re-click sooner than 7 ticks of 15 ms after the one before; after the press:"
      << timesAfter(presses, pressing);
  for (std::size_t i = 1; i < held.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    EXPECT_EQ(held[i].press, i % 2 == 0) << "release then press, pair by pair";
  }

  mouse_->release(Button1);
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(recordPresses(500ms).empty()) << "no clicking on after the user let go";
  EXPECT_EQ(client_->pointerButtons(), 0u) << "the button ends up";
  expectLetGo();
}

TEST_F(RealMouse, PausingWhileHeldLetsGoOfTheMouse) {
  startClicker();
  mouse_->press(Button1);
  ASSERT_GE(recordPresses(400ms).size(), 2u) << "clicking while held";
  EXPECT_TRUE(mouse_->floating()) << "taken while held";

  tapKey("Scroll_Lock");
  expectLetGo();
  EXPECT_TRUE(recordPresses(400ms).empty()) << "paused";
  EXPECT_EQ(client_->pointerButtons(), unsigned(Button1Mask)) << "the user still holds it";

  mouse_->release(Button1);
  EXPECT_TRUE(eventually([&] { return client_->pointerButtons() == 0; }, 1s));
}

TEST_F(RealMouse, EndingWhileHeldLetsGoOfTheMouse) {
  const std::pair<const char*, std::function<void(Window)>> endings[] = {
      {"closing the window", [this](Window w) { client_->closeWindow(w); }},
      {"SIGTERM", [this](Window) { kill(program().pid(), SIGTERM); }},
  };
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    const Window window = startClicker();
    mouse_->press(Button1);
    ASSERT_GE(recordPresses(400ms).size(), 2u) << "clicking while held";

    end(window);
    EXPECT_TRUE(program().waitFor(5s).has_value()) << "it ends";
    expectLetGo();
    mouse_->release(Button1);
    EXPECT_TRUE(eventually([&] { return client_->pointerButtons() == 0; }, 1s))
        << "the user's release reaches the pointer";
  }
}

TEST_F(RealMouse, ALostDisplayEndsItPromptlyWithOneLine) {
  startClicker();
  mouse_->press(Button1);
  ASSERT_GE(recordPresses(300ms).size(), 2u) << "clicking while held";
  // Our own connections go first: Xlib ends any process whose display dies.
  mouse_.reset();
  client_.reset();

  const auto killed = std::chrono::steady_clock::now();
  xvfb_->kill();
  const auto status = program().waitFor(3s);
  const auto took = std::chrono::steady_clock::now() - killed;
  ASSERT_TRUE(status.has_value()) << "still running after its display went away";
  EXPECT_EQ(*status, 1);
  EXPECT_LT(took, 1s) << "it ends promptly";

  EXPECT_EQ(readFile(stderrFile()), "pressomat: lost the connection to the X display; ending.\n");
}

TEST_F(RealMouse, ADroppedConnectionEndsItAndLetsGoOfTheMouse) {
  const Window window = startClicker();
  mouse_->press(Button1);
  ASSERT_GE(recordPresses(300ms).size(), 2u) << "clicking while held";

  // The server lives on; only the window's connection is cut.
  client_->killClientOf(window);
  const auto status = program().waitFor(3s);
  ASSERT_TRUE(status.has_value()) << "still running after its connection was dropped";
  EXPECT_EQ(*status, 1);
  expectLetGo();
  mouse_->release(Button1);
  EXPECT_TRUE(eventually([&] { return client_->pointerButtons() == 0; }, 1s));

  EXPECT_EQ(readFile(stderrFile()), "pressomat: lost the connection to the X display; ending.\n");
}

}  // namespace
}  // namespace pressomat::e2e
