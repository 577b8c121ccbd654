// The state a tick samples, kept from the devices' key events: either key
// of a pair, several devices, held keys at start, autorepeat and unplugging.
#include "desktop/evdev/user_input_state.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <functional>
#include <utility>
#include <vector>

namespace pressomat::evdev {
namespace {

using Query = std::pair<std::int32_t, KeyState>;
constexpr int kMouse = 1, kKeyboard = 2, kTouchpad = 3;

TEST(UserInputState, AnswersEachKeyFromTheEventsOfEveryDevice) {
  struct Case {
    const char* name;
    std::function<void(UserInputState&)> events;
    std::vector<Query> queries;  // in order
  } cases[] = {
      {"a press reads fresh once, then held",
       [](UserInputState& s) { s.keyEvent(kKeyboard, KEY_SCROLLLOCK, 1); },
       {{vk::kScroll, key_state::kFreshPress}, {vk::kScroll, key_state::kDown}}},
      {"a press and release between queries reads tapped once",
       [](UserInputState& s) {
         s.keyEvent(kMouse, BTN_LEFT, 1);
         s.keyEvent(kMouse, BTN_LEFT, 0);
       },
       {{vk::kLButton, key_state::kTapped}, {vk::kLButton, key_state::kUp}}},
      {"held when the device was opened: down, nobody saw the press",
       [](UserInputState& s) {
         s.deviceOpened(kKeyboard, {KEY_LEFTSHIFT, KEY_A});
       },
       {{vk::kShift, key_state::kDown}, {vk::kControl, key_state::kUp}}},
      {"either key of a pair",
       [](UserInputState& s) {
         s.keyEvent(kKeyboard, KEY_RIGHTCTRL, 1);
         s.keyEvent(kKeyboard, KEY_RIGHTSHIFT, 1);
       },
       {{vk::kControl, key_state::kFreshPress}, {vk::kShift, key_state::kFreshPress}}},
      {"down while another device still holds it",
       [](UserInputState& s) {
         s.keyEvent(kMouse, BTN_LEFT, 1);
         s.keyEvent(kTouchpad, BTN_LEFT, 1);
         s.keyEvent(kMouse, BTN_LEFT, 0);
       },
       {{vk::kLButton, key_state::kFreshPress}, {vk::kLButton, key_state::kDown}}},
      {"autorepeat is no new press",
       [](UserInputState& s) {
         s.deviceOpened(kKeyboard, {KEY_LEFTCTRL});
         s.keyEvent(kKeyboard, KEY_LEFTCTRL, 2);
       },
       {{vk::kControl, key_state::kDown}}},
      {"a press of a key already down is no new press",
       [](UserInputState& s) {
         s.deviceOpened(kMouse, {BTN_MIDDLE});
         s.keyEvent(kMouse, BTN_MIDDLE, 1);
       },
       {{vk::kMButton, key_state::kDown}}},
      {"an unplugged device lets go of what it held",
       [](UserInputState& s) {
         s.keyEvent(kMouse, BTN_RIGHT, 1);
         s.deviceClosed(kMouse);
       },
       {{vk::kRButton, key_state::kTapped}, {vk::kRButton, key_state::kUp}}},
      {"other keys and buttons are not kept",
       [](UserInputState& s) {
         s.keyEvent(kKeyboard, KEY_LEFTALT, 1);
         s.keyEvent(kMouse, BTN_SIDE, 1);
       },
       {{vk::kScroll, key_state::kUp},
        {vk::kLButton, key_state::kUp},
        {vk::kControl, key_state::kUp}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserInputState state;
    c.events(state);
    for (const auto& [key, expected] : c.queries) EXPECT_EQ(state.query(key), expected) << key;
  }
}

TEST(UserInputState, TellsWhichEventsChangedAWatchedKey) {
  UserInputState state;
  EXPECT_TRUE(state.keyEvent(kKeyboard, KEY_SCROLLLOCK, 1));
  EXPECT_FALSE(state.keyEvent(kKeyboard, KEY_SCROLLLOCK, 2)) << "repeat";
  EXPECT_FALSE(state.keyEvent(kKeyboard, KEY_SCROLLLOCK, 1)) << "already down";
  EXPECT_TRUE(state.keyEvent(kKeyboard, KEY_SCROLLLOCK, 0));
  EXPECT_FALSE(state.keyEvent(kKeyboard, KEY_SCROLLLOCK, 0)) << "already up";
  EXPECT_FALSE(state.keyEvent(kKeyboard, KEY_B, 1)) << "not watched";
}

TEST(UserInputState, AnswersOnlyTheSixVirtualKeys) {
  UserInputState state;
  EXPECT_EQ(state.query(0x41), std::nullopt);
  for (std::int32_t key :
       {vk::kLButton, vk::kMButton, vk::kRButton, vk::kControl, vk::kShift, vk::kScroll}) {
    EXPECT_EQ(state.query(key), key_state::kUp) << key;
  }
}

}  // namespace
}  // namespace pressomat::evdev
