// What the user holds of the keys and buttons a tick samples, kept from the
// events of every input device we read, and answered in the KeyState
// encoding.
//
// A key is down while any device holds one of its codes (either Ctrl, either
// Shift). Its pressed-since-last-query bit is set by a press of one of its
// codes and cleared by each query of that key. Keys held when a device is
// first read are down but not freshly pressed: nobody saw the press. Nothing
// else of what the devices report is kept.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "desktop/desktop_input.h"

namespace pressomat::evdev {

class UserInputState {
 public:
  // A device read for the first time, with the codes it holds.
  void deviceOpened(int device, const std::vector<int>& heldCodes);
  // A key event of a device: value 0 release, 1 press, 2 autorepeat. True
  // when it changed a watched key.
  bool keyEvent(int device, int code, int value);
  // The device is gone: what it held is let go.
  void deviceClosed(int device);

  // nullopt for a virtual key we do not answer. Clears the key's bit.
  std::optional<KeyState> query(std::int32_t virtualKey);

 private:
  struct Key {
    std::int32_t virtualKey;
    std::vector<int> codes;
    bool pressedSinceQuery = false;
  };
  Key* keyFor(int code);
  bool anyDeviceHolds(const Key& key) const;

  std::vector<Key> keys_ = initialKeys();
  static std::vector<Key> initialKeys();
  // The watched codes each device holds.
  std::map<int, std::set<int>> held_;
};

}  // namespace pressomat::evdev
