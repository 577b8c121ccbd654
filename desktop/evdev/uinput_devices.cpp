#include "desktop/evdev/uinput_devices.h"

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>

#include "desktop/evdev/take_in_wait.h"
#include "desktop/evdev/virtual_mouse_name.h"

namespace pressomat::evdev {
namespace {

constexpr unsigned int kMouseButtons[] = {BTN_LEFT, BTN_MIDDLE, BTN_RIGHT};

class UinputDevice final : public VirtualDevice {
 public:
  explicit UinputDevice(libevdev_uinput* device)
      : device_(device),
        wait_(TakeInWait::Clock::now()),
        openWatch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (const char* node = libevdev_uinput_get_devnode(device_)) node_ = node;
    // The desktop's first open of the node tells that it is taking it in.
    if (openWatch_ >= 0 && !node_.empty()) inotify_add_watch(openWatch_, node_.c_str(), IN_OPEN);
  }
  ~UinputDevice() override {
    // Destroying the device makes the kernel release whatever it still holds.
    libevdev_uinput_destroy(device_);
    if (openWatch_ >= 0) close(openWatch_);
  }
  UinputDevice(const UinputDevice&) = delete;
  UinputDevice& operator=(const UinputDevice&) = delete;

  bool write(std::uint16_t type, std::uint16_t code, std::int32_t value) override {
    return libevdev_uinput_write_event(device_, type, code, value) == 0;
  }
  std::string node() const override { return node_; }

  bool takenIn() override {
    noteOpens();
    return wait_.takenIn(TakeInWait::Clock::now());
  }

  void waitUntilTakenIn() override {
    for (;;) {
      noteOpens();
      const auto left = wait_.remaining(TakeInWait::Clock::now());
      if (left == TakeInWait::Clock::duration::zero()) return;
      const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
      pollfd watch{openWatch_, POLLIN, 0};
      poll(&watch, openWatch_ >= 0 ? 1 : 0, static_cast<int>(ms));
    }
  }

 private:
  void noteOpens() {
    if (openWatch_ < 0) return;
    alignas(inotify_event) char buffer[4096];
    while (read(openWatch_, buffer, sizeof buffer) > 0) wait_.opened(TakeInWait::Clock::now());
  }

  libevdev_uinput* device_;
  std::string node_;
  TakeInWait wait_;
  int openWatch_;
};

VirtualDeviceMaker::Made make(const libevdev& model) {
  libevdev_uinput* device = nullptr;
  const int result =
      libevdev_uinput_create_from_device(&model, LIBEVDEV_UINPUT_OPEN_MANAGED, &device);
  if (result != 0) return {nullptr, -result};
  return {std::make_unique<UinputDevice>(device), 0};
}

}  // namespace

VirtualDeviceMaker::Made UinputDeviceMaker::makeMouse() {
  libevdev* mouse = libevdev_new();
  // The name libinput's quirks match it by, to switch its debouncing off.
  libevdev_set_name(mouse, kVirtualMouseName);
  libevdev_set_id_bustype(mouse, BUS_VIRTUAL);
  for (unsigned int button : kMouseButtons) {
    libevdev_enable_event_code(mouse, EV_KEY, button, nullptr);
  }
  // Buttons alone would make a keyboard of it in the desktop's eyes.
  libevdev_enable_event_code(mouse, EV_REL, REL_X, nullptr);
  libevdev_enable_event_code(mouse, EV_REL, REL_Y, nullptr);
  Made made = make(*mouse);
  libevdev_free(mouse);
  return made;
}

VirtualDeviceMaker::Made UinputDeviceMaker::makeCopyOf(const libevdev& original) {
  return make(original);
}

}  // namespace pressomat::evdev
