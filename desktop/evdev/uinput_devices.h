// Virtual devices through the kernel's uinput, made with libevdev.
#pragma once

#include "desktop/evdev/virtual_device.h"

namespace pressomat::evdev {

class UinputDeviceMaker final : public VirtualDeviceMaker {
 public:
  Made makeMouse() override;
  Made makeCopyOf(const libevdev& original) override;
};

}  // namespace pressomat::evdev
