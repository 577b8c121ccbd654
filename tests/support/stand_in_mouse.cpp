#include "tests/support/stand_in_mouse.h"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <cstring>
#include <stdexcept>

namespace pressomat::e2e {

StandInMouse::StandInMouse(const std::string& display)
    : display_(XOpenDisplay(display.c_str())) {
  if (!display_) throw std::runtime_error("cannot open " + display);
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(devices[i].name, "Xvfb mouse") == 0) id_ = devices[i].deviceid;
    if (std::strcmp(devices[i].name, "Virtual core XTEST pointer") == 0) {
      xtestId_ = devices[i].deviceid;
    }
  }
  XIFreeDeviceInfo(devices);
  if (id_ >= 0) device_ = XOpenDevice(display_, static_cast<XID>(id_));
  if (!device_ || xtestId_ < 0) {
    XCloseDisplay(display_);
    throw std::runtime_error("no Xvfb mouse to stand in for a real one");
  }
}

StandInMouse::~StandInMouse() {
  XCloseDevice(display_, device_);
  XCloseDisplay(display_);
}

void StandInMouse::press(unsigned int button) {
  XTestFakeDeviceButtonEvent(display_, device_, button, True, nullptr, 0, CurrentTime);
  XSync(display_, False);
}

void StandInMouse::release(unsigned int button) {
  XTestFakeDeviceButtonEvent(display_, device_, button, False, nullptr, 0, CurrentTime);
  XSync(display_, False);
}

void StandInMouse::moveBy(int dx, int dy) {
  int axes[] = {dx, dy};
  XTestFakeDeviceMotionEvent(display_, device_, True, 0, axes, 2, CurrentTime);
  XSync(display_, False);
}

bool StandInMouse::floating() {
  int count = 0;
  XIDeviceInfo* info = XIQueryDevice(display_, id_, &count);
  const bool result = info && info->use == XIFloatingSlave;
  if (info) XIFreeDeviceInfo(info);
  return result;
}

unsigned int StandInMouse::xtestPointerButtons() {
  unsigned int mask = 0;
  int count = 0;
  XIDeviceInfo* info = XIQueryDevice(display_, xtestId_, &count);
  if (!info) return mask;
  for (int c = 0; c < info->num_classes; ++c) {
    if (info->classes[c]->type != XIButtonClass) continue;
    const auto* buttons = reinterpret_cast<const XIButtonClassInfo*>(info->classes[c]);
    for (int b = 1; b <= buttons->num_buttons && b < 32; ++b) {
      if (b / 8 < buttons->state.mask_len && XIMaskIsSet(buttons->state.mask, b)) mask |= 1u << b;
    }
  }
  XIFreeDeviceInfo(info);
  return mask;
}

StandInMouse::Point StandInMouse::corePointer() {
  Window root, child;
  int x = 0, y = 0, wx, wy;
  unsigned int mask;
  XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &wx, &wy, &mask);
  return {x, y};
}

}  // namespace pressomat::e2e
