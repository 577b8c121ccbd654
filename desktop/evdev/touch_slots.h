// The touches a grabbed touchpad has going through its copy, kept from the
// events passed on, so that letting go of it mid-touch can end each touch
// (ABS_MT_TRACKING_ID -1 in its slot) before the finger's keys are
// released. Without that the desktop keeps a touch that never lifts.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace pressomat::evdev {

class TouchSlots {
 public:
  struct Event {
    std::uint16_t type;
    std::uint16_t code;
    std::int32_t value;
    friend bool operator==(const Event&, const Event&) = default;
  };

  // The device was grabbed while at `slot` (its ABS_MT_SLOT): events that
  // name no slot are for that one.
  void grabbed(int device, int slot);
  // An event of the device passed on through its copy.
  void passedOn(int device, const Event& event);
  // The frame that ends every touch going, none when none is; the device
  // is forgotten.
  std::vector<Event> endAll(int device);

 private:
  struct Pad {
    int slot = 0;
    std::set<int> touching;
  };
  std::map<int, Pad> pads_;
};

}  // namespace pressomat::evdev
