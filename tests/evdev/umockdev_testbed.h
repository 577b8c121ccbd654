// A umockdev testbed holding the test devices of devices/: while it lives,
// /dev/input and /sys show them to this process (which must run under
// umockdev-wrapper), and what they answer and send comes from their files.
#pragma once

#include <linux/input.h>

#include <string>
#include <vector>

struct _UMockdevTestbed;

namespace pressomat::evdev::testing {

class UmockdevTestbed {
 public:
  UmockdevTestbed();
  ~UmockdevTestbed();
  UmockdevTestbed(const UmockdevTestbed&) = delete;
  UmockdevTestbed& operator=(const UmockdevTestbed&) = delete;

  // Adds devices/<device>.umockdev answering from devices/<ioctl>.ioctl and,
  // when given, replaying devices/<events>.events from now on.
  void add(const std::string& device, const std::string& ioctl, const std::string& events = {});
  // Unplugs a device added before.
  void remove(const std::string& device);
  // The device sends `events` now.
  void send(const std::string& device, const std::vector<input_event>& events);
  // The node of a device added before (/dev/input/eventN).
  static std::string nodeOf(const std::string& device);

 private:
  _UMockdevTestbed* testbed_;
};

// A key event and the SYN_REPORT that ends its frame.
std::vector<input_event> keyFrame(int code, int value);

}  // namespace pressomat::evdev::testing
