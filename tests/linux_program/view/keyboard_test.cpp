// The window's keyboard over FLTK widgets without a display: which keys
// the window answers, and that each moves FLTK's focus, or works the model,
// as the core's focus rules say, including where the focus goes when the
// window is activated again.
#include "linux_program/view/keyboard.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "main_window/layout.h"

namespace pressomat::fltk_view {
namespace {

TEST(WindowKeys, TheWindowAnswersTabTheArrowsThePageKeysHomeEndAndSpace) {
  const struct Case {
    const char* name;
    int key, state;
    std::optional<WindowKey> expected;
  } cases[] = {
      {"Tab", FL_Tab, 0, WindowKey::tab},
      {"Shift+Tab", FL_Tab, FL_SHIFT, WindowKey::backTab},
      {"ISO_Left_Tab", 0xfe20, FL_SHIFT, WindowKey::backTab},
      {"Left", FL_Left, 0, WindowKey::left},
      {"Right", FL_Right, 0, WindowKey::right},
      {"Up", FL_Up, 0, WindowKey::up},
      {"Down", FL_Down, 0, WindowKey::down},
      {"Page Up", FL_Page_Up, 0, WindowKey::pageUp},
      {"Page Down", FL_Page_Down, 0, WindowKey::pageDown},
      {"Home", FL_Home, 0, WindowKey::home},
      {"End", FL_End, 0, WindowKey::end},
      {"space", ' ', 0, WindowKey::space},
      {"Shift+space", ' ', FL_SHIFT, std::nullopt},
      {"Ctrl+Tab", FL_Tab, FL_CTRL, std::nullopt},
      {"Alt+Down", FL_Down, FL_ALT, std::nullopt},
      {"Escape", FL_Escape, 0, std::nullopt},
      {"Enter", FL_Enter, 0, std::nullopt},
      {"a", 'a', 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windowKeyOf(c.key, c.state), c.expected);
  }
}

// A button for every control of the Tab order, in a group as in the window.
class KeyboardFocusTest : public ::testing::Test {
 protected:
  KeyboardFocusTest() {
    group_.begin();
    for (const std::size_t i : layout::kTabOrder) {
      const layout::Control& c = layout::kControls[i];
      const FocusTarget target{*c.model, c.index};
      auto* button = new Fl_Button(0, 0, 10, 10);  // the group owns it
      widgets_[std::string(c.name)] = button;
      keyboard_.add(target, *button);
    }
    group_.end();
    // Start is enabled once a button is chosen; Double Click stays disabled.
    model_.chkStart().setEnabled(kTrue);
  }
  ~KeyboardFocusTest() override { Fl::focus(nullptr); }

  Fl_Widget* widget(const char* name) { return widgets_.at(name); }
  // The name of the control with FLTK's focus.
  std::string focused() {
    for (const auto& [name, w] : widgets_) {
      if (w == Fl::focus()) return name;
    }
    return "none";
  }
  void press(int key, int state = 0) { EXPECT_TRUE(keyboard_.keyPressed(key, state)); }

  WindowModel model_;
  KeyboardFocus keyboard_{model_};
  Fl_Group group_{0, 0, 100, 100};
  std::map<std::string, Fl_Button*> widgets_;
};

TEST_F(KeyboardFocusTest, TabAndShiftTabMoveFltksFocusAlongTheCoresTabStops) {
  keyboard_.focusFirst();
  EXPECT_EQ(focused(), "chkButton(0)");
  const char* forward[] = {"chkButton(1)", "chkButton(2)", "optSetting(0)",
                           "hsDelay",      "chkStart",     "chkButton(0)"};
  for (const char* expected : forward) {
    press(FL_Tab);
    EXPECT_EQ(focused(), expected);
  }
  press(FL_Tab, FL_SHIFT);
  EXPECT_EQ(focused(), "chkStart");
}

TEST_F(KeyboardFocusTest, KeysWorkTheModelThroughTheFocusedControl) {
  widget("chkButton(2)")->take_focus();
  press(' ');
  EXPECT_EQ(model_.chkButton(2)->value(), 1) << "space toggles the focused box";

  widget("optSetting(0)")->take_focus();
  press(FL_Up);
  EXPECT_EQ(model_.selectedOption(), 2) << "Up goes round to the last option";
  EXPECT_EQ(focused(), "optSetting(2)") << "and the focus goes with the selection";
  press(FL_Right);
  EXPECT_EQ(model_.selectedOption(), 0);

  widget("hsDelay")->take_focus();
  press(FL_End);
  EXPECT_EQ(model_.hsDelay().value(), 32000);
  press(FL_Page_Up);
  EXPECT_EQ(model_.hsDelay().value(), 31900);
  press(FL_Down);
  EXPECT_EQ(model_.hsDelay().value(), 31901);
  press(' ');
  EXPECT_EQ(model_.hsDelay().value(), 31901) << "space does nothing to the bar";
  EXPECT_EQ(focused(), "hsDelay");
}

TEST_F(KeyboardFocusTest, ActivatedAgainTheFocusReturnsAsTheCoreSays) {
  // Left on an option, the mode changed while the window was away: the
  // focus comes back on the selected option, not the one it left.
  widget("optSetting(0)")->take_focus();
  keyboard_.focused(*widget("optSetting(0)"));
  Fl::focus(nullptr);
  model_.optSetting(1)->select();
  keyboard_.windowActivated();
  EXPECT_EQ(focused(), "optSetting(1)");

  // Left on Start, which is disabled meanwhile: the first control.
  keyboard_.focused(*widget("chkStart"));
  Fl::focus(nullptr);
  model_.chkStart().setEnabled(kFalse);
  keyboard_.windowActivated();
  EXPECT_EQ(focused(), "chkButton(0)");
}

}  // namespace
}  // namespace pressomat::fltk_view
