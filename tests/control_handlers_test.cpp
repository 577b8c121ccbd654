// The window's answers to the user between ticks: Start and pause, the
// button choice, the mode, the delay text and the credit label.
#include <gtest/gtest.h>

#include "main_window/maker.h"
#include "tests/form_rig.h"

namespace pressomat {
namespace {

using testing::Call;
using testing::FormRig;

TEST(StartHandler, StartInDisableSwitchesToWhileDownMinimisesClearsAndBeepsOnce) {
  FormRig rig;
  rig.choose({buttonLeft});
  rig.model().lblStat(buttonRight)->setCaption("42");
  ASSERT_TRUE(rig.model().chkStart().userClick());

  EXPECT_EQ(rig.model().selectedOption(), modeWhileDown);
  EXPECT_EQ(rig.model().chkDblClick().enabled(), kTrue);
  for (Index i = 0; i < 3; ++i) EXPECT_EQ(rig.counter(i), "0");
  EXPECT_EQ(rig.model().window().state(), WindowFrame::kMinimised);
  EXPECT_EQ(rig.model().window().caption(), "Pressomat! [Started]");
  EXPECT_EQ(rig.platform.beeps, 1);
}

TEST(StartHandler, StartInAnActiveModeKeepsTheModeAndDoubleClickState) {
  for (const ClickMode mode : {modeWhileDown, modeAutoOnOff}) {
    SCOPED_TRACE(mode);
    FormRig rig;
    rig.choose({buttonMiddle});
    rig.model().optSetting(mode)->select();
    const Flag dblEnabled = rig.model().chkDblClick().enabled();
    rig.model().chkStart().userClick();
    EXPECT_EQ(rig.model().selectedOption(), mode);
    EXPECT_EQ(rig.model().chkDblClick().enabled(), dblEnabled);
  }
}

TEST(StartHandler, PauseBeepsShowsPausedAndKeepsCountersWindowAndMode) {
  FormRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft}, 100);
  rig.latch({buttonLeft});
  rig.ticks(4);
  ASSERT_EQ(rig.engineState().elapsedMs, 60);
  rig.model().lblStat(buttonLeft)->setCaption("17");
  rig.model().chkStart().userClick();

  EXPECT_EQ(rig.model().chkStart().value(), 0);
  EXPECT_EQ(rig.platform.beeps, 2);
  EXPECT_EQ(rig.model().window().caption(), "Pressomat! [Paused]");
  EXPECT_EQ(rig.counter(buttonLeft), "17");
  EXPECT_EQ(rig.model().window().state(), WindowFrame::kMinimised) << "not restored";
  EXPECT_EQ(rig.model().selectedOption(), modeAutoOnOff);
  EXPECT_EQ(rig.engineState().elapsedMs, 0);
  EXPECT_EQ(rig.engineState().autoToggle[buttonLeft], kTrue) << "latches survive a pause";
}

TEST(ButtonHandler, StartIsEnabledExactlyWhileSomeButtonIsChosen) {
  FormRig rig;
  rig.model().chkButton(buttonRight)->userClick();
  EXPECT_EQ(rig.model().chkStart().enabled(), kTrue);
  rig.model().chkButton(buttonLeft)->setValue(2);  // grayed counts as chosen
  rig.model().chkButton(buttonRight)->userClick();
  EXPECT_EQ(rig.model().chkStart().enabled(), kTrue);
  rig.model().chkButton(buttonLeft)->setValue(0);
  EXPECT_EQ(rig.model().chkStart().enabled(), kFalse);
}

TEST(ButtonHandler, UnchoosingTheLastButtonWhileStartedLeavesStartPressed) {
  FormRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft}, 100);
  rig.model().chkButton(buttonLeft)->userClick();
  EXPECT_EQ(rig.model().chkStart().enabled(), kFalse);
  EXPECT_EQ(rig.model().chkStart().value(), 1);
  EXPECT_EQ(rig.model().window().caption(), "Pressomat! [Started]");

  rig.desktop.press(vk::kScroll);
  rig.ticks(1);
  EXPECT_EQ(rig.model().chkStart().value(), 0) << "Scroll Lock still pauses";
}

TEST(ModeHandler, DisableWhileStartedReleasesStartWithOneBeep) {
  FormRig rig;
  rig.startIn(modeWhileDown, {buttonLeft}, 100);
  const int beeps = rig.platform.beeps;
  rig.model().optSetting(modeDisable)->userClick();
  EXPECT_EQ(rig.model().chkStart().value(), 0);
  EXPECT_EQ(rig.platform.beeps, beeps + 1);
  EXPECT_EQ(rig.model().window().caption(), "Pressomat! [Paused]");
  EXPECT_EQ(rig.model().chkDblClick().enabled(), kFalse);
}

TEST(ModeHandler, DisableWhilePausedNeitherBeepsNorChangesTheCaption) {
  FormRig rig;
  rig.choose({buttonLeft});
  rig.model().optSetting(modeWhileDown)->select();
  rig.model().optSetting(modeDisable)->userClick();
  EXPECT_EQ(rig.platform.beeps, 0);
  EXPECT_EQ(rig.model().window().caption(), "PressoMat!");
  EXPECT_EQ(rig.model().chkDblClick().enabled(), kFalse);
}

