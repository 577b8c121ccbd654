// Which devices are read: those with a mouse button or one of the hot keys.
#include "desktop/evdev/device_roles.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <vector>

namespace pressomat::evdev {
namespace {

TEST(DeviceRoles, ComeFromTheKeysADeviceCanSend) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    DeviceRoles expected;
  } cases[] = {
      {"mouse", {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE}, {true, false}},
      {"clickpad", {BTN_LEFT, BTN_TOUCH, BTN_TOOL_FINGER}, {true, false}},
      {"keyboard", {KEY_A, KEY_LEFTCTRL, KEY_LEFTSHIFT, KEY_SCROLLLOCK}, {false, true}},
      {"keyboard with only right Shift", {KEY_A, KEY_RIGHTSHIFT}, {false, true}},
      {"keyboard with a pointing stick", {KEY_A, KEY_LEFTCTRL, BTN_LEFT}, {true, true}},
      {"power button", {KEY_POWER}, {false, false}},
      {"game pad", {BTN_SOUTH, BTN_EAST, BTN_START}, {false, false}},
      {"media keys", {KEY_VOLUMEUP, KEY_MUTE, KEY_PLAYPAUSE}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DeviceRoles roles = rolesOf(
        [&](int code) { return std::find(c.keys.begin(), c.keys.end(), code) != c.keys.end(); });
    EXPECT_EQ(roles, c.expected);
    EXPECT_EQ(roles.wanted(), c.expected.mouseButtons || c.expected.hotKeys);
  }
}

}  // namespace
}  // namespace pressomat::evdev
