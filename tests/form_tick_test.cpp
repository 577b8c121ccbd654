// formAutoClick's tick: Start's toggle by Scroll Lock or by a request runs
// its handler inside the tick, before the choices are read, and the outcome
// lands in the counters once.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/form_rig.h"

namespace pressomat {
namespace {

using testing::FormRig;
using Flags = std::vector<std::int32_t>;
using namespace mouse_flag;

// chkStart_Click selects "Click while button is down" when Start goes on in
// "Disable": the very tick whose Scroll Lock started it already re-clicks.
TEST(FormTick, AStartFromDisableRunsTheSameTickInTheModeItsHandlerSelected) {
  FormRig rig;
  rig.choose({buttonLeft});
  rig.model().hsDelay().setValue(0);
  ASSERT_EQ(rig.model().selectedOption(), modeDisable);
  rig.desktop.press(vk::kLButton);
  rig.desktop.press(vk::kScroll);
  rig.desktop.clearRecords();
  rig.ticks(1);
  EXPECT_EQ(rig.model().chkStart().value(), 1);
  EXPECT_EQ(rig.model().selectedOption(), modeWhileDown);
  EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftUp, kLeftDown}));
  EXPECT_EQ(rig.counter(buttonLeft), "1") << "the handler's \"0\" first, then the click";
}

// The choices are read after the handler: a pause ends its own tick.
TEST(FormTick, APauseByScrollLockEndsThatTickWithNothingSent) {
  FormRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft}, 0);
  rig.latch({buttonLeft});
  rig.desktop.clearRecords();
  rig.desktop.press(vk::kScroll);
  rig.ticks(1);
  EXPECT_EQ(rig.model().chkStart().value(), 0);
  EXPECT_TRUE(rig.desktop.mouseFlags().empty());
  EXPECT_EQ(rig.counter(buttonLeft), "1") << "only the latching tick's click";
}

TEST(FormTick, EachTicksClicksAreAddedOnceAndOnlyToNumberCaptions) {
  FormRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft, buttonMiddle, buttonRight}, 0);
  rig.model().lblStat(buttonLeft)->setCaption("7");
  rig.model().lblStat(buttonMiddle)->setCaption("seven");
  rig.latch({buttonLeft, buttonMiddle});
  rig.ticks(4);
  EXPECT_EQ(rig.counter(buttonLeft), "12") << "five firing ticks, one click each";
  EXPECT_EQ(rig.counter(buttonMiddle), "seven") << "not a number: left as it is";
  EXPECT_EQ(rig.counter(buttonRight), "0") << "not latched: no click, no change";
  EXPECT_EQ(rig.desktop.mouseFlags().size(), 20u) << "the middle button's clicks still go";
}

TEST(FormTick, ScrollLockTogglesStartOncePerPressEvenWhileCtrlIsHeld) {
  FormRig rig;
  rig.choose({buttonLeft});
  rig.desktop.press(vk::kControl);
  rig.desktop.press(vk::kScroll);
  rig.ticks(5);  // held through five ticks
  EXPECT_EQ(rig.model().chkStart().value(), 1);
  EXPECT_EQ(rig.platform.beeps, 1);
  EXPECT_EQ(rig.model().window().caption(), "Pressomat! [Started]");

  rig.desktop.release(vk::kScroll);
  rig.desktop.press(vk::kScroll);
  rig.ticks(1);
  EXPECT_EQ(rig.model().chkStart().value(), 0);
  EXPECT_EQ(rig.model().window().caption(), "Pressomat! [Paused]");
}

TEST(FormTick, AStartByScrollLockGoesOnWithTheDelayFromZero) {
  FormRig rig;
  rig.choose({buttonLeft});
  rig.model().optSetting(modeAutoOnOff)->select();
  rig.model().hsDelay().setValue(100);
  // A grayed Start, set from code, runs the ticks like a pressed one: the
  // delay counts. Scroll Lock then toggles it to 1, which is a start.
  rig.model().chkStart().setValue(2);
  rig.ticks(2);
  ASSERT_EQ(rig.engineState().elapsedMs, 30);
  rig.desktop.press(vk::kScroll);
  rig.ticks(1);
  EXPECT_EQ(rig.model().window().caption(), "Pressomat! [Started]");
  EXPECT_EQ(rig.engineState().elapsedMs, 15) << "reset by the start, then counted once";
}

TEST(FormTick, AToggleRequestTogglesStartAtTheNextTickAsAScrollLockPressDoes) {
  struct Case {
    const char* name;
    bool startedBefore;
    std::int16_t startAfter;
    const char* caption;
  };
  const Case cases[] = {
      {"while paused", false, 1, "Pressomat! [Started]"},
      {"while started", true, 0, "Pressomat! [Paused]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormRig rig;
    rig.choose({buttonLeft});
    if (c.startedBefore) rig.model().chkStart().userClick();
    rig.model().lblStat(buttonLeft)->setCaption("7");
    const int beepsBefore = rig.platform.beeps;

    rig.form.engine().requestToggle();
    EXPECT_EQ(rig.model().chkStart().value(), c.startedBefore ? 1 : 0) << "only a tick acts";
    EXPECT_EQ(rig.platform.beeps, beepsBefore);

    rig.ticks(1);
    EXPECT_EQ(rig.model().chkStart().value(), c.startAfter);
    EXPECT_EQ(rig.model().window().caption(), c.caption);
    EXPECT_EQ(rig.platform.beeps, beepsBefore + 1);
    EXPECT_EQ(rig.counter(buttonLeft), c.startAfter == 1 ? "0" : "7")
        << "a start clears the counters, a pause keeps them";

    rig.ticks(3);
    EXPECT_EQ(rig.model().chkStart().value(), c.startAfter) << "the request is taken once";
    EXPECT_EQ(rig.platform.beeps, beepsBefore + 1);
  }
}

TEST(FormTick, WithNoButtonChosenTicksFireButSendNothingAndClearTheLatches) {
  FormRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft, buttonMiddle, buttonRight}, 30);
  rig.latch({buttonLeft, buttonMiddle, buttonRight});
  rig.model().chkStart().userClick();  // pause: the latches stay on
  for (Index b = 0; b < 3; ++b) rig.model().chkButton(b)->userClick();
  ASSERT_EQ(rig.engineState().autoToggle, (std::array<Flag, 3>{kTrue, kTrue, kTrue}));
  ASSERT_EQ(rig.model().chkStart().enabled(), kFalse);
  rig.desktop.clearRecords();
  rig.desktop.press(vk::kScroll);  // Start is disabled, Scroll Lock still starts
  rig.ticks(3);
  EXPECT_EQ(rig.model().chkStart().value(), 1);
  EXPECT_TRUE(rig.desktop.mouseFlags().empty());
  EXPECT_EQ(rig.counter(buttonLeft), "0");
  EXPECT_EQ(rig.engineState().autoToggle, (std::array<Flag, 3>{kFalse, kFalse, kFalse}));
}

}  // namespace
}  // namespace pressomat
