// The Windows program on the keyboard alone: the Tab walk through the
// controls that can take the focus, the option group as one stop with the
// arrow keys inside it, the scroll bar's keys and the space bar, then what
// the window saved; and a quick double click on Start, which toggles it
// twice.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/e2e/windows/wine_session.h"

namespace pressomat::e2e {
namespace {

// What has the focus: a control's text, or the class of one without text.
std::string focused(const ProbedWindow& window) {
  return window.focus.empty() ? "(" + window.focusClass + ")" : window.focus;
}

class KeyboardWalk {
 public:
  explicit KeyboardWalk(WineSession& session) : session_(session) {}

  // Presses `keys` (xdotool's names) and waits until the focus is on
  // `expected`; the focus it found.
  std::string press(const std::vector<std::string>& keys, const std::string& expected) {
    std::vector<std::string> args{"key", "--delay", "50"};
    args.insert(args.end(), keys.begin(), keys.end());
    session_.xdotool(args);
    const ProbedWindow window = session_.waitForWindow(
        [&expected](const ProbedWindow& w) { return focused(w) == expected; }, 5s);
    last_ = window;
    return focused(window);
  }
  const ProbedWindow& window() const { return last_; }

 private:
  WineSession& session_;
  ProbedWindow last_;
};

// Starts the program latched in "Auto-Click On/Off", so it comes up
// started and minimised, and asks for its window back.
bool startedMinimised(const ProbedWindow& w) {
  return w.caption == "Pressomat! [Started]" && w.iconic;
}

void startMinimisedThenRestore(WineSession& session) {
  session.writeSettings({{"LeftButton", "1"}, {"Delay", "1000"}, {"Option", "2"}});
  session.startProgram();
  ASSERT_TRUE(startedMinimised(session.waitForWindow(startedMinimised)))
      << "it did not start minimised";
  ASSERT_TRUE(session.requestRestore());
}

int checkedOf(const ProbedWindow& window, const std::string& text) {
  const ProbedControl* control = window.control(text);
  return control != nullptr ? control->checked : -1;
}

TEST(WindowsKeyboard, TabWalksTheDesignedOrderAndTheChoicesMadeByKeysAreSaved) {
  WineSession session;
  ChildProcess& program = session.startProgram();
  ProbedWindow window = session.waitForWindow(isOpenInItsPlace);
  ASSERT_TRUE(isOpenInItsPlace(window)) << "the window did not open in its place";
  ASSERT_EQ(focused(window), "Left Click") << "the first focus";
  // The pointer on the window's top band: the keys go to the window under it.
  session.xdotool({"mousemove", std::to_string(window.clientLeft + 200),
                   std::to_string(window.clientTop + 20)});

  KeyboardWalk walk(session);
  EXPECT_EQ(walk.press({"space"}, "Left Click"), "Left Click");
  window = session.waitForWindow(
      [](const ProbedWindow& w) { return checkedOf(w, "Left Click") == 1; }, 5s);
  EXPECT_EQ(checkedOf(window, "Left Click"), 1) << "the space bar did not choose the button";

  // Double Click is disabled in "Disable": Tab passes it by and enters the
  // group at its selected option.
  EXPECT_EQ(walk.press({"Tab"}, "Middle Click"), "Middle Click");
  EXPECT_EQ(walk.press({"Tab"}, "Right Click"), "Right Click");
  EXPECT_EQ(walk.press({"Tab"}, "Disable"), "Disable");
  EXPECT_EQ(walk.press({"Down"}, "Click while button is down"), "Click while button is down");
  EXPECT_EQ(checkedOf(walk.window(), "Click while button is down"), 1) << "the arrow selects";
  EXPECT_EQ(walk.press({"Tab"}, "(ScrollBar)"), "(ScrollBar)");
  EXPECT_EQ(walk.press({"Right", "Right", "Right"}, "(ScrollBar)"), "(ScrollBar)");
  window = session.waitForWindow([](const ProbedWindow& w) { return w.control("Delay: 4ms"); }, 5s);
  EXPECT_NE(window.control("Delay: 4ms"), nullptr) << "three steps right from 1 ms";
  // Start is enabled now that a button is chosen; then round to the first.
  EXPECT_EQ(walk.press({"Tab"}, "Start >>"), "Start >>");
  EXPECT_EQ(walk.press({"Tab"}, "Left Click"), "Left Click");

  // Backwards, the group is entered at its selection, and Double Click,
  // enabled in this mode, takes the focus.
  EXPECT_EQ(walk.press({"shift+Tab"}, "Start >>"), "Start >>");
  EXPECT_EQ(walk.press({"shift+Tab"}, "(ScrollBar)"), "(ScrollBar)");
  EXPECT_EQ(walk.press({"shift+Tab"}, "Click while button is down"), "Click while button is down");
  EXPECT_EQ(walk.press({"shift+Tab"}, "Double Click"), "Double Click");
  walk.press({"space"}, "Double Click");
  window = session.waitForWindow(
      [](const ProbedWindow& w) { return checkedOf(w, "Double Click") == 1; }, 5s);
  EXPECT_EQ(checkedOf(window, "Double Click"), 1);
  EXPECT_EQ(window.caption, "PressoMat!") << "nothing was started";

  session.xdotool({"key", "alt+F4"});
  ASSERT_TRUE(program.waitFor(20s).has_value()) << "Alt+F4 did not close the window";
  const auto settings = session.readSettings();
  ASSERT_TRUE(settings.has_value());
  const Settings expected = {{"LeftButton", "1"}, {"MiddleButton", "0"}, {"RightButton", "0"},
                             {"DblClick", "1"},   {"Delay", "4"},        {"Option", "1"}};
  EXPECT_EQ(*settings, expected);
}

// Restored from minimised, the window itself is given the focus; it passes
// it on to a control, or no key would reach one.
TEST(WindowsKeyboard, RestoredFromMinimisedAControlHasTheFocus) {
  WineSession session;
  ASSERT_NO_FATAL_FAILURE(startMinimisedThenRestore(session));
  const ProbedWindow window = session.waitForWindow([](const ProbedWindow& w) {
    return isOpenInItsPlace(w) && !w.iconic && !w.focusClass.empty();
  });
  ASSERT_FALSE(window.iconic) << "it was not restored";
  EXPECT_EQ(focused(window), "Left Click") << "the first control, as none was left";
}

// Given the focus itself, the window passes it on to its control, as a
// dialog does, or no key would reach one.
TEST(WindowsKeyboard, TheFocusGivenToTheWindowGoesOnToItsControl) {
  WineSession session;
  session.startProgram();
  const ProbedWindow opened = session.waitForWindow(isOpenInItsPlace);
  ASSERT_TRUE(isOpenInItsPlace(opened)) << "the window did not open in its place";
  ASSERT_EQ(focused(opened), "Left Click");
  ASSERT_TRUE(session.focusMainWindow());
  const ProbedWindow window =
      session.waitForWindow([](const ProbedWindow& w) { return !w.focusClass.empty(); }, 10s);
  EXPECT_EQ(focused(window), "Left Click") << "the window kept the focus to itself";
}

// Start minimises the window, so a quick pair on it can only be a pause and
// a start: while running, restored.
TEST(WindowsKeyboard, AQuickDoubleClickOnStartPausesAndStartsAgain) {
  WineSession session;
  ASSERT_NO_FATAL_FAILURE(startMinimisedThenRestore(session));
  const ProbedWindow window =
      session.waitForWindow([](const ProbedWindow& w) { return isOpenInItsPlace(w) && !w.iconic; });
  const ProbedControl* start = window.control("Start >>");
  ASSERT_NE(start, nullptr);
  ASSERT_FALSE(window.iconic) << "it was not restored";

  session.xdotool({"mousemove", std::to_string((start->left + start->right) / 2),
                   std::to_string((start->top + start->bottom) / 2), "click", "--repeat", "2",
                   "--delay", "40", "1"});
  const ProbedWindow after = session.waitForWindow(startedMinimised, 5s);
  EXPECT_EQ(after.caption, "Pressomat! [Started]") << "the second click was lost";
  EXPECT_TRUE(after.iconic) << "a start minimises";
}

}  // namespace
}  // namespace pressomat::e2e
