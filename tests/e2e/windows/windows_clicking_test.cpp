// The Windows program's clicking, end to end: the real pressomat.exe under
// Wine on a private Xvfb, a click-recording window of our own as the target
// and xdotool as the user's hand. Auto-Click On/Off latches and follows
// Scroll Lock and Ctrl, Click while button is down re-clicks a held button,
// and the low-level mouse hook is set only while that mode is started.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/windows/windows_program_steps.h"
#include "tests/e2e/windows/wine_session.h"

namespace pressomat::e2e {
namespace {

// What the program guarantees, however a busy machine spaces its clicks: a
// latch clicks until the next press, Scroll Lock pauses and starts, Ctrl
// held suspends. The clicking's cadence is the benchmark's to measure.
TEST(WindowsProgram, AutoClickOnOffLatchesAndFollowsScrollLockAndCtrl) {
  WineSession session;
  session.writeSettings({{"LeftButton", "1"}, {"Delay", "100"}, {"Option", "2"}});
  session.startRecorder(kTargetLeft, kTargetTop, kTargetWidth, kTargetHeight);
  session.startProgram();
  ASSERT_TRUE(isStarted(session.waitForWindow(isStarted))) << "it did not start minimised";
  pointAtTarget(session);
  EXPECT_EQ(eventCount(session), 0u) << "clicks before any press";

  ASSERT_TRUE(latchLeft(session)) << "the latching press brought no click";
  const std::size_t latched = eventCount(session);
  EXPECT_GE(waitForEvents(session, latched + 8), latched + 8) << "the latch did not go on";
  const auto clicks = session.recorderEvents();
  EXPECT_TRUE(std::all_of(clicks.begin(), clicks.end(),
                          [](const ButtonEvent& e) { return e.button == 1; }));

  ASSERT_TRUE(pressKeyUntilCaption(session, "Scroll_Lock", "Pressomat! [Paused]"));
  // Clicks sent before the pause may still be on their way.
  const std::size_t paused = session.settledRecorderEvents().size();
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(eventCount(session), paused) << "clicks while paused";

  ASSERT_TRUE(pressKeyUntilCaption(session, "Scroll_Lock", "Pressomat! [Started]"));
  EXPECT_GE(waitForEvents(session, paused + 8), paused + 8)
      << "the latch did not survive the pause";

  session.xdotool({"keydown", "Control_L"});
  // Ctrl is read by the ticks: once the clicks have stopped, it was seen.
  const std::size_t suspended = session.settledRecorderEvents().size();
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(eventCount(session), suspended) << "clicks while Ctrl is held";
  session.xdotool({"keyup", "Control_L"});
  EXPECT_GE(waitForEvents(session, suspended + 8), suspended + 8)
      << "clicks did not resume after Ctrl";

  // The unlatching press, made while Ctrl holds the clicks back: the
  // program's own release of a click it sends meanwhile would end the press
  // in the desktop's key state, as on Windows, before a tick could see it.
  // Held past Ctrl's release, it is the first tick's fresh press.
  session.xdotool({"keydown", "Control_L"});
  session.settledRecorderEvents();
  session.xdotool({"mousedown", "1"});
  session.xdotool({"keyup", "Control_L"});
  session.settledRecorderEvents();
  session.xdotool({"mouseup", "1"});
  const std::size_t unlatched = session.settledRecorderEvents().size();
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(eventCount(session), unlatched) << "the second click did not unlatch";

  // Every click is a press and then its release, the program's and the
  // user's alike: neither stream has a release without a press before it,
  // and each ends released. (The program's first click comes while the
  // user still holds the press that latched it.)
  for (const EventSource source : {EventSource::program, EventSource::user}) {
    const auto events = session.recorderEvents(source);
    SCOPED_TRACE(describe(session.recorderEvents()));
    const char* whose = source == EventSource::user ? "the user's" : "the program's";
    ASSERT_EQ(events.size() % 2, 0u) << whose << " events end with a press";
    for (std::size_t i = 0; i < events.size(); ++i)
      ASSERT_EQ(events[i].press, i % 2 == 0) << "at event " << i << " of " << whose;
  }
}

// What a hold gets, however the machine's load moved the re-clicks in time:
// the user's press, then the program's release/press pairs, of which the
// last may have lost its press to the user's release, then the user's
// release; and no press of the program's once its hook has seen the user's
// release, which reaches the target only after the hook has.
void expectReClicksOfOneHold(const std::vector<RecordedEvent>& stream) {
  SCOPED_TRACE(describe(stream));
  std::vector<std::size_t> user;
  for (std::size_t i = 0; i < stream.size(); ++i)
    if (stream[i].source == EventSource::user) user.push_back(i);
  ASSERT_EQ(user.size(), 2u) << "the user's hand: one press, one release";
  ASSERT_TRUE(stream[user[0]].event.press);
  ASSERT_FALSE(stream[user[1]].event.press);

  std::size_t ours = 0;
  for (std::size_t i = user[0] + 1; i < user[1]; ++i, ++ours) {
    EXPECT_EQ(stream[i].event.press, ours % 2 == 1) << "the program's event " << ours;
  }
  EXPECT_GE(ours, 1u) << "no re-click while the button was held";
  for (std::size_t i = user[1] + 1; i < stream.size(); ++i)
    EXPECT_FALSE(stream[i].event.press) << "a press after the user's release, at " << i;
  for (const RecordedEvent& r : stream) EXPECT_EQ(r.event.button, 1u);
}

class ClickWhileDown : public ::testing::TestWithParam<bool> {};

TEST_P(ClickWhileDown, HoldingGivesReleasePressPairsAndTheButtonEndsUp) {
  const bool doubled = GetParam();
  WineSession session;
  session.writeSettings(
      {{"LeftButton", "1"}, {"Delay", "100"}, {"Option", "1"}, {"DblClick", doubled ? "1" : "0"}});
  session.startRecorder(kTargetLeft, kTargetTop, kTargetWidth, kTargetHeight);
  session.startProgram();
  ASSERT_TRUE(isStarted(session.waitForWindow(isStarted))) << "it did not start minimised";
  pointAtTarget(session);

  session.xdotool({"mousedown", "1"});
  if (doubled) {
    // Let go after the first re-click of a firing, most likely in the pause
    // before its second: the program must then send nothing more.
    const auto deadline = std::chrono::steady_clock::now() + stretched(10s);
    for (;;) {
      const auto ups = timesOf(session.recorderEvents(EventSource::program), false);
      if ((ups.size() >= 3 && ups.size() % 2 == 1) || std::chrono::steady_clock::now() > deadline)
        break;
      std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(60ms);
  } else {
    std::this_thread::sleep_for(1000ms);
  }
  session.xdotool({"mouseup", "1"});
  // A busy machine may deliver the last events late; once they have
  // settled, no more may come.
  const auto settled = session.settledRecorderEvents();
  const auto stream = session.recorderStream();
  expectReClicksOfOneHold(stream);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(eventCount(session), settled.size()) << "clicks after the button was let go";
  EXPECT_EQ(session.leftButtonDown(), std::optional<bool>(false));
}

// The button is held before the program starts in this mode, as when a
// saved mode starts it, or Scroll Lock or /toggle while the user holds a
// button: it is re-clicked without a new press.
TEST(WindowsProgram, AButtonHeldBeforeClickWhileDownStartsIsReClicked) {
  WineSession session;
  session.writeSettings({{"LeftButton", "1"}, {"Delay", "100"}, {"Option", "1"}});
  session.startRecorder(kTargetLeft, kTargetTop, kTargetWidth, kTargetHeight);
  pointAtTarget(session);
  session.xdotool({"mousedown", "1"});
  // Once the recorder has it, so has the session's key state.
  ASSERT_EQ(waitForEvents(session, 1), 1u) << "the press did not reach the recorder";
  session.startProgram();
  const bool started = isStarted(session.waitForWindow(isStarted));
  const std::size_t reClicked = started ? waitForEvents(session, 5) : 0;
  session.xdotool({"mouseup", "1"});
  ASSERT_TRUE(started) << "it did not start minimised";
  EXPECT_GE(reClicked, 5u) << "the held button was not re-clicked: "
                           << describe(session.recorderEvents());
  session.settledRecorderEvents();
  expectReClicksOfOneHold(session.recorderStream());
  EXPECT_EQ(session.leftButtonDown(), std::optional<bool>(false));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDoubleClick, ClickWhileDown, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? std::string("Doubled") : std::string("Single");
                         });

// ---- the low-level mouse hook ----------------------------------------------

// Wine's hook channel writes a line for each hook set ("SetWindowsHookEx
// WH_MOUSE_LL") and for each mouse event passed to one ("WH_MOUSE_LL code").
std::size_t linesWith(const std::string& log, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
    ++count;
  return count;
}

void moveAround(WineSession& session) {
  for (int i = 0; i < 10; ++i)
    session.xdotool({"mousemove", std::to_string(kTargetLeft + 20 + 20 * i),
                     std::to_string(kTargetTop + 40 + 10 * i)});
  std::this_thread::sleep_for(300ms);
}

TEST(WindowsMouseHook, AnAutoClickRunSetsNone) {
  WineSession session;
  session.writeSettings({{"LeftButton", "1"}, {"Delay", "100"}, {"Option", "2"}});
  session.startRecorder(kTargetLeft, kTargetTop, kTargetWidth, kTargetHeight);
  session.startProgram("+hook");
  ASSERT_TRUE(isStarted(session.waitForWindow(isStarted))) << "it did not start minimised";
  pointAtTarget(session);
  clickLeft(session);
  std::this_thread::sleep_for(800ms);
  clickLeft(session);
  std::this_thread::sleep_for(300ms);
  EXPECT_GE(eventCount(session), 8u) << "no auto-click run: " << describe(session.recorderEvents());
  moveAround(session);
  EXPECT_EQ(linesWith(session.programLog(), "SetWindowsHookEx WH_MOUSE_LL"), 0u);
}

TEST(WindowsMouseHook, ClickWhileButtonIsDownHasItOnlyWhileStarted) {
  WineSession session;
  session.writeSettings({{"LeftButton", "1"}, {"Delay", "100"}, {"Option", "1"}});
  session.startRecorder(kTargetLeft, kTargetTop, kTargetWidth, kTargetHeight);
  session.startProgram("+hook");
  ASSERT_TRUE(isStarted(session.waitForWindow(isStarted))) << "it did not start minimised";
  pointAtTarget(session);
  EXPECT_EQ(linesWith(session.programLog(), "SetWindowsHookEx WH_MOUSE_LL"), 1u);
  moveAround(session);
  EXPECT_GT(linesWith(session.programLog(), "WH_MOUSE_LL code"), 0u)
      << "started: the hook hears the moves";

  pressKey(session, "Scroll_Lock");
  ASSERT_EQ(
      session
          .waitForWindow([](const ProbedWindow& w) { return w.caption == "Pressomat! [Paused]"; })
          .caption,
      "Pressomat! [Paused]");
  std::this_thread::sleep_for(300ms);
  const std::size_t heardBeforeMoves = linesWith(session.programLog(), "WH_MOUSE_LL code");
  moveAround(session);
  EXPECT_EQ(linesWith(session.programLog(), "WH_MOUSE_LL code"), heardBeforeMoves)
      << "paused: mouse events still go through the hook";

  pressKey(session, "Scroll_Lock");
  ASSERT_TRUE(isStarted(session.waitForWindow(isStarted)));
  EXPECT_EQ(linesWith(session.programLog(), "SetWindowsHookEx WH_MOUSE_LL"), 2u)
      << "started again: the hook is set again";
  // And the held button is clicked as before.
  const std::size_t before = eventCount(session);
  session.xdotool({"mousedown", "1"});
  std::this_thread::sleep_for(700ms);
  session.xdotool({"mouseup", "1"});
  std::this_thread::sleep_for(300ms);
  EXPECT_GE(eventCount(session), before + 8) << describe(session.recorderEvents());
  EXPECT_EQ(session.leftButtonDown(), std::optional<bool>(false));
}

// The box that tells of unsaved choices comes after the save: the hook,
// which makes every mouse event of the desktop wait for the program, is
// gone by then.
TEST(WindowsMouseHook, NoneIsLeftWhileTheUnsavedChoicesAreTold) {
  WineSession session;
  session.writeSettings({{"LeftButton", "1"}, {"Delay", "100"}, {"Option", "1"}});
  session.startRecorder(kTargetLeft, kTargetTop, kTargetWidth, kTargetHeight);
  ChildProcess& program = session.startProgram("+hook");
  ASSERT_TRUE(isStarted(session.waitForWindow(isStarted))) << "it did not start minimised";
  pointAtTarget(session);
  ASSERT_EQ(linesWith(session.programLog(), "SetWindowsHookEx WH_MOUSE_LL"), 1u);

  ASSERT_TRUE(session.makeSettingsKeyVolatile());
  ASSERT_TRUE(session.requestClose());
  ASSERT_TRUE(waitForMessageBox(session, program)) << "no message box";
  std::this_thread::sleep_for(300ms);
  const std::size_t heardBeforeMoves = linesWith(session.programLog(), "WH_MOUSE_LL code");
  moveAround(session);
  EXPECT_EQ(linesWith(session.programLog(), "WH_MOUSE_LL code"), heardBeforeMoves)
      << "mouse events still go through the hook while the message is open";
  EXPECT_TRUE(session.answerMessageBox().has_value());
  EXPECT_TRUE(program.waitFor(20s).has_value()) << "the program did not end after the box";
}

}  // namespace
}  // namespace pressomat::e2e
