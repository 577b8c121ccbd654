// pressomat --toggle from a desktop's key binding: the running instance
// starts or pauses as at a Scroll Lock press, beeping through the display's
// bell; the command itself shows nothing and stores nothing, and with no
// instance running it says so and fails.
#include <gtest/gtest.h>

#include <thread>

#include "tests/e2e/linux/program_fixture.h"
#include "tests/support/bell_watch.h"

namespace pressomat::e2e {
namespace {

using namespace std::chrono_literals;

using ToggleCommand = LinuxProgramFixture;

constexpr const char* kNoInstance =
    "pressomat: no Pressomat! of yours is running to start or pause\n";

TEST_F(ToggleCommand, PausesAndStartsTheRunningInstanceWithItsBeepStoringNothing) {
  const Window window = startClicking("[Settings]\nLeftButton=1\nDelay=100\nOption=2\n");
  clickButton(1);  // latches the left button
  ASSERT_FALSE(recordPresses(1500ms).empty()) << "the latched button clicks";
  const std::string stored = readFile(settingsFile());
  // A window over the program's shows whether the command raised it.
  const Window cover = client_->openCover(kRecorderX + kRecorderSize + 20, 0, 40, 40);
  ASSERT_TRUE(client_->isAbove(cover, window));
  BellWatch bells(xvfb_->display());

  struct Step {
    const char* caption;
    bool clicks;
  };
  const Step steps[] = {{"Pressomat! [Paused]", false}, {"Pressomat! [Started]", true}};
  int toggles = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.caption);
    const RunResult toggle = runToEnd({PRESSOMAT_PROGRAM, "--toggle"}, environment());
    ++toggles;
    EXPECT_EQ(toggle.exitCode, 0);
    EXPECT_EQ(toggle.output, "") << "it says nothing";
    EXPECT_EQ(client_->waitForWindowName(window, step.caption, 5s), step.caption);
    EXPECT_EQ(bells.waitForCount(toggles, 5s), toggles) << "one beep per toggle";
    if (step.clicks) {
      EXPECT_FALSE(recordPresses(1500ms).empty()) << "the latch survives the pause";
    } else {
      std::this_thread::sleep_for(100ms);
      EXPECT_TRUE(recordPresses(500ms).empty()) << "paused";
    }
    EXPECT_EQ(client_->windowsOfClass(kProgramClass).size(), 1u) << "it shows no window";
    EXPECT_TRUE(client_->isAbove(cover, window)) << "the running window was raised";
  }
  EXPECT_EQ(bells.waitForCount(toggles, 0ms), toggles) << "no beep but the toggles'";
  EXPECT_EQ(readFile(settingsFile()), stored);
  EXPECT_TRUE(programs_.front()->running());
}

TEST_F(ToggleCommand, WithNoInstanceRunningItSaysSoAndFailsStartingNone) {
  const std::string stored = "[Settings]\nLeftButton=1\nOption=2\n";
  writeFile(settingsFile(), stored);
  // Never started; then an instance that crashed, leaving its socket behind.
  for (const bool crashedBefore : {false, true}) {
    SCOPED_TRACE(crashedBefore ? "after a crash" : "never started");
    if (crashedBefore) {
      const Window window = startAndWaitForWindow();
      ASSERT_EQ(client_->waitForWindowName(window, kStarted, 5s), kStarted);
      programs_.back()->kill();
      ASSERT_TRUE(programs_.back()->waitFor(5s).has_value());
    }
    BellWatch bells(xvfb_->display());
    const RunResult toggle = runToEnd({PRESSOMAT_PROGRAM, "--toggle"}, environment());
    EXPECT_EQ(toggle.exitCode, 1);
    EXPECT_EQ(toggle.output, kNoInstance);
    EXPECT_TRUE(client_->windowsOfClass(kProgramClass).empty()) << "none was started";
    EXPECT_EQ(bells.waitForCount(1, 300ms), 0);
    EXPECT_EQ(readFile(settingsFile()), stored);
  }
}

}  // namespace
}  // namespace pressomat::e2e
