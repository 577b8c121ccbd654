// The evdev desktop debouncing a grabbed mouse on its way to the copy, on a
// mouse umockdev fakes: contact bounce reaches the copy as one click where
// we debounce, a release held back goes on without further input, and the
// end of hold mode leaves nothing held back.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/time.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "desktop/evdev/evdev_desktop_input.h"
#include "tests/evdev/recording_virtual_devices.h"
#include "tests/evdev/umockdev_testbed.h"

namespace pressomat::evdev {
namespace {

using testing::UmockdevTestbed;
using testing::VirtualDeviceLog;
using Keys = std::vector<std::pair<int, int>>;
using std::chrono::milliseconds;

constexpr const char* kCopyOfMouse = "copy of Pressomat Test Mouse";

// Key frames of the mouse, each stamped `ms` after `start` as the kernel
// stamps them.
struct Stamped {
  int ms;
  int code;
  int value;
};
std::vector<input_event> framesAt(timeval start, const std::vector<Stamped>& keys) {
  std::vector<input_event> events;
  for (const Stamped& key : keys) {
    timeval at = start;
    at.tv_usec += key.ms * 1000;
    at.tv_sec += at.tv_usec / 1000000;
    at.tv_usec %= 1000000;
    for (input_event event : testing::keyFrame(key.code, key.value)) {
      event.input_event_sec = at.tv_sec;
      event.input_event_usec = at.tv_usec;
      events.push_back(event);
    }
  }
  return events;
}

timeval wallNow() {
  timeval now{};
  gettimeofday(&now, nullptr);
  return now;
}

class EvdevDebounceTest : public ::testing::Test {
 protected:
  // In hold mode, the mouse grabbed.
  std::unique_ptr<EvdevDesktopInput> startGrabbed(UmockdevTestbed& testbed,
                                                  const Debouncing& debouncing = {}) {
    testbed.add("mouse", "mouse-at-rest");
    auto desktop = std::make_unique<EvdevDesktopInput>(
        std::make_unique<testing::RecordingDeviceMaker>(log_), EvdevDesktopInput::kInputFolder,
        std::cerr, NodeOpener{}, debouncing);
    desktop->setClickWhileHeldButtons({1});
    desktop->processEvents();  // the copy is taken in: the mouse is grabbed
    return desktop;
  }

  // Takes the desktop's events as they come until `done` holds (5 s at most).
  static bool readUntil(EvdevDesktopInput& desktop, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready{desktop.eventDescriptor(), POLLIN, 0};
      poll(&ready, 1, 20);
      desktop.processEvents();
      if (done()) return true;
    }
    return false;
  }

  Keys copyKeys() const { return log_->keys(kCopyOfMouse); }

  std::shared_ptr<VirtualDeviceLog> log_ = std::make_shared<VirtualDeviceLog>();
};

TEST_F(EvdevDebounceTest, ContactBounceReachesTheCopyAsOneClickWhereWeDebounce) {
  struct Case {
    const char* name;
    bool debounce;
    Keys copy;
  } cases[] = {
      {"debounced by us", true, {{BTN_LEFT, 1}, {BTN_LEFT, 0}}},
      {"left to libinput", false, {{BTN_LEFT, 1}, {BTN_LEFT, 0}, {BTN_LEFT, 1}, {BTN_LEFT, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_ = std::make_shared<VirtualDeviceLog>();
    UmockdevTestbed testbed;
    const auto desktop = startGrabbed(testbed, {.debounceCopies = c.debounce});
    // The contact bounces as it closes: a release 3 ms after the press, a
    // press 2 ms after that.
    testbed.send("mouse",
                 framesAt(wallNow(), {{0, BTN_LEFT, 1}, {3, BTN_LEFT, 0}, {5, BTN_LEFT, 1}}));
    ASSERT_TRUE(readUntil(*desktop, [&] { return !copyKeys().empty(); }));
    testbed.send("mouse", framesAt(wallNow(), {{0, BTN_LEFT, 0}}));
    readUntil(*desktop, [&] { return copyKeys().size() >= c.copy.size(); });
    EXPECT_EQ(copyKeys(), c.copy);
  }
}

TEST_F(EvdevDebounceTest, AReleaseHeldBackGoesOnInAFrameOfItsOwnWithNoFurtherInput) {
  UmockdevTestbed testbed;
  const auto desktop = startGrabbed(testbed);
  // A quick click: its release waits until 25 ms after the press.
  testbed.send("mouse", framesAt(wallNow(), {{0, BTN_LEFT, 1}, {5, BTN_LEFT, 0}}));
  ASSERT_TRUE(readUntil(*desktop, [&] { return !copyKeys().empty(); }));
  // Nothing else comes: the desktop asks to be called until it is due.
  while (copyKeys().size() == 1) {
    pollfd ready{desktop->eventDescriptor(), POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 5000), 1) << "no wake";
    desktop->processEvents();
  }
  EXPECT_EQ(copyKeys(), (Keys{{BTN_LEFT, 1}, {BTN_LEFT, 0}}));
  ASSERT_FALSE(log_->written.empty());
  EXPECT_EQ(log_->written.back(), (testing::Written{kCopyOfMouse, EV_SYN, SYN_REPORT, 0}))
      << "the release ends a frame";
}

TEST_F(EvdevDebounceTest, LeavingHoldModeTakesInWhatTheDebouncingHeldBack) {
  UmockdevTestbed testbed;
  const auto desktop = startGrabbed(testbed);
  testbed.send("mouse", framesAt(wallNow(), {{0, BTN_LEFT, 1}, {5, BTN_LEFT, 0}}));
  ASSERT_TRUE(readUntil(*desktop, [&] { return !copyKeys().empty(); }));
  desktop->setClickWhileHeldButtons({});
  // The user's mouse holds nothing: a click of the button goes at once.
  EXPECT_TRUE(desktop->mouse_event(mouse_flag::kLeftDown, 0, 0, 0, 0));
  EXPECT_TRUE(desktop->mouse_event(mouse_flag::kLeftUp, 0, 0, 0, 0));
  EXPECT_EQ(log_->keys("virtual mouse"), (Keys{{BTN_LEFT, 1}, {BTN_LEFT, 0}}));
  EXPECT_EQ(copyKeys(), (Keys{{BTN_LEFT, 1}, {BTN_LEFT, 0}}));
}

}  // namespace
}  // namespace pressomat::evdev
