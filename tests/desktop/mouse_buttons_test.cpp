// The one table of the mouse buttons: the key sampled and the two events
// of each, and the reading back of a flag or a key that every desktop does.
#include "desktop/mouse_buttons.h"

#include <gtest/gtest.h>

#include <set>

namespace pressomat {
namespace {

TEST(MouseButtons, EachButtonHasItsWin32KeyAndEventFlags) {
  struct Case {
    ButtonIndex button;
    std::int32_t virtualKey;
    std::int32_t pressFlag;
    std::int32_t releaseFlag;
  };
  // The Win32 values themselves: the middle button's key is 0x04, its
  // events 0x0020 and 0x0040, out of ButtonIndex order.
  const Case cases[] = {{buttonLeft, 0x01, 0x0002, 0x0004},
                        {buttonMiddle, 0x04, 0x0020, 0x0040},
                        {buttonRight, 0x02, 0x0008, 0x0010}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const MouseButton& button = mouseButton(c.button);
    EXPECT_EQ(button.virtualKey, c.virtualKey);
    EXPECT_EQ(button.pressFlag, c.pressFlag);
    EXPECT_EQ(button.releaseFlag, c.releaseFlag);
    EXPECT_EQ(buttonOfKey(c.virtualKey), c.button);
    EXPECT_EQ(buttonEventOf(c.pressFlag), (ButtonEvent{c.button, true}));
    EXPECT_EQ(buttonEventOf(c.releaseFlag), (ButtonEvent{c.button, false}));
  }
}

TEST(MouseButtons, EveryFlagADesktopTakesReadsBackAsADifferentEvent) {
  std::set<std::pair<int, bool>> events;
  for (const std::int32_t flag : mouse_flag::kAll) {
    SCOPED_TRACE(flag);
    const auto event = buttonEventOf(flag);
    ASSERT_TRUE(event.has_value());
    const MouseButton& button = mouseButton(event->button);
    EXPECT_EQ(event->press ? button.pressFlag : button.releaseFlag, flag);
    events.insert({event->button, event->press});
  }
  EXPECT_EQ(events.size(), 6u);
}

TEST(MouseButtons, OtherFlagsAndKeysAreNoButtons) {
  // Move, absolute, wheel, and two events in one call, which no desktop takes.
  for (const std::int32_t flag : {0x0000, 0x0001, 0x8000, 0x0800, 0x0002 | 0x0004}) {
    EXPECT_FALSE(buttonEventOf(flag).has_value()) << flag;
  }
  for (const std::int32_t key : {vk::kShift, vk::kControl, vk::kScroll, 0x05, 0x00}) {
    EXPECT_FALSE(buttonOfKey(key).has_value()) << key;
  }
}

}  // namespace
}  // namespace pressomat
