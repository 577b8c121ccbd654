// The keyboard focus: the Tab walk over the controls that can take it, the
// option group as one stop, the arrow keys within the group, and where the
// focus returns when the window is activated again.
#include "main_window/focus_order.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "main_window/layout.h"

namespace pressomat {

void PrintTo(const FocusTarget& target, std::ostream* out) {
  *out << static_cast<int>(target.control) << "(" << target.index << ")";
}

namespace {

constexpr FocusTarget chkButton(Index i) { return {ControlId::chkButton, i}; }
constexpr FocusTarget optSetting(Index i) { return {ControlId::optSetting, i}; }
constexpr FocusTarget kDblClick{ControlId::chkDblClick, 0};
constexpr FocusTarget kDelay{ControlId::hsDelay, 0};
constexpr FocusTarget kStart{ControlId::chkStart, 0};
constexpr FocusTarget kCounter{ControlId::lblStat, 1};

struct PanelState {
  bool dblClickEnabled;
  bool startEnabled;
  ClickMode mode;
};

// A model with no handlers, so each state is set as it stands.
void setUp(WindowModel& model, const PanelState& state) {
  model.chkDblClick().setEnabled(toFlag(state.dblClickEnabled));
  model.chkStart().setEnabled(toFlag(state.startEnabled));
  model.optSetting(state.mode)->select();
}

// Presses Tab (or Shift+Tab) from the first control until the focus is
// back there.
std::vector<FocusTarget> walk(const WindowModel& model, TabDirection direction) {
  std::vector<FocusTarget> stops{firstFocus()};
  for (int n = 0; n < 20; ++n) {
    const FocusTarget next = nextTabStop(model, stops.back(), direction);
    if (next == stops.front()) break;
    stops.push_back(next);
  }
  return stops;
}

TEST(FocusOrder, TheLayoutsTabOrderHoldsTheControlsThatTakeTheFocusByPosition) {
  std::vector<std::string_view> names;
  for (const std::size_t i : layout::kTabOrder) names.push_back(layout::kControls[i].name);
  EXPECT_EQ(names, (std::vector<std::string_view>{"chkButton(0)", "chkButton(1)", "chkButton(2)",
                                                  "chkDblClick", "optSetting(0)", "optSetting(1)",
                                                  "optSetting(2)", "hsDelay", "chkStart"}));
  EXPECT_EQ(firstFocus(), chkButton(0));
}

TEST(FocusOrder, TabGoesRoundSkippingDisabledControlsAndEntersTheGroupAtItsSelection) {
  struct Case {
    PanelState state;
    std::vector<FocusTarget> forward;
  };
  const Case cases[] = {
      {{false, false, modeDisable},
       {chkButton(0), chkButton(1), chkButton(2), optSetting(0), kDelay}},
      {{true, true, modeWhileDown},
       {chkButton(0), chkButton(1), chkButton(2), kDblClick, optSetting(1), kDelay, kStart}},
      {{false, true, modeAutoOnOff},
       {chkButton(0), chkButton(1), chkButton(2), optSetting(2), kDelay, kStart}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dbl " << c.state.dblClickEnabled << " start "
                                      << c.state.startEnabled << " mode " << c.state.mode);
    WindowModel model;
    setUp(model, c.state);
    EXPECT_EQ(walk(model, TabDirection::forward), c.forward);
    // Shift+Tab goes the same round the other way.
    std::vector<FocusTarget> backward{c.forward.front()};
    backward.insert(backward.end(), c.forward.rbegin(), c.forward.rend() - 1);
    EXPECT_EQ(walk(model, TabDirection::backward), backward);
  }
}

TEST(FocusOrder, TabLeavesTheGroupAsAWholeFromAnyOfItsOptions) {
  WindowModel model;
  setUp(model, {true, true, modeAutoOnOff});
  for (Index i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(nextTabStop(model, optSetting(i), TabDirection::forward), kDelay);
    EXPECT_EQ(nextTabStop(model, optSetting(i), TabDirection::backward), kDblClick);
  }
}

// A view whose platform walks the Tab order itself (the Windows dialog
// manager) puts the group's one stop where this names it: it must be the
// option the Tab walk enters, from either side.
TEST(FocusOrder, TheGroupsStopIsTheSelectedOptionThatTabEnters) {
  for (const ClickMode mode : {modeDisable, modeWhileDown, modeAutoOnOff}) {
    SCOPED_TRACE(mode);
    WindowModel model;
    setUp(model, {true, true, mode});
    EXPECT_EQ(optionGroupStop(model), optSetting(mode));
    EXPECT_EQ(nextTabStop(model, kDblClick, TabDirection::forward), optionGroupStop(model));
    EXPECT_EQ(nextTabStop(model, kDelay, TabDirection::backward), optionGroupStop(model));
  }
}

TEST(FocusOrder, FromOutsideTheTabOrderTabStartsAtEitherEnd) {
  WindowModel model;
  setUp(model, {false, false, modeWhileDown});
  EXPECT_EQ(nextTabStop(model, kCounter, TabDirection::forward), chkButton(0));
  EXPECT_EQ(nextTabStop(model, kCounter, TabDirection::backward), kDelay);
}

TEST(FocusOrder, OnlyEnabledControlsOfFocusKindsTakeTheFocus) {
  WindowModel model;
  setUp(model, {false, true, modeDisable});
  EXPECT_TRUE(canTakeFocus(model, chkButton(2)));
  EXPECT_TRUE(canTakeFocus(model, kStart));
  EXPECT_FALSE(canTakeFocus(model, kDblClick));
  EXPECT_TRUE(canTakeFocus(model, kDelay));
  EXPECT_FALSE(canTakeFocus(model, kCounter)) << "labels never take the focus";
  EXPECT_FALSE(canTakeFocus(model, chkButton(3)));
}

TEST(FocusOrder, ArrowKeysMoveWithinTheGroupAndGoRound) {
  struct Case {
    FocusTarget from;
    int direction;
    FocusTarget to;
  };
  const Case cases[] = {
      {optSetting(0), +1, optSetting(1)}, {optSetting(1), +1, optSetting(2)},
      {optSetting(2), +1, optSetting(0)}, {optSetting(0), -1, optSetting(2)},
      {optSetting(2), -1, optSetting(1)}, {kDelay, +1, kDelay},
      {chkButton(1), -1, chkButton(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.from) + " " + std::to_string(c.direction));
    EXPECT_EQ(optionArrowTarget(c.from, c.direction), c.to);
  }
}

TEST(FocusOrder, ActivationRestoresTheFocusButNeverToAnUnselectedOptionOrADisabledControl) {
  struct Case {
    std::optional<FocusTarget> remembered;
    PanelState state;
    FocusTarget restored;
  };
  const Case cases[] = {
      // Focus left on "Disable"; Scroll Lock started and selected another
      // mode meanwhile: the focus goes to that mode, which stays selected.
      {optSetting(0), {true, true, modeWhileDown}, optSetting(1)},
      {optSetting(2), {false, true, modeAutoOnOff}, optSetting(2)},
      {kStart, {false, true, modeAutoOnOff}, kStart},
      {kStart, {false, false, modeAutoOnOff}, chkButton(0)},
      {kDblClick, {false, true, modeAutoOnOff}, chkButton(0)},
      {kDelay, {false, false, modeDisable}, kDelay},
      {chkButton(2), {false, false, modeDisable}, chkButton(2)},
      {std::nullopt, {true, true, modeWhileDown}, chkButton(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remembered ? ::testing::PrintToString(*c.remembered) : "none");
    WindowModel model;
    setUp(model, c.state);
    EXPECT_EQ(focusToRestore(model, c.remembered), c.restored);
  }
}

}  // namespace
}  // namespace pressomat
