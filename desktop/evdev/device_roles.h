// Which input devices we read: those with a mouse button, whose buttons the
// user holds and which hold mode grabs, and those with one of the keys a
// tick asks for. Power buttons, lid switches, game pads and the like are
// left alone.
#pragma once

#include <functional>

namespace pressomat::evdev {

struct DeviceRoles {
  bool mouseButtons = false;  // left, middle or right
  bool hotKeys = false;       // Ctrl, Shift or Scroll Lock
  bool wanted() const { return mouseButtons || hotKeys; }
  friend bool operator==(const DeviceRoles&, const DeviceRoles&) = default;
};

// `hasKey` tells whether the device can send an evdev key or button code.
DeviceRoles rolesOf(const std::function<bool(int code)>& hasKey);

}  // namespace pressomat::evdev
