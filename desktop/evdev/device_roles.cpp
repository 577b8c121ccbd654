#include "desktop/evdev/device_roles.h"

#include <linux/input-event-codes.h>

namespace pressomat::evdev {

DeviceRoles rolesOf(const std::function<bool(int code)>& hasKey) {
  DeviceRoles roles;
  for (int code : {BTN_LEFT, BTN_MIDDLE, BTN_RIGHT})
    roles.mouseButtons = roles.mouseButtons || hasKey(code);
  for (int code : {KEY_LEFTCTRL, KEY_RIGHTCTRL, KEY_LEFTSHIFT, KEY_RIGHTSHIFT, KEY_SCROLLLOCK}) {
    roles.hotKeys = roles.hotKeys || hasKey(code);
  }
  return roles;
}

}  // namespace pressomat::evdev
