// Which buttons are clicked while held, as platform code sees them change.
#include "main_window/click_while_held_watcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace pressomat {
namespace {

using Buttons = std::vector<int>;

TEST(ClickWhileHeldButtons, OnlyChosenButtonsWhileRunningInThatMode) {
  struct Case {
    const char* name;
    CheckState start;
    Index mode;
    CheckState left, middle, right;
    Buttons expected;
  } cases[] = {
      {"running, while down", 1, modeWhileDown, 1, 0, 1, {1, 3}},
      {"all three", 1, modeWhileDown, 1, 1, 1, {1, 2, 3}},
      {"a grayed box is not chosen", 1, modeWhileDown, 2, 1, 0, {2}},
      {"paused", 0, modeWhileDown, 1, 1, 1, {}},
      {"auto-click on/off", 1, modeAutoOnOff, 1, 1, 1, {}},
      {"disabled", 1, modeDisable, 1, 1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowModel model;
    model.optSetting(c.mode)->select();
    model.chkStart().setValue(c.start);
    model.chkButton(buttonLeft)->setValue(c.left);
    model.chkButton(buttonMiddle)->setValue(c.middle);
    model.chkButton(buttonRight)->setValue(c.right);
    EXPECT_EQ(clickWhileHeldButtons(model), c.expected);
  }
}

TEST(ClickWhileHeldWatcher, TellsAtOnceAndThenOnlyChanges) {
  WindowModel model;
  model.optSetting(modeWhileDown)->select();
  model.chkButton(buttonLeft)->setValue(1);
  std::vector<Buttons> told;
  ClickWhileHeldWatcher watcher(model, [&told](const Buttons& b) { told.push_back(b); });
  ASSERT_EQ(told, std::vector<Buttons>{Buttons{}}) << "paused: nothing yet";

  model.chkStart().setValue(1);           // running: left
  model.hsDelay().setValue(500);          // no change of buttons
  model.chkButton(buttonRight)->setValue(1);  // left and right
  model.optSetting(modeAutoOnOff)->select();  // another mode: none
  model.optSetting(modeWhileDown)->select();  // back
  model.chkStart().setValue(0);           // Scroll Lock pause: none
  EXPECT_EQ(told, (std::vector<Buttons>{{}, {1}, {1, 3}, {}, {1, 3}, {}}));
}

TEST(ClickWhileHeldWatcher, StopsListeningWhenGone) {
  WindowModel model;
  model.optSetting(modeWhileDown)->select();
  int calls = 0;
  {
    ClickWhileHeldWatcher watcher(model, [&calls](const Buttons&) { ++calls; });
  }
  model.chkButton(buttonLeft)->setValue(1);
  model.chkStart().setValue(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace pressomat
