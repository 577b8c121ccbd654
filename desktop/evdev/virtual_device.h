// The devices we write input through: the virtual mouse made at start and
// the copies of grabbed mice. Behind an interface so the desktop can be
// tested where /dev/uinput is missing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct libevdev;

namespace pressomat::evdev {

class VirtualDevice {
 public:
  virtual ~VirtualDevice() = default;
  // One event; a frame ends with EV_SYN SYN_REPORT, written by the caller.
  virtual bool write(std::uint16_t type, std::uint16_t code, std::int32_t value) = 0;
  // The node it appears as (/dev/input/eventN), so the reader can skip it;
  // empty when the kernel does not tell.
  virtual std::string node() const = 0;
  // Whether the desktop has taken it in, so what we write reaches it.
  virtual bool takenIn() = 0;
  // Waits (a second at most) until then.
  virtual void waitUntilTakenIn() = 0;
};

class VirtualDeviceMaker {
 public:
  struct Made {
    std::unique_ptr<VirtualDevice> device;
    int error = 0;  // errno when there is no device
  };
  virtual ~VirtualDeviceMaker() = default;
  // A mouse with the three buttons and relative motion, so the desktop
  // takes it for a pointer.
  virtual Made makeMouse() = 0;
  // A device with the capabilities and identity (name, ids) of `original`,
  // so the desktop treats it as the same device.
  virtual Made makeCopyOf(const libevdev& original) = 0;
};

}  // namespace pressomat::evdev
