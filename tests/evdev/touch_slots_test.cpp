// Which touches a touchpad's copy has going, and the events that end them.
#include "desktop/evdev/touch_slots.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <vector>

namespace pressomat::evdev {
namespace {

using Events = std::vector<TouchSlots::Event>;
constexpr int kPad = 7, kOther = 9;

TEST(TouchSlots, EndsEachTouchGoingInItsOwnSlot) {
  struct Case {
    const char* name;
    int startSlot;
    Events passedOn;
    Events ends;
  } cases[] = {
      {"no touch", 0, {}, {}},
      {"one finger in the slot the pad was at",
       2,
       {{EV_ABS, ABS_MT_TRACKING_ID, 40},
        {EV_ABS, ABS_MT_POSITION_X, 300},
        {EV_SYN, SYN_REPORT, 0}},
       {{EV_ABS, ABS_MT_SLOT, 2}, {EV_ABS, ABS_MT_TRACKING_ID, -1}, {EV_SYN, SYN_REPORT, 0}}},
      {"two fingers, the first lifted",
       0,
       {{EV_ABS, ABS_MT_TRACKING_ID, 40},
        {EV_ABS, ABS_MT_SLOT, 1},
        {EV_ABS, ABS_MT_TRACKING_ID, 41},
        {EV_SYN, SYN_REPORT, 0},
        {EV_ABS, ABS_MT_SLOT, 0},
        {EV_ABS, ABS_MT_TRACKING_ID, -1},
        {EV_SYN, SYN_REPORT, 0}},
       {{EV_ABS, ABS_MT_SLOT, 1}, {EV_ABS, ABS_MT_TRACKING_ID, -1}, {EV_SYN, SYN_REPORT, 0}}},
      {"two fingers down",
       0,
       {{EV_ABS, ABS_MT_TRACKING_ID, 40},
        {EV_ABS, ABS_MT_SLOT, 3},
        {EV_ABS, ABS_MT_TRACKING_ID, 41},
        {EV_SYN, SYN_REPORT, 0}},
       {{EV_ABS, ABS_MT_SLOT, 0},
        {EV_ABS, ABS_MT_TRACKING_ID, -1},
        {EV_ABS, ABS_MT_SLOT, 3},
        {EV_ABS, ABS_MT_TRACKING_ID, -1},
        {EV_SYN, SYN_REPORT, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TouchSlots slots;
    slots.grabbed(kPad, c.startSlot);
    slots.grabbed(kOther, 0);
    for (const TouchSlots::Event& e : c.passedOn) slots.passedOn(kPad, e);
    slots.passedOn(kOther, {EV_ABS, ABS_MT_TRACKING_ID, 7});
    EXPECT_EQ(slots.endAll(kPad), c.ends);
    EXPECT_EQ(slots.endAll(kPad), Events{}) << "ended once";
  }
}

}  // namespace
}  // namespace pressomat::evdev
