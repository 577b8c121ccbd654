// A stand-in for uinput: records what would be made and written, for tests
// on machines without /dev/uinput.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "desktop/evdev/virtual_device.h"

namespace pressomat::evdev::testing {

struct Written {
  // The type of the entry that tells a device was destroyed.
  static constexpr int kDestroyed = -1;
  std::string device;  // "virtual mouse" or "copy of <name>"
  int type, code, value;
  friend bool operator==(const Written&, const Written&) = default;
};

// What the devices of one maker did, shared with the test after the maker
// has gone to the desktop.
struct VirtualDeviceLog {
  std::vector<std::string> made;       // names, in order
  std::vector<std::string> destroyed;  // names, in order
  // Every event written, and each destruction, in order.
  std::vector<Written> written;
  // When each entry of `written` was written.
  std::vector<std::chrono::steady_clock::time_point> writtenAt;
  // The nodes handed out to new devices, in order; made up when empty.
  std::vector<std::string> nodes;
  // Makes fail with this errno when not 0.
  int mouseError = 0;
  int copyError = 0;
  // Whether the desktop has taken a new device in.
  bool takenIn = true;
  // The written key events of `device` (type EV_KEY), as {code, value}.
  std::vector<std::pair<int, int>> keys(const std::string& device) const;
};

class RecordingDeviceMaker final : public VirtualDeviceMaker {
 public:
  explicit RecordingDeviceMaker(std::shared_ptr<VirtualDeviceLog> log) : log_(std::move(log)) {}
  Made makeMouse() override;
  Made makeCopyOf(const libevdev& original) override;

 private:
  std::string nextNode();

  std::shared_ptr<VirtualDeviceLog> log_;
  int madeUpNode_ = 90;
};

}  // namespace pressomat::evdev::testing
