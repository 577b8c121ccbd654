// Start-up and shutdown: single instance, restoring the six choices with
// what they set off, centring, and saving at unload.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "main_window/diagnostic_lines.h"
#include "main_window/unsaved_choices.h"
#include "tests/form_rig.h"

namespace pressomat {
namespace {

using testing::FormRig;
using Stored = std::map<std::string, std::string>;

void loadWith(FormRig& rig, const Stored& stored) {
  for (const auto& [key, value] : stored) rig.store.put(key, value);
  rig.model().load();
}

TEST(FormLoad, EmptyStoreLeavesTheDesignStateWithoutBeep) {
  FormRig rig;
  rig.model().load();
  for (Index i = 0; i < 3; ++i) EXPECT_EQ(rig.model().chkButton(i)->value(), 0);
  EXPECT_EQ(rig.model().chkDblClick().value(), 0);
  EXPECT_EQ(rig.model().chkDblClick().enabled(), kFalse);
  EXPECT_EQ(rig.model().hsDelay().value(), 1);
  EXPECT_EQ(rig.model().lblDelay().caption(), "Delay: 1ms");
  EXPECT_EQ(rig.model().selectedOption(), modeDisable);
  EXPECT_EQ(rig.model().chkStart().value(), 0);
  EXPECT_EQ(rig.model().chkStart().enabled(), kFalse);
  EXPECT_EQ(rig.model().window().caption(), "PressoMat!");
  EXPECT_EQ(rig.model().window().state(), WindowFrame::kNormal);
  EXPECT_EQ(rig.platform.beeps, 0);
  EXPECT_EQ(rig.store.reads(), 7);
}

TEST(FormLoad, SavedAutoClickOnOffStartsMinimisedWithDoubleClickShownButDisabled) {
  FormRig rig;
  loadWith(rig, {{"LeftButton", "1"}, {"DblClick", "1"}, {"Delay", "100"}, {"Option", "2"}});
  EXPECT_EQ(rig.model().selectedOption(), modeAutoOnOff);
  EXPECT_EQ(rig.model().chkStart().value(), 1);
  EXPECT_EQ(rig.model().chkStart().enabled(), kTrue);
  EXPECT_EQ(rig.model().chkDblClick().value(), 1);
  EXPECT_EQ(rig.model().chkDblClick().enabled(), kFalse);
  EXPECT_EQ(rig.model().window().state(), WindowFrame::kMinimised);
  EXPECT_EQ(rig.model().window().caption(), "Pressomat! [Started]");
  EXPECT_EQ(rig.model().lblDelay().caption(), "Delay: 100ms");
  EXPECT_EQ(rig.platform.beeps, 1);
}

TEST(FormLoad, SavedWhileDownWithNoButtonSetsADisabledStartToOne) {
  FormRig rig;
  loadWith(rig, {{"Option", "1"}});
  EXPECT_EQ(rig.model().chkStart().value(), 1);
  EXPECT_EQ(rig.model().chkStart().enabled(), kFalse);
  EXPECT_EQ(rig.model().chkDblClick().enabled(), kTrue);
  EXPECT_EQ(rig.platform.beeps, 1);
}

TEST(FormLoad, SavedDisableWithButtonsEnablesStartWithoutStarting) {
  FormRig rig;
  loadWith(rig, {{"LeftButton", "1"}, {"RightButton", "1"}, {"Option", "0"}});
  EXPECT_EQ(rig.model().chkStart().enabled(), kTrue);
  EXPECT_EQ(rig.model().chkStart().value(), 0);
  EXPECT_EQ(rig.model().window().state(), WindowFrame::kNormal);
  EXPECT_EQ(rig.platform.beeps, 0);
}

TEST(FormLoad, OptionThreeStartsInWhileDownAndIsSavedAsOne) {
  FormRig rig;
  loadWith(rig, {{"LeftButton", "1"}, {"Option", "3"}});
  EXPECT_EQ(rig.model().selectedOption(), modeWhileDown);
  EXPECT_EQ(rig.model().chkStart().value(), 1);
  rig.model().unload();
  EXPECT_EQ(rig.store.get("Option"), "1");
}

TEST(FormLoad, ValuesTheControlsRefuseOrThatAreNotNumbersChangeNothing) {
  struct Case {
    std::string key;
    std::string text;
  };
  const Case cases[] = {
      {"Option", "-1"},      {"Option", "abc"},       {"Option", ""},
      {"Delay", "32001"},    {"Delay", "40000"},      {"Delay", "-5"},
      {"Delay", "1,000"},    {"LeftButton", "3"},     {"LeftButton", "-1"},
      {"DblClick", "yes"},   {"MiddleButton", "1e9"}, {"RightButton", "0x1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + "=" + c.text);
    FormRig rig;
    loadWith(rig, {{c.key, c.text}});
    EXPECT_EQ(rig.model().selectedOption(), modeDisable);
    EXPECT_EQ(rig.model().chkStart().value(), 0);
    EXPECT_EQ(rig.model().hsDelay().value(), 1);
    EXPECT_EQ(rig.model().lblDelay().caption(), "Delay: 1ms");
    for (Index i = 0; i < 3; ++i) EXPECT_EQ(rig.model().chkButton(i)->value(), 0);
    EXPECT_EQ(rig.model().chkDblClick().value(), 0);
    EXPECT_EQ(rig.platform.beeps, 0);
  }
}

TEST(FormLoad, AcceptedValuesAreRestored) {
  struct Case {
    std::string key;
    std::string text;
    int expected;
  };
  const Case cases[] = {
      {"Delay", "32000", 32000}, {"Delay", "0", 0},          {"Delay", " 250 ", 250},
      {"LeftButton", "2", 2},    {"MiddleButton", "1", 1},   {"RightButton", "2", 2},
      {"DblClick", "2", 2},      {"LeftButton", "0.6", 1},   {"Delay", "1e3", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + "=" + c.text);
    FormRig rig;
    loadWith(rig, {{c.key, c.text}});
    const std::map<std::string, int> values = {
        {"Delay", rig.model().hsDelay().value()},
        {"LeftButton", rig.model().chkButton(0)->value()},
        {"MiddleButton", rig.model().chkButton(1)->value()},
        {"RightButton", rig.model().chkButton(2)->value()},
        {"DblClick", rig.model().chkDblClick().value()}};
    EXPECT_EQ(values.at(c.key), c.expected);
  }
}

TEST(FormLoad, FailedReadsLeaveTheirControlsAndTheRestIsStillRestored) {
  FormRig rig;
  rig.store.failingReads = {"LeftButton", "Delay"};
  loadWith(rig, {{"LeftButton", "1"}, {"RightButton", "1"}, {"Delay", "500"}, {"Option", "2"}});
  EXPECT_EQ(rig.model().chkButton(0)->value(), 0);
  EXPECT_EQ(rig.model().chkButton(2)->value(), 1);
  EXPECT_EQ(rig.model().hsDelay().value(), 1);
  EXPECT_EQ(rig.model().selectedOption(), modeAutoOnOff);
  EXPECT_EQ(rig.model().chkStart().value(), 1);
}

TEST(FormLoad, SecondInstanceEndsBeforeTouchingAnything) {
  for (const std::optional<bool> other : {std::optional<bool>(true), std::optional<bool>()}) {
    SCOPED_TRACE(other.has_value() ? "another runs" : "the test fails");
    FormRig rig;
    rig.platform.otherInstance = other;
    rig.store.put("Option", "2");
    rig.store.put("LeftButton", "1");
    rig.model().load();
    EXPECT_EQ(rig.platform.programEnds, 1);
    // Only a start that knows another runs asks it for its window.
    EXPECT_EQ(rig.platform.showRequests, other.has_value() ? 1 : 0);
    EXPECT_EQ(rig.store.reads(), 0);
    EXPECT_EQ(rig.model().chkButton(0)->value(), 0);
    EXPECT_EQ(rig.model().window().left(), 0);
    EXPECT_EQ(rig.platform.beeps, 0);
  }
}

TEST(FormLoadCentring, RoundsEachDifferenceThenHalvesTowardZero) {
  struct Case {
    double screenWidth, screenHeight, windowWidth, windowHeight;
    std::int32_t left, top;
  };
  const Case cases[] = {
      {15360, 11520, 3915, 3600, 5722, 3960},  // 1024 x 768 px, design frame
      {3000, 3000, 3003, 3001.4, -1, 0},       // larger than the screen: -3 / 2 is -1
      {1000.6, 1000, 0, 2001, 500, -500},      // 1000.6 rounds to 1001, halved to 500
      {1000.5, 10.5, 0, 0, 500, 5},            // halves round to even: 1000 and 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.left << "," << c.top);
    FormRig rig;
    rig.platform.screen = ScreenSize{c.screenWidth, c.screenHeight};
    rig.model().window().setOuterSize(c.windowWidth, c.windowHeight);
    rig.model().load();
    EXPECT_EQ(rig.model().window().left(), c.left);
    EXPECT_EQ(rig.model().window().top(), c.top);
  }
}

TEST(FormLoadCentring, UnreadableScreenLeavesThePlace) {
  FormRig rig;
  rig.platform.screen.reset();
  rig.model().window().move(7, 9);
  rig.model().load();
  EXPECT_EQ(rig.model().window().left(), 7);
  EXPECT_EQ(rig.model().window().top(), 9);
}

TEST(FormUnload, WritesTheSixKeysInOrderAsPlainDecimals) {
  FormRig rig;
  rig.model().load();
  rig.model().chkButton(buttonLeft)->setValue(1);
  rig.model().chkButton(buttonRight)->setValue(2);
  rig.model().hsDelay().setValue(32000);
  rig.model().optSetting(modeAutoOnOff)->select();
  rig.model().unload();
  const std::vector<MemorySettingsStore::Write> expected = {
      {"LeftButton", "1"}, {"MiddleButton", "0"}, {"RightButton", "2"},
      {"DblClick", "0"},   {"Delay", "32000"},    {"Option", "2"}};
  EXPECT_EQ(rig.store.writes(), expected);
}

TEST(FormUnload, OneFailingWriteLosesOnlyThatKey) {
  FormRig rig;
  rig.model().load();
  rig.store.failingWrites = {"DblClick"};
  rig.model().hsDelay().setValue(1000);
  rig.model().unload();
  EXPECT_EQ(rig.store.writes().size(), 5u);
  EXPECT_FALSE(rig.store.get("DblClick").has_value());
  EXPECT_EQ(rig.store.get("Delay"), "1000");
  EXPECT_EQ(rig.store.get("Option"), "0");
}

TEST(FormUnload, TheWindowUnloadsOnceWhicheverEndAsksFirst) {
  // A close and then a signal, or a signal arriving while the close saves:
  // the six values are written once, as the first unload found them.
  FormRig rig;
  rig.model().load();
  rig.model().chkButton(buttonMiddle)->setValue(1);
  rig.model().unload();
  rig.model().chkButton(buttonMiddle)->setValue(0);
  rig.model().unload();
  const std::vector<MemorySettingsStore::Write> once = {
      {"LeftButton", "0"}, {"MiddleButton", "1"}, {"RightButton", "0"},
      {"DblClick", "0"},   {"Delay", "1"},        {"Option", "0"}};
  EXPECT_EQ(rig.store.writes(), once);
}

TEST(FormUnload, NothingIsSavedUnlessTheLoadStepRestoredTheChoices) {
  // An end that comes before Form_Load has restored anything (the display
  // lost while the window is built) or after it ended the program as the
  // second instance: the model holds design values, and the stored choices
  // must stay as they are.
  struct Case {
    const char* name;
    bool load;
    std::optional<bool> otherInstance;
  };
  const Case cases[] = {
      {"unloaded before the load step", false, false},
      {"the second instance", true, true},
      {"the instance test failed", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormRig rig;
    rig.store.put("LeftButton", "1");
    rig.store.put("Delay", "500");
    rig.store.put("Option", "2");
    rig.platform.otherInstance = c.otherInstance;
    if (c.load) rig.model().load();
    rig.model().unload();
    EXPECT_TRUE(rig.store.writes().empty());
    EXPECT_EQ(rig.store.finishes(), 0);
    EXPECT_EQ(rig.store.get("LeftButton"), "1");
    EXPECT_EQ(rig.store.get("Delay"), "500");
    EXPECT_EQ(rig.store.get("Option"), "2");
    EXPECT_FALSE(rig.form.takeUnsavedChoicesMessage().has_value());
  }
}

TEST(FormUnload, AFailedSaveGivesOneMessageThatSaysWhy) {
  struct Case {
    const char* name;
    std::set<std::string> failingWrites;
    bool finishFails;
    NextStartChoices nextStart;
    std::string problem;  // empty: the save worked
    std::string nextStartText;
  };
  const std::string earlierComeBack = "The next start brings back the choices saved before.";
  const std::string aMix = "the next start brings back a mix of these and the choices saved before.";
  const std::string afresh = "The next start finds no choices it can read, and begins as a first start does.";
  const Case cases[] = {
      {"all kept", {}, false, NextStartChoices::savedBefore, "", ""},
      {"one key refused", {"Delay"}, false, NextStartChoices::savedBefore, "refused Delay",
       earlierComeBack},
      {"the store could not finish", {}, true, NextStartChoices::savedBefore, "could not finish",
       earlierComeBack},
      {"some written and not put back", {}, true, NextStartChoices::mixed, "could not finish",
       aMix},
      {"a file the next start cannot read", {}, true, NextStartChoices::firstStart,
       "could not finish", afresh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormRig rig;
    rig.model().load();
    rig.store.failingWrites = c.failingWrites;
    rig.store.finishFails = c.finishFails;
    rig.store.nextStart = c.nextStart;
    rig.model().unload();
    EXPECT_EQ(rig.store.finishes(), 1) << "the writes are finished after the six";
    const auto message = rig.form.takeUnsavedChoicesMessage();
    if (c.problem.empty()) {
      EXPECT_FALSE(message.has_value());
      continue;
    }
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find(c.problem), std::string::npos) << *message;
    // The message promises the earlier choices only where the store kept them.
    EXPECT_TRUE(message->ends_with(c.nextStartText)) << *message;
    for (const std::string& other : {earlierComeBack, aMix, afresh}) {
      if (other != c.nextStartText) {
        EXPECT_EQ(message->find(other), std::string::npos) << *message;
      }
    }
    EXPECT_FALSE(rig.form.takeUnsavedChoicesMessage().has_value()) << "given once";
  }
}

TEST(UnsavedChoices, TheLineStartsWithTheProgramsNameAndEndsTheLine) {
  const std::string text =
      unsavedChoicesText("cannot replace /x/settings.ini: Is a directory",
                         NextStartChoices::savedBefore);
  EXPECT_NE(text.find("cannot replace /x/settings.ini: Is a directory"), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(diagnosticLines(text), "pressomat: " + text + "\n");
}

TEST(FormUnload, SavedChoicesComeBackInTheNextRun) {
  FormRig first;
  first.model().load();
  first.model().chkButton(buttonMiddle)->userClick();
  first.model().optSetting(modeWhileDown)->userClick();
  first.model().chkDblClick().userClick();
  first.model().hsDelay().userThumbRelease(750);
  first.model().unload();

  FormRig second;
  for (const auto& write : first.store.writes()) second.store.put(write.key, write.value);
  second.model().load();
  EXPECT_EQ(second.model().chkButton(buttonMiddle)->value(), 1);
  EXPECT_EQ(second.model().chkDblClick().value(), 1);
  EXPECT_EQ(second.model().hsDelay().value(), 750);
  EXPECT_EQ(second.model().selectedOption(), modeWhileDown);
  EXPECT_EQ(second.model().chkStart().value(), 1) << "a saved active mode starts at once";
}

}  // namespace
}  // namespace pressomat
