// The Windows program's choices in the registry: written at close and at the
// session's end, and a refused write told to the user, with the program
// at rest while it is told.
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

TEST(WindowsProgram, ClosingWritesTheSixChoicesMadeInTheWindow) {
  WineSession session;
  ChildProcess& program = session.startProgram();
  ProbedWindow window = session.waitForWindow(isOpenInItsPlace);
  ASSERT_TRUE(window.visible);

  for (const char* text :
       {"Right Click", "Click while button is down", "Double Click", "Auto-Click On/Off"}) {
    SCOPED_TRACE(text);
    const ProbedControl* control = window.control(text);
    ASSERT_NE(control, nullptr);
    clickControl(session, *control);
    std::this_thread::sleep_for(300ms);
  }
  clickControl(session, *window.control("Delay: 1ms"), 2);
  window = session.waitForWindow(
      [](const ProbedWindow& w) {
        const ProbedControl* mode = w.control("Auto-Click On/Off");
        return mode != nullptr && mode->checked == 1 && w.control("Delay: 1ms") == nullptr;
      },
      10s);
  const ProbedControl* start = window.control("Start >>");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->enabled);
  const ProbedControl* doubled = window.control("Double Click");
  ASSERT_NE(doubled, nullptr);
  EXPECT_EQ(doubled->checked, 1);
  EXPECT_FALSE(doubled->enabled) << "Double Click belongs to the other mode";
  EXPECT_EQ(window.caption, "PressoMat!") << "nothing was started";

  ASSERT_TRUE(session.requestClose());
  ASSERT_TRUE(program.waitFor(20s).has_value()) << "the program did not end on close";
  const auto settings = session.readSettings();
  ASSERT_TRUE(settings.has_value());
  const Settings expected = {{"LeftButton", "0"}, {"MiddleButton", "0"}, {"RightButton", "1"},
                             {"DblClick", "1"},   {"Delay", "1000"},     {"Option", "2"}};
  EXPECT_EQ(*settings, expected);
}

TEST(WindowsProgram, TheSessionsEndSavesTheChoicesAndEndsTheProgram) {
  WineSession session;
  ChildProcess& program = session.startProgram();
  const ProbedWindow window = session.waitForWindow(isOpenInItsPlace);
  ASSERT_TRUE(window.visible);
  for (const char* text : {"Middle Click", "Auto-Click On/Off"}) {
    const ProbedControl* control = window.control(text);
    ASSERT_NE(control, nullptr) << text;
    clickControl(session, *control);
  }
  const auto modeChosen = [](const ProbedWindow& w) {
    const ProbedControl* mode = w.control("Auto-Click On/Off");
    return mode != nullptr && mode->checked == 1;
  };
  ASSERT_TRUE(modeChosen(session.waitForWindow(modeChosen, 10s)));

  // As a log-off does: WM_QUERYENDSESSION and WM_ENDSESSION to every window.
  const RunResult ended = session.wine({"wineboot", "--end-session"});
  EXPECT_EQ(ended.exitCode, 0) << ended.output;
  EXPECT_TRUE(program.waitFor(20s).has_value()) << "the program outlived the session";
  const auto settings = session.readSettings();
  ASSERT_TRUE(settings.has_value()) << "nothing was saved";
  const Settings expected = {{"LeftButton", "0"}, {"MiddleButton", "1"}, {"RightButton", "0"},
                             {"DblClick", "0"},   {"Delay", "1"},        {"Option", "2"}};
  EXPECT_EQ(*settings, expected);
}

TEST(WindowsProgram, AWriteTheRegistryRefusesIsToldInAMessageBoxAtClose) {
  WineSession session;
  ChildProcess& program = session.startProgram();
  const ProbedWindow window = session.waitForWindow(isOpenInItsPlace);
  ASSERT_TRUE(window.visible);
  // Made while the program runs: a volatile key lasts only as long as the
  // session's server, which the running program keeps alive.
  ASSERT_TRUE(session.makeSettingsKeyVolatile());
  ASSERT_TRUE(session.requestClose());

  std::optional<std::string> text;
  const auto deadline = std::chrono::steady_clock::now() + stretched(20s);
  while (!(text = session.answerMessageBox()) && std::chrono::steady_clock::now() < deadline &&
         program.running()) {
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(text.has_value()) << "no message box";
  EXPECT_NE(text->find("could not be saved"), std::string::npos) << *text;
  EXPECT_NE(text->find("registry refused"), std::string::npos) << *text;
  EXPECT_TRUE(program.waitFor(20s).has_value()) << "the program did not end after the box";
  EXPECT_FALSE(session.readSettings().has_value()) << "nothing could be kept";
}

// The box comes after the choices were saved, or failed to be: a latched
// button clicking on, or Scroll Lock pausing with its beep, while it is
// open would be clicks and choices that no save keeps.
TEST(WindowsProgram, NothingClicksOrTogglesWhileTheUnsavedChoicesAreTold) {
  WineSession session;
  session.writeSettings({{"LeftButton", "1"}, {"Delay", "100"}, {"Option", "2"}});
  session.startRecorder(kTargetLeft, kTargetTop, kTargetWidth, kTargetHeight);
  ChildProcess& program = session.startProgram();
  ASSERT_TRUE(isStarted(session.waitForWindow(isStarted))) << "it did not start minimised";
  pointAtTarget(session);
  ASSERT_TRUE(latchLeft(session)) << "the press did not latch the left button";
  const std::size_t latched = eventCount(session);
  ASSERT_GE(waitForEvents(session, latched + 4), latched + 4) << "the latch does not click";

  ASSERT_TRUE(session.makeSettingsKeyVolatile());
  ASSERT_TRUE(session.requestClose());
  ASSERT_TRUE(waitForMessageBox(session, program)) << "no message box";
  // Clicks sent before the close may still be on their way.
  const std::size_t told = session.settledRecorderEvents().size();
  BellWatch bells(session.display());
  pressKey(session, "Scroll_Lock");
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(eventCount(session), told) << "clicks while the message was open";
  EXPECT_EQ(bells.waitForCount(1, 1s), 0) << "Scroll Lock still toggled, with its beep";

  const std::optional<std::string> text = session.answerMessageBox();
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("could not be saved"), std::string::npos) << *text;
  EXPECT_TRUE(program.waitFor(20s).has_value()) << "the program did not end after the box";
  EXPECT_EQ(session.leftButtonDown(), std::optional<bool>(false));
}

}  // namespace
}  // namespace pressomat::e2e
