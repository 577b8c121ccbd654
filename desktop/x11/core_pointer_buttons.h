// Which logical buttons the core pointer has down, followed from the raw
// events of the master devices the way the X server keeps it: a press from
// any device puts a button down; a release lets it up only when no other
// device attached to the core pointer still holds it. Each raw event of a
// master names its source device, so what every device holds is known.
// (When a device of the user's lets go of a button, the server lets go of
// our XTest device's press of it too, and reports that as a raw release of
// its own.) Devices cut off from the core pointer (a grabbed mouse floats)
// send no such events; a fresh server state settles what they left behind.
#pragma once

#include <bitset>
#include <map>

namespace pressomat::x11 {

class CorePointerButtons {
 public:
  static constexpr int kButtons = 3;
  // By logical button, 1 to 3; bit 0 unused.
  using Held = std::bitset<kButtons + 1>;

  // The server's word: what the core pointer and each device attached to
  // it hold now.
  void reset(const Held& core, const std::map<int, Held>& byDevice);
  void press(int device, int logicalButton);
  void release(int device, int logicalButton);
  void deviceGone(int device) { byDevice_.erase(device); }

  bool down(int logicalButton) const { return inRange(logicalButton) && core_[bit(logicalButton)]; }

 private:
  static bool inRange(int button) { return button >= 1 && button <= kButtons; }
  static std::size_t bit(int button) { return static_cast<std::size_t>(button); }
  bool heldByAnother(int device, int logicalButton) const;

  Held core_;
  std::map<int, Held> byDevice_;
};

}  // namespace pressomat::x11