TEST(ModeHandler, DoubleClickIsEnabledOnlyInWhileDownAndKeepsItsValue) {
  FormRig rig;
  rig.model().optSetting(modeWhileDown)->userClick();
  EXPECT_EQ(rig.model().chkDblClick().enabled(), kTrue);
  rig.model().chkDblClick().userClick();
  rig.model().optSetting(modeAutoOnOff)->userClick();
  EXPECT_EQ(rig.model().chkDblClick().enabled(), kFalse);
  EXPECT_EQ(rig.model().chkDblClick().value(), 1);
  EXPECT_EQ(rig.model().chkStart().value(), 0) << "Start untouched";
  rig.model().optSetting(modeWhileDown)->userClick();
  EXPECT_EQ(rig.model().chkDblClick().enabled(), kTrue);
  EXPECT_EQ(rig.model().chkDblClick().value(), 1);
}

TEST(DelayHandler, TextFollowsTheValueWithTheLocaleSeparator) {
  struct Case {
    std::int16_t delay;
    std::string separator;
    std::string text;
  };
  const Case cases[] = {
      {0, ",", "Delay: 0ms"},         {1, ",", "Delay: 1ms"},
      {999, ",", "Delay: 999ms"},     {1000, ",", "Delay: 1,000ms"},
      {32000, ",", "Delay: 32,000ms"}, {1000, ".", "Delay: 1.000ms"},
      {32000, "", "Delay: 32000ms"},  {12345, "\xE2\x80\xAF", "Delay: 12\xE2\x80\xAF" "345ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FormRig rig;
    rig.platform.groupSeparator = c.separator;
    rig.model().hsDelay().setValue(5);  // so every case below is a change
    rig.model().hsDelay().setValue(c.delay);
    EXPECT_EQ(rig.model().lblDelay().caption(), c.text);
  }
}

TEST(DelayHandler, FailedFormattingLeavesTheTextAsItWas) {
  FormRig rig;
  rig.platform.formatFails = true;
  rig.model().hsDelay().setValue(250);
  EXPECT_EQ(rig.model().lblDelay().caption(), "Delay: 1ms");
}

TEST(DelayHandler, DoubleClickOnTheTextSetsOneSecond) {
  FormRig rig;
  rig.model().hsDelay().userTrackClick(+1);
  rig.model().lblDelay().userDoubleClick();
  EXPECT_EQ(rig.model().hsDelay().value(), 1000);
  EXPECT_EQ(rig.model().lblDelay().caption(), "Delay: 1,000ms");

  rig.model().lblDelay().setCaption("untouched");
  rig.model().lblDelay().userDoubleClick();
  EXPECT_EQ(rig.model().lblDelay().caption(), "untouched") << "already 1000: nothing runs";
}

TEST(CreditHandler, ClickOpensTheMakersAddressAndIgnoresFailure) {
  FormRig rig;
  rig.desktop.setFailing(Call::ShellExecuteA);
  rig.model().Label2().userClick();
  const auto calls = rig.desktop.recordsOf(Call::ShellExecuteA);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, kMakerWebAddress);
  EXPECT_EQ(calls[0].value, kShowNormal);
  EXPECT_EQ(rig.model().window().caption(), "PressoMat!");
  EXPECT_EQ(rig.platform.beeps, 0);
}

TEST(RoadOfTypicalUse, LeftButtonLatchedInAutoClickOnOff) {
  FormRig rig;
  rig.model().hsDelay().setValue(100);
  rig.model().chkButton(buttonLeft)->userClick();
  ASSERT_EQ(rig.model().chkStart().enabled(), kTrue);
  rig.model().optSetting(modeAutoOnOff)->userClick();
  rig.model().chkStart().userClick();
  EXPECT_EQ(rig.model().window().caption(), "Pressomat! [Started]");
  EXPECT_EQ(rig.model().window().state(), WindowFrame::kMinimised);
  EXPECT_EQ(rig.platform.beeps, 1);

  rig.ticks(3);  // the click on Start itself is over: nothing latches
  EXPECT_TRUE(rig.desktop.mouseFlags().empty());

  rig.desktop.moveCursor({300, 200});
  rig.desktop.press(vk::kLButton);
  rig.ticks(1);
  EXPECT_EQ(rig.desktop.mouseFlags(),
            (std::vector<std::int32_t>{mouse_flag::kLeftDown, mouse_flag::kLeftUp}));
  EXPECT_EQ(rig.counter(buttonLeft), "1");
  for (const auto& event : rig.desktop.recordsOf(Call::mouse_event)) {
    EXPECT_EQ(event.x, 300);
    EXPECT_EQ(event.y, 200);
  }
  rig.desktop.release(vk::kLButton);
  rig.ticks(7 * 4);
  EXPECT_EQ(rig.counter(buttonLeft), "5") << "one more click every 7 ticks";

  rig.desktop.press(vk::kLButton);  // the next press unlatches
  rig.ticks(1);
  rig.desktop.release(vk::kLButton);
  rig.ticks(50);
  EXPECT_EQ(rig.counter(buttonLeft), "5");
}

}  // namespace
}  // namespace pressomat
