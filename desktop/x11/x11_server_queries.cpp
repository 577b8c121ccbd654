#include "desktop/x11/x11_server_queries.h"

#include <X11/extensions/XInput2.h>

namespace pressomat::x11 {
namespace {

// Calls `onButton` with each physical button set in a device's state.
template <class OnButton>
void forEachButtonDown(const XIDeviceInfo& device, OnButton onButton) {
  for (int c = 0; c < device.num_classes; ++c) {
    if (device.classes[c]->type != XIButtonClass) continue;
    const auto* buttons = reinterpret_cast<const XIButtonClassInfo*>(device.classes[c]);
    for (int b = 1; b <= buttons->num_buttons && b <= PointerGrabPlan::kMaxButton; ++b) {
      if (b / 8 < buttons->state.mask_len && XIMaskIsSet(buttons->state.mask, b)) onButton(b);
    }
  }
}

bool hasButtons(const XIDeviceInfo& device) {
  for (int c = 0; c < device.num_classes; ++c) {
    if (device.classes[c]->type == XIButtonClass) return true;
  }
  return false;
}

std::optional<ServerInputState::PointerDevice::Role> pointerRole(int use) {
  using Device = ServerInputState::PointerDevice;
  switch (use) {
    case XIMasterPointer: return Device::corePointer;
    case XISlavePointer: return Device::attached;
    case XIFloatingSlave: return Device::floating;
    default: return std::nullopt;  // keyboards
  }
}

}  // namespace

std::optional<ServerInputState> askInputState(Display* display) {
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
  if (!devices) return std::nullopt;
  ServerInputState state;
  for (int i = 0; i < count; ++i) {
    const auto role = pointerRole(devices[i].use);
    if (!role || !hasButtons(devices[i])) continue;
    ServerInputState::PointerDevice device{devices[i].deviceid, *role, {}};
    forEachButtonDown(
        devices[i], [&](int b) { device.physicalButtonsDown[static_cast<std::size_t>(b)] = true; });
    state.pointers.push_back(device);
  }
  XIFreeDeviceInfo(devices);

  char keys[32];
  XQueryKeymap(display, keys);
  for (std::size_t code = 0; code < state.keysDown.size(); ++code) {
    state.keysDown[code] = (keys[code / 8] >> (code % 8)) & 1;
  }
  return state;
}

KeyboardMapping askKeyboardMapping(Display* display) {
  KeyboardMapping mapping;
  int maxCode = 0, perCode = 0;
  XDisplayKeycodes(display, &mapping.minKeycode, &maxCode);
  KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(mapping.minKeycode),
                                     maxCode - mapping.minKeycode + 1, &perCode);
  if (!syms) return mapping;
  for (int code = mapping.minKeycode; code <= maxCode; ++code) {
    mapping.keysyms.push_back(syms[(code - mapping.minKeycode) * perCode]);
  }
  XFree(syms);
  return mapping;
}

PointerMapping askPointerMapping(Display* display) {
  unsigned char map[256];
  const int count = XGetPointerMapping(display, map, static_cast<int>(sizeof map));
  return PointerMapping(std::vector<int>(map, map + (count > 0 ? count : 0)));
}

PointerGrabPlan::Buttons askButtonsDownOn(Display* display, int device) {
  PointerGrabPlan::Buttons down;
  int count = 0;
  XIDeviceInfo* info = XIQueryDevice(display, device, &count);
  if (!info) return down;
  forEachButtonDown(*info, [&](int b) { down[static_cast<std::size_t>(b)] = true; });
  XIFreeDeviceInfo(info);
  return down;
}

bool askIsXTestDevice(Display* display, int device) {
  const Atom property = XInternAtom(display, "XTEST Device", True);
  if (property == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  if (XIGetProperty(display, device, property, 0, 1, False, AnyPropertyType, &type, &format, &count,
                    &after, &value) != Success) {
    return true;
  }
  if (value) XFree(value);
  return type != None;
}

std::optional<ScreenPoint> askPointerPosition(Display* display) {
  // On another screen the answer says so, with the position on that
  // screen's root; only an answer that never came leaves `root` unset.
  Window root = None, child = None;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned int mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX, &winY,
                &mask);
  if (root == None) return std::nullopt;
  return ScreenPoint{rootX, rootY};
}

}  // namespace pressomat::x11
