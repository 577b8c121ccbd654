// The window model's own rules: which sets are taken, when handlers run, and
// how the user's actions reach the controls.
#include "main_window/window_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "main_window/layout.h"
#include "tests/recording_handlers.h"

namespace pressomat {
namespace {

using testing::RecordingHandlers;
using Calls = std::vector<std::string>;

TEST(WindowModelCreation, ControlsHoldTheirDesignValues) {
  WindowModel model;
  for (Index i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(model.chkButton(i)->value(), 0);
    EXPECT_EQ(model.chkButton(i)->enabled(), kTrue);
    EXPECT_EQ(model.lblStat(i)->caption(), "0");
  }
  EXPECT_EQ(model.chkStart().value(), 0);
  EXPECT_EQ(model.chkStart().enabled(), kFalse);
  EXPECT_EQ(model.chkDblClick().value(), 0);
  EXPECT_EQ(model.chkDblClick().enabled(), kFalse);
  EXPECT_EQ(model.selectedOption(), modeDisable);
  EXPECT_EQ(model.optSetting(0)->isSelected(), kTrue);
  EXPECT_EQ(model.optSetting(1)->isSelected(), kFalse);
  EXPECT_EQ(model.hsDelay().value(), 1);
  EXPECT_EQ(model.lblDelay().caption(), "Delay: 1ms");
  EXPECT_EQ(model.window().caption(), "PressoMat!");
  EXPECT_EQ(model.window().state(), WindowFrame::kNormal);
  EXPECT_FALSE(model.Label2().toolTipText().empty());
}

TEST(WindowModelCheckBox, SetsAreTakenOnlyForZeroOneAndTwo) {
  struct Case {
    CheckState from;
    CheckState to;
    bool taken;
    bool runsHandler;
  };
  const Case cases[] = {
      {0, 1, true, true},  {1, 0, true, true},   {0, 2, true, true},   {1, 1, true, false},
      {0, 0, true, false}, {0, 3, false, false}, {1, -1, false, false}, {2, 32767, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    WindowModel model;
    model.chkButton(1)->setValue(c.from);
    RecordingHandlers handlers(model);
    EXPECT_EQ(model.chkButton(1)->setValue(c.to), c.taken);
    EXPECT_EQ(model.chkButton(1)->value(), c.taken ? c.to : c.from);
    EXPECT_EQ(handlers.calls,
              c.runsHandler ? Calls{"chkButton_Click(1) value=" + std::to_string(c.to)} : Calls{});
  }
}

TEST(WindowModelCheckBox, SetOnDisabledControlRunsItsHandlerBeforeReturning) {
  WindowModel model;
  RecordingHandlers handlers(model);
  ASSERT_EQ(model.chkStart().enabled(), kFalse);
  EXPECT_TRUE(model.chkStart().setValue(1));
  EXPECT_EQ(handlers.calls, Calls{"chkStart_Click value=1"});
}

TEST(WindowModelCheckBox, UserClickTogglesEnabledBoxesOnly) {
  WindowModel model;
  RecordingHandlers handlers(model);
  EXPECT_TRUE(model.chkButton(2)->userClick());
  EXPECT_TRUE(model.chkButton(2)->userClick());
  EXPECT_FALSE(model.chkStart().userClick());  // disabled at creation
  EXPECT_EQ(model.chkStart().value(), 0);
  EXPECT_EQ(handlers.calls, (Calls{"chkButton_Click(2) value=1", "chkButton_Click(2) value=0"}));
}

TEST(WindowModelCheckBox, UserClickOnGrayedBoxChecksIt) {
  WindowModel model;
  model.chkButton(0)->setValue(2);
  RecordingHandlers handlers(model);
  model.chkButton(0)->userClick();
  EXPECT_EQ(handlers.calls, Calls{"chkButton_Click(0) value=1"});
}

TEST(WindowModelCheckBox, DoubleClickBoxTogglesWithoutAnyHandler) {
  WindowModel model;
  model.chkDblClick().setEnabled(kTrue);
  RecordingHandlers handlers(model);
  model.chkDblClick().userClick();
  EXPECT_EQ(model.chkDblClick().value(), 1);
  EXPECT_TRUE(handlers.calls.empty());
}

TEST(WindowModelOptions, SelectingMovesTheSelectionAndRunsOnlyTheNewHandler) {
  WindowModel model;
  RecordingHandlers handlers(model);
  EXPECT_TRUE(model.optSetting(1)->select());
  EXPECT_EQ(model.optSetting(0)->isSelected(), kFalse);
  EXPECT_EQ(model.optSetting(1)->isSelected(), kTrue);
  EXPECT_EQ(model.optSetting(2)->isSelected(), kFalse);
  EXPECT_EQ(handlers.calls, Calls{"optSetting_Click(1)"});

  handlers.calls.clear();
  model.optSetting(1)->userClick();  // already selected: nothing changes
  EXPECT_TRUE(handlers.calls.empty());
}

TEST(WindowModelElements, IndicesOutsideTheArraysFail) {
  WindowModel model;
  RecordingHandlers handlers(model);
  for (const Index index : {Index{3}, Index{-1}}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(model.chkButton(index), nullptr);
    EXPECT_EQ(model.optSetting(index), nullptr);
    EXPECT_EQ(model.lblStat(index), nullptr);
  }
  EXPECT_EQ(model.selectedOption(), modeDisable);
  EXPECT_TRUE(handlers.calls.empty());
}

TEST(WindowModelElements, EveryLayoutEntryFindsItsControlByIdAndIndex) {
  WindowModel model;
  const WindowModel& reader = model;
  for (const layout::Control& c : layout::kControls) {
    if (!c.model) continue;
    SCOPED_TRACE(c.name);
    const ControlId id = *c.model;
    const bool box = c.kind == layout::Kind::pushCheckBox || c.kind == layout::Kind::checkBox;
    EXPECT_EQ(model.checkBox(id, c.index) != nullptr, box);
    EXPECT_EQ(model.option(id, c.index) != nullptr, c.kind == layout::Kind::optionButton);
    EXPECT_EQ(model.scrollBar(id, c.index) != nullptr, c.kind == layout::Kind::hScrollBar);
    EXPECT_EQ(model.label(id, c.index) != nullptr, c.kind == layout::Kind::label);
    // The const lookups find the same controls.
    EXPECT_EQ(reader.checkBox(id, c.index), model.checkBox(id, c.index));
    EXPECT_EQ(reader.option(id, c.index), model.option(id, c.index));
    EXPECT_EQ(reader.scrollBar(id, c.index), model.scrollBar(id, c.index));
    EXPECT_EQ(reader.label(id, c.index), model.label(id, c.index));
  }
  EXPECT_EQ(model.checkBox(ControlId::chkButton, 2), model.chkButton(2));
  EXPECT_EQ(model.checkBox(ControlId::chkStart, 0), &model.chkStart());
  EXPECT_EQ(model.checkBox(ControlId::chkDblClick, 0), &model.chkDblClick());
  EXPECT_EQ(model.option(ControlId::optSetting, 1), model.optSetting(1));
  EXPECT_EQ(model.scrollBar(ControlId::hsDelay, 0), &model.hsDelay());
  EXPECT_EQ(model.label(ControlId::lblStat, 2), model.lblStat(2));
  EXPECT_EQ(model.label(ControlId::lblDelay, 0), &model.lblDelay());
  EXPECT_EQ(model.label(ControlId::Label2, 0), &model.Label2());
  // Indices that name no element.
  EXPECT_EQ(model.checkBox(ControlId::chkButton, 3), nullptr);
  EXPECT_EQ(model.checkBox(ControlId::chkStart, 1), nullptr);
  EXPECT_EQ(model.option(ControlId::optSetting, -1), nullptr);
  EXPECT_EQ(model.scrollBar(ControlId::hsDelay, 1), nullptr);
  EXPECT_EQ(model.label(ControlId::Label2, 2), nullptr);
}

TEST(WindowModelScrollBar, SetsAreTakenOnlyWithinTheRange) {
  struct Case {
    std::int16_t to;
    bool taken;
  };
  const Case cases[] = {{0, true}, {32000, true}, {1000, true}, {-1, false}, {32001, false},
                        {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    WindowModel model;
    RecordingHandlers handlers(model);
    EXPECT_EQ(model.hsDelay().setValue(c.to), c.taken);
    const bool changed = c.taken && c.to != 1;
    EXPECT_EQ(model.hsDelay().value(), c.taken ? c.to : 1);
    EXPECT_EQ(handlers.calls,
              changed ? Calls{"hsDelay_Change value=" + std::to_string(c.to)} : Calls{});
  }
}

TEST(WindowModelScrollBar, UserStepsStopAtTheEndsAndRunNothingThere) {
  struct Case {
    std::int16_t start;
    void (*act)(ScrollBar&);
    std::int16_t expected;
  };
  const Case cases[] = {
      {32000, [](ScrollBar& s) { s.userArrow(+1); }, 32000},
      {0, [](ScrollBar& s) { s.userArrow(-1); }, 0},
      {5, [](ScrollBar& s) { s.userArrow(+1); }, 6},
      {5, [](ScrollBar& s) { s.userTrackClick(+1); }, 105},
      {50, [](ScrollBar& s) { s.userTrackClick(-1); }, 0},
      {31950, [](ScrollBar& s) { s.userTrackClick(+1); }, 32000},
      {10, [](ScrollBar& s) { s.userThumbRelease(40000); }, 32000},
      // The keys of the focused bar.
      {5, [](ScrollBar& s) { s.userKey(ScrollKey::left); }, 4},
      {5, [](ScrollBar& s) { s.userKey(ScrollKey::up); }, 4},
      {5, [](ScrollBar& s) { s.userKey(ScrollKey::right); }, 6},
      {5, [](ScrollBar& s) { s.userKey(ScrollKey::down); }, 6},
      {500, [](ScrollBar& s) { s.userKey(ScrollKey::pageUp); }, 400},
      {500, [](ScrollBar& s) { s.userKey(ScrollKey::pageDown); }, 600},
      {50, [](ScrollBar& s) { s.userKey(ScrollKey::pageUp); }, 0},
      {500, [](ScrollBar& s) { s.userKey(ScrollKey::home); }, 0},
      {500, [](ScrollBar& s) { s.userKey(ScrollKey::end); }, 32000},
      {0, [](ScrollBar& s) { s.userKey(ScrollKey::home); }, 0},
      {32000, [](ScrollBar& s) { s.userKey(ScrollKey::end); }, 32000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.expected);
    WindowModel model;
    model.hsDelay().setValue(c.start);
    RecordingHandlers handlers(model);
    c.act(model.hsDelay());
    EXPECT_EQ(model.hsDelay().value(), c.expected);
    EXPECT_EQ(handlers.calls.size(), c.start == c.expected ? 0u : 1u);
  }
}

TEST(WindowModelScrollBar, DragRunsTheChangeHandlerOnceAtRelease) {
  WindowModel model;
  RecordingHandlers handlers(model);
  // The view shows the moving thumb itself; only the release reaches the model.
  model.hsDelay().userThumbRelease(2500);
  EXPECT_EQ(handlers.calls, Calls{"hsDelay_Change value=2500"});
}

TEST(WindowModelLabels, ClickAndDoubleClickRunOnlyTheirOwnHandlers) {
  WindowModel model;
  RecordingHandlers handlers(model);
  model.Label2().userClick();
  model.Label2().userDoubleClick();
  model.lblDelay().userDoubleClick();
  model.lblDelay().userClick();
  model.lblStat(0)->userClick();
  EXPECT_EQ(handlers.calls, (Calls{"Label2_Click", "lblDelay_DblClick"}));
}

TEST(WindowModelTimer, TickNeverStartsWhileAHandlerRunsAndGivesTheHandlersAnswer) {
  WindowModel model;
  RecordingHandlers handlers(model);
  bool nestedTickRan = true;
  handlers.onLoad = [&] { nestedTickRan = model.tick().has_value(); };
  handlers.onTick = [&] { EXPECT_EQ(model.tick(), std::nullopt); };
  model.load();
  EXPECT_FALSE(nestedTickRan);
  handlers.tickAnswer = {.sent = true, .mayRest = false};
  EXPECT_EQ(model.tick(), handlers.tickAnswer);
  handlers.tickAnswer = {.sent = false, .mayRest = true};
  EXPECT_EQ(model.tick(), handlers.tickAnswer);
  EXPECT_EQ(handlers.calls, (Calls{"Form_Load", "Timer1_Timer", "Timer1_Timer"}));
}

class RecordingObserver final : public ModelObserver {
 public:
  std::vector<std::pair<ControlId, Index>> changes;
  void controlChanged(ControlId control, Index index) override {
    changes.emplace_back(control, index);
  }
};

TEST(WindowModelObserver, ViewsHearOfEveryVisibleChange) {
  WindowModel model;
  RecordingObserver view;
  model.addObserver(&view);
  model.chkButton(2)->setValue(1);
  model.optSetting(2)->select();
  model.lblStat(1)->setCaption("7");
  model.window().setState(WindowFrame::kMinimised);
  model.chkButton(2)->setValue(1);  // equal: nothing to redraw
  const std::vector<std::pair<ControlId, Index>> expected = {
      {ControlId::chkButton, 2}, {ControlId::optSetting, 0}, {ControlId::optSetting, 2},
      {ControlId::lblStat, 1},   {ControlId::windowState, 0}};
  EXPECT_EQ(view.changes, expected);
}

// A timer resting until the model changes must hear of the change before the
// handler acts on it.
TEST(WindowModelObserver, HearsOfAChangeBeforeItsHandlerRuns) {
  WindowModel model;
  RecordingHandlers handlers(model);
  class CountAtChange final : public ModelObserver {
   public:
    explicit CountAtChange(const RecordingHandlers& h) : handlers(h) {}
    const RecordingHandlers& handlers;
    std::vector<std::size_t> handlersRunBefore;
    void controlChanged(ControlId, Index) override {
      handlersRunBefore.push_back(handlers.calls.size());
    }
  } observer(handlers);
  const WindowModel& reader = model;
  reader.addObserver(&observer);
  model.chkButton(0)->userClick();
  model.optSetting(2)->userClick();
  model.hsDelay().userArrow(+1);
  model.chkStart().setValue(1);
  // The option's change is heard twice, for the old and the new option.
  EXPECT_EQ(observer.handlersRunBefore, (std::vector<std::size_t>{0, 1, 1, 2, 3}));
  reader.removeObserver(&observer);
}

}  // namespace
}  // namespace pressomat
