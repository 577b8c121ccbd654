// /toggle from a later start: it pauses and starts the running program with
// its beep, and with none running, or only a window that takes no request,
// it says so and fails.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/windows/windows_program_steps.h"
#include "tests/e2e/windows/wine_session.h"
#include "tests/support/bell_watch.h"

namespace pressomat::e2e {
namespace {

TEST(WindowsProgram, ToggleFromALaterStartPausesAndStartsTheRunningOneWithItsBeep) {
  WineSession session;
  const Settings stored = {{"LeftButton", "1"}, {"MiddleButton", "0"}, {"RightButton", "0"},
                           {"DblClick", "0"},   {"Delay", "100"},      {"Option", "2"}};
  session.writeSettings(stored);
  session.startRecorder(kTargetLeft, kTargetTop, kTargetWidth, kTargetHeight);
  session.startProgram();
  ASSERT_TRUE(isStarted(session.waitForWindow(isStarted))) << "it did not start minimised";
  pointAtTarget(session);
  ASSERT_TRUE(latchLeft(session)) << "the press did not latch the left button";
  const std::size_t latched = eventCount(session);
  ASSERT_GE(waitForEvents(session, latched + 4), latched + 4)
      << "the latched button does not click";
  // MessageBeep reaches the X server's bell under Wine.
  BellWatch bells(session.display());

  struct Step {
    const char* caption;
    bool clicks;
  };
  const Step steps[] = {{"Pressomat! [Paused]", false}, {"Pressomat! [Started]", true}};
  int toggles = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.caption);
    const RunResult toggle = session.runProgramToEnd(20s, {"/toggle"});
    ++toggles;
    EXPECT_EQ(toggle.exitCode, 0) << toggle.output;
    const ProbedWindow window = session.waitForWindow(
        [&step](const ProbedWindow& w) { return w.caption == step.caption; }, 20s);
    EXPECT_EQ(window.caption, step.caption);
    EXPECT_TRUE(window.iconic) << "the running window was restored";
    EXPECT_EQ(bells.waitForCount(toggles, 10s), toggles) << "one beep per toggle";
    if (step.clicks) {
      const std::size_t before = eventCount(session);
      EXPECT_GE(waitForEvents(session, before + 2), before + 2)
          << "the latch did not survive the pause";
    } else {
      // Clicks sent before the pause may still be on their way.
      const std::size_t paused = session.settledRecorderEvents().size();
      std::this_thread::sleep_for(700ms);
      EXPECT_EQ(eventCount(session), paused) << "clicks while paused";
    }
    EXPECT_EQ(session.countMainWindows(), 1) << "the later start showed a window";
  }
  EXPECT_EQ(bells.waitForCount(toggles, 0ms), toggles) << "no beep but the toggles'";
  EXPECT_EQ(session.readSettings(), stored) << "a toggle touched the stored values";
}

TEST(WindowsProgram, ToggleWithNoneRunningSaysSoInAMessageBoxAndFails) {
  WineSession session;
  const Settings stored = {{"LeftButton", "1"}, {"Delay", "100"}, {"Option", "2"}};
  session.writeSettings(stored);
  ChildProcess& toggle = session.startProgram("-all", {"/TOGGLE"});

  std::optional<std::string> text;
  const auto deadline = std::chrono::steady_clock::now() + stretched(20s);
  while (!(text = session.answerMessageBox()) && std::chrono::steady_clock::now() < deadline &&
         toggle.running()) {
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(text.has_value()) << "no message box";
  EXPECT_NE(text->find("No Pressomat! is running"), std::string::npos) << *text;
  EXPECT_EQ(toggle.waitFor(20s), 1);
  EXPECT_EQ(session.countMainWindows(), 0) << "it started an instance";
  EXPECT_EQ(session.readSettings(), stored);
}

// A window of the program's class that no running instance listens behind:
// a later start's own hidden one, or one still on its way up.
TEST(WindowsProgram, ToggleThatNoRunningInstanceTakesFails) {
  WineSession session;
  session.startWine(
      {windowsBuildPath("tests/e2e/windows/helpers/win32_probe.exe"), "stand-in-window"});
  const auto shown = std::chrono::steady_clock::now() + stretched(30s);
  while (session.countMainWindows() != 1 && std::chrono::steady_clock::now() < shown)
    std::this_thread::sleep_for(200ms);
  ASSERT_EQ(session.countMainWindows(), 1) << "the stand-in window did not come up";
  ChildProcess& toggle = session.startProgram("-all", {"/toggle"});

  std::optional<std::string> text;
  const auto deadline = std::chrono::steady_clock::now() + stretched(30s);
  while (!(text = session.answerMessageBox()) && std::chrono::steady_clock::now() < deadline &&
         toggle.running()) {
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(text.has_value()) << "no message box";
  EXPECT_NE(text->find("No Pressomat! is running"), std::string::npos) << *text;
  EXPECT_EQ(toggle.waitFor(20s), 1) << "the toggle counted as done";
}

}  // namespace
}  // namespace pressomat::e2e
