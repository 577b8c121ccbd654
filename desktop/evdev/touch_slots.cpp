#include "desktop/evdev/touch_slots.h"

#include <linux/input-event-codes.h>

namespace pressomat::evdev {

void TouchSlots::grabbed(int device, int slot) { pads_[device] = Pad{slot, {}}; }

void TouchSlots::passedOn(int device, const Event& event) {
  const auto it = pads_.find(device);
  if (it == pads_.end() || event.type != EV_ABS) return;
  Pad& pad = it->second;
  if (event.code == ABS_MT_SLOT) {
    pad.slot = event.value;
  } else if (event.code == ABS_MT_TRACKING_ID) {
    if (event.value < 0) {
      pad.touching.erase(pad.slot);
    } else {
      pad.touching.insert(pad.slot);
    }
  }
}

std::vector<TouchSlots::Event> TouchSlots::endAll(int device) {
  std::vector<Event> ends;
  const auto it = pads_.find(device);
  if (it == pads_.end()) return ends;
  for (int slot : it->second.touching) {
    ends.push_back({EV_ABS, ABS_MT_SLOT, slot});
    ends.push_back({EV_ABS, ABS_MT_TRACKING_ID, -1});
  }
  if (!ends.empty()) ends.push_back({EV_SYN, SYN_REPORT, 0});
  pads_.erase(it);
  return ends;
}

}  // namespace pressomat::evdev
