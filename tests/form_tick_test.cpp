// formAutoClick's tick: Start's toggle runs its handler inside the tick,
// before the choices are read, and the outcome lands in the counters once.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pressomat
