// The real uinput devices, where this machine has /dev/uinput and lets us
// open it: the virtual mouse shows up as a node whose events are ours, and a
// copy takes its original's identity. Skipped elsewhere.
#include "desktop/evdev/uinput_devices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <unistd.h>

#include <memory>

namespace pressomat::evdev {
namespace {

constexpr unsigned int kMouseButtons[] = {BTN_LEFT, BTN_MIDDLE, BTN_RIGHT};

struct Opened {
  int fd = -1;
  libevdev* device = nullptr;
  ~Opened() {
    libevdev_free(device);
    if (fd >= 0) close(fd);
  }
};

void open(const std::string& node, Opened& opened) {
  opened.fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(opened.fd, 0) << node;
  ASSERT_EQ(libevdev_new_from_fd(opened.fd, &opened.device), 0);
}

class UinputDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access("/dev/uinput", W_OK) != 0) {
      GTEST_SKIP() << "skipped: this machine has no /dev/uinput we may write to";
    }
  }
  UinputDeviceMaker maker_;
};

TEST_F(UinputDevices, TheVirtualMouseIsAPointerWhoseClicksArriveAtItsNode) {
  auto made = maker_.makeMouse();
  ASSERT_TRUE(made.device) << made.error;
  Opened mouse;
  open(made.device->node(), mouse);
  EXPECT_STREQ(libevdev_get_name(mouse.device), "Pressomat! virtual mouse");
  for (unsigned int code : kMouseButtons) {
    EXPECT_TRUE(libevdev_has_event_code(mouse.device, EV_KEY, code)) << code;
  }
  EXPECT_TRUE(libevdev_has_event_code(mouse.device, EV_REL, REL_X));

  ASSERT_TRUE(made.device->write(EV_KEY, BTN_RIGHT, 1));
  ASSERT_TRUE(made.device->write(EV_SYN, SYN_REPORT, 0));
  pollfd ready{mouse.fd, POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 1000), 1);
  input_event event;
  ASSERT_EQ(libevdev_next_event(mouse.device, LIBEVDEV_READ_FLAG_NORMAL, &event), 0);
  EXPECT_EQ(event.type, EV_KEY);
  EXPECT_EQ(event.code, BTN_RIGHT);
  EXPECT_EQ(event.value, 1);
  ASSERT_TRUE(made.device->write(EV_KEY, BTN_RIGHT, 0));
  ASSERT_TRUE(made.device->write(EV_SYN, SYN_REPORT, 0));
}

TEST_F(UinputDevices, ACopyHasItsOriginalsNameIdsAndCapabilities) {
  auto original = maker_.makeMouse();
  ASSERT_TRUE(original.device) << original.error;
  Opened model;
  open(original.device->node(), model);
  auto copy = maker_.makeCopyOf(*model.device);
  ASSERT_TRUE(copy.device) << copy.error;
  EXPECT_NE(copy.device->node(), original.device->node());
  Opened opened;
  open(copy.device->node(), opened);
  EXPECT_STREQ(libevdev_get_name(opened.device), libevdev_get_name(model.device));
  EXPECT_EQ(libevdev_get_id_bustype(opened.device), libevdev_get_id_bustype(model.device));
  EXPECT_EQ(libevdev_get_id_vendor(opened.device), libevdev_get_id_vendor(model.device));
  EXPECT_EQ(libevdev_get_id_product(opened.device), libevdev_get_id_product(model.device));
  EXPECT_TRUE(libevdev_has_event_code(opened.device, EV_KEY, BTN_MIDDLE));
  EXPECT_TRUE(libevdev_has_event_code(opened.device, EV_REL, REL_Y));
}

}  // namespace
}  // namespace pressomat::evdev
