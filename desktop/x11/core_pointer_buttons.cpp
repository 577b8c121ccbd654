#include "desktop/x11/core_pointer_buttons.h"

namespace pressomat::x11 {

void CorePointerButtons::reset(const Held& core, const std::map<int, Held>& byDevice) {
  core_ = core;
  byDevice_ = byDevice;
}

void CorePointerButtons::press(int device, int logicalButton) {
  if (!inRange(logicalButton)) return;
  byDevice_[device][bit(logicalButton)] = true;
  core_[bit(logicalButton)] = true;
}

void CorePointerButtons::release(int device, int logicalButton) {
  if (!inRange(logicalButton)) return;
  byDevice_[device][bit(logicalButton)] = false;
  if (!heldByAnother(device, logicalButton)) core_[bit(logicalButton)] = false;
}

bool CorePointerButtons::heldByAnother(int device, int logicalButton) const {
  for (const auto& [other, held] : byDevice_) {
    if (other != device && held[bit(logicalButton)]) return true;
  }
  return false;
}

}  // namespace pressomat::x11
