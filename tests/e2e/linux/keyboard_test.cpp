// The Linux program worked with the keyboard alone, as designed: Tab and
// Shift+Tab walk the controls that can take the focus (Double Click and
// Start only while enabled, the option group one stop entered at its
// selection, the delay's scroll bar), the space bar toggles the focused
// check box, the arrow keys select within the group and step the bar, Page
// Up and Page Down and Home and End move the bar. Where the focus is shows
// only through what the keys change: the caption Start sets, and at the end
// the six values the window saves.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/linux/program_fixture.h"
#include "tests/support/control_place.h"

namespace pressomat::e2e {
namespace {

using namespace std::chrono_literals;

class Keyboard : public LinuxProgramFixture {
 protected:
  // Keys go to the window under the pointer: it rests on the top band,
  // where no control lies, and no button is ever pressed.
  void pointInto(Window window) {
    const auto origin = client_->geometry(window);
    const auto band = test_support::controlPlace("Shape1");
    xdotool({"mousemove", std::to_string(origin.x + band.centreX()),
             std::to_string(origin.y + band.centreY() - 8)});
  }
  void keys(std::vector<std::string> names) {
    names.insert(names.begin(), {"key", "--delay", "30"});
    xdotool(names);
  }
  // Scroll Lock held long enough for a tick to see it down even on a busy
  // machine.
  void pressScrollLock() {
    xdotool({"keydown", "Scroll_Lock"});
    std::this_thread::sleep_for(200ms);
    xdotool({"keyup", "Scroll_Lock"});
  }
  void closeAndExpectSaved(Window window, const SixValues& expected) {
    client_->closeWindow(window);
    ASSERT_EQ(programs_.back()->waitFor(5s), 0);
    const auto saved = sixValuesIn(readFile(settingsFile()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(kSixKeys[i]);
      EXPECT_EQ(saved[i], expected[i]);
    }
  }
};

TEST_F(Keyboard, ATabWalkFromTheFirstFocusSetsEverythingAndCloseSavesIt) {
  const Window window = startAndWaitForWindow();
  pointInto(window);
  client_->focusWindow(window);

  // The first focus is Left Click; Tab twice to Right Click.
  keys({"space", "Tab", "Tab", "space"});
  // Double Click is disabled in Disable: the next stop is the group, at
  // "Disable". Up goes round to "Auto-Click On/Off", Down twice comes to
  // "Click while button is down", which enables Double Click.
  keys({"Tab", "Up", "Down", "Down"});
  // Then the bar: 32000, 31900, 0, 100, 200, 201, 202, 201, 202.
  keys({"Tab", "End", "Prior", "Home", "Next", "Next", "Right", "Down", "Up", "Right"});
  // Start is enabled now: Tab reaches it, and the space bar starts.
  keys({"Tab", "space"});
  EXPECT_EQ(client_->waitForWindowName(window, kStarted, 5s), kStarted) << "Start had the focus";
  keys({"space"});
  EXPECT_EQ(client_->waitForWindowName(window, "Pressomat! [Paused]", 5s), "Pressomat! [Paused]");
  // Round to Left Click, which lets go of it.
  keys({"Tab", "space"});
  // Back past Start, the bar and the group (entered at its selection) to
  // Double Click, enabled now.
  keys({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "space"});

  closeAndExpectSaved(window, {"0", "0", "1", "1", "202", "1"});
}

TEST_F(Keyboard, BackInTheWindowTheFocusIsOnTheOptionSelectedMeanwhile) {
  const Window window = startAndWaitForWindow();
  pointInto(window);
  client_->focusWindow(window);
  keys({"Tab", "Tab", "Tab"});  // the group, at "Disable"
  // The user goes to another window; Scroll Lock starts and pauses, and
  // starting in Disable selects "Click while button is down".
  client_->focusWindow(None);
  pressScrollLock();
  EXPECT_EQ(client_->waitForWindowName(window, kStarted, 5s), kStarted);
  pressScrollLock();
  EXPECT_EQ(client_->waitForWindowName(window, "Pressomat! [Paused]", 5s), "Pressomat! [Paused]");

  // Back in the window, Down moves on from the selected option, not from
  // "Disable" where the focus was left.
  client_->focusWindow(window);
  keys({"Down"});
  closeAndExpectSaved(window, {"0", "0", "0", "0", "1", "2"});
}

}  // namespace
}  // namespace pressomat::e2e
