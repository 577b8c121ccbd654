// The evdev desktop reading devices that umockdev fakes from the files in
// devices/, with the real libevdev: keys held at start, a recorded click,
// Scroll Lock and SYN_DROPPED, devices coming and going, our own devices
// never read, and hold mode passing a grabbed mouse through its copy.
// Clicks go to the recording stand-in for uinput.
#include "desktop/evdev/evdev_desktop_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "desktop/evdev/button_pace.h"
#include "tests/evdev/recording_virtual_devices.h"
#include "tests/evdev/umockdev_testbed.h"

namespace pressomat::evdev {
namespace {

using testing::keyFrame;
using testing::UmockdevTestbed;
using testing::VirtualDeviceLog;
using testing::Written;
using Keys = std::vector<std::pair<int, int>>;

constexpr const char* kCopyOfMouse = "copy of Pressomat Test Mouse";

class EvdevDesktopInputTest : public ::testing::Test {
 protected:
  std::unique_ptr<EvdevDesktopInput> start() {
    auto desktop =
        std::make_unique<EvdevDesktopInput>(std::make_unique<testing::RecordingDeviceMaker>(log_));
    desktop->onInput([this] { ++inputs_; });
    return desktop;
  }

  // Takes the desktop's events as they come until `done` holds (5 s at most).
  static bool readUntil(EvdevDesktopInput& desktop, const std::function<bool()>& done,
                        std::chrono::seconds patience = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready{desktop.eventDescriptor(), POLLIN, 0};
      poll(&ready, 1, 20);
      desktop.processEvents();
      if (done()) return true;
    }
    return false;
  }

  // Takes the desktop's events for a while, for something that must not show.
  static void readFor(EvdevDesktopInput& desktop, std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      pollfd ready{desktop.eventDescriptor(), POLLIN, 0};
      poll(&ready, 1, 20);
      desktop.processEvents();
    }
  }

  // The first answer for `key` that is not "up", once `done` holds.
  static std::optional<KeyState> firstNotUp(EvdevDesktopInput& desktop, std::int32_t key) {
    std::optional<KeyState> seen;
    readUntil(desktop, [&] {
      const auto state = desktop.GetAsyncKeyState(key);
      if (state != key_state::kUp) seen = state;
      return seen.has_value();
    });
    return seen;
  }

  UmockdevTestbed testbed_;
  std::shared_ptr<VirtualDeviceLog> log_ = std::make_shared<VirtualDeviceLog>();
  int inputs_ = 0;
};

TEST_F(EvdevDesktopInputTest, KeysAndButtonsHeldAtStartReadDownButNotNewlyPressed) {
  testbed_.add("mouse", "mouse");
  testbed_.add("keyboard", "keyboard");
  const auto desktop = start();
  EXPECT_EQ(desktop->accessReport().devicesDenied, 0);
  EXPECT_EQ(desktop->accessReport().uinputError, 0);
  struct Case {
    std::int32_t key;
    KeyState expected;
  } cases[] = {
      {vk::kMButton, key_state::kDown}, {vk::kShift, key_state::kDown},
      {vk::kLButton, key_state::kUp},   {vk::kRButton, key_state::kUp},
      {vk::kControl, key_state::kUp},   {vk::kScroll, key_state::kUp},
  };
  for (const Case& c : cases) EXPECT_EQ(desktop->GetAsyncKeyState(c.key), c.expected) << c.key;
}

TEST_F(EvdevDesktopInputTest, FollowsARecordedClickScrollLockAndASynDropped) {
  testbed_.add("mouse", "mouse", "mouse");
  testbed_.add("keyboard", "keyboard", "keyboard");
  const auto desktop = start();
  // The last events of each recording: the right Ctrl pressed, and the
  // right button found down when the mouse was read again.
  EXPECT_EQ(firstNotUp(*desktop, vk::kControl), key_state::kFreshPress);
  EXPECT_EQ(firstNotUp(*desktop, vk::kRButton), key_state::kFreshPress);
  EXPECT_GT(inputs_, 0);

  struct Case {
    const char* name;
    std::int32_t key;
    KeyState first, then;
  } cases[] = {
      {"left clicked", vk::kLButton, key_state::kTapped, key_state::kUp},
      {"middle let go while events were dropped", vk::kMButton, key_state::kUp, key_state::kUp},
      {"right found down after the drop", vk::kRButton, key_state::kDown, key_state::kDown},
      {"Scroll Lock pressed, repeated, released", vk::kScroll, key_state::kTapped, key_state::kUp},
      {"Shift held at start, let go", vk::kShift, key_state::kUp, key_state::kUp},
      {"Ctrl held", vk::kControl, key_state::kDown, key_state::kDown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(desktop->GetAsyncKeyState(c.key), c.first);
    EXPECT_EQ(desktop->GetAsyncKeyState(c.key), c.then);
  }
}

TEST_F(EvdevDesktopInputTest, FollowsDevicesAsTheyComeAndGo) {
  testbed_.add("keyboard", "keyboard");
  const auto desktop = start();
  EXPECT_EQ(desktop->GetAsyncKeyState(vk::kMButton), key_state::kUp);

  testbed_.add("mouse", "mouse");
  EXPECT_TRUE(readUntil(*desktop, [&] {
    return desktop->GetAsyncKeyState(vk::kMButton) == key_state::kDown;
  })) << "the mouse plugged in holds its middle button";
  EXPECT_GT(inputs_, 0);

  testbed_.remove("mouse");
  EXPECT_TRUE(readUntil(*desktop, [&] {
    return desktop->GetAsyncKeyState(vk::kMButton) == key_state::kUp;
  })) << "unplugged, it holds nothing";
  EXPECT_EQ(desktop->GetAsyncKeyState(vk::kShift), key_state::kDown) << "the keyboard stays";
}

TEST_F(EvdevDesktopInputTest, OurClicksGoThroughTheVirtualMouseAndNeverReadAsTheUsers) {
  testbed_.add("virtual-mouse", "mouse-at-rest");
  log_->nodes = {UmockdevTestbed::nodeOf("virtual-mouse")};
  testbed_.add("keyboard", "keyboard");
  const auto desktop = start();

  EXPECT_TRUE(desktop->mouse_event(mouse_flag::kRightDown, 0, 0, 0, 0));
  EXPECT_TRUE(desktop->mouse_event(mouse_flag::kRightUp, 0, 0, 0, 0));
  EXPECT_EQ(log_->written, (std::vector<Written>{{"virtual mouse", EV_KEY, BTN_RIGHT, 1},
                                                 {"virtual mouse", EV_SYN, SYN_REPORT, 0},
                                                 {"virtual mouse", EV_KEY, BTN_RIGHT, 0},
                                                 {"virtual mouse", EV_SYN, SYN_REPORT, 0}}));
  // The kernel hands our press to every reader of the node: not to us.
  testbed_.send("virtual-mouse", keyFrame(BTN_RIGHT, 1));
  readFor(*desktop, std::chrono::milliseconds(300));
  EXPECT_EQ(desktop->GetAsyncKeyState(vk::kRButton), key_state::kUp);
}

TEST_F(EvdevDesktopInputTest, HoldModePassesTheGrabbedMouseThroughACopyThatTakesOurReClicks) {
  testbed_.add("mouse", "mouse-at-rest");
  testbed_.add("keyboard", "keyboard");
  log_->nodes = {UmockdevTestbed::nodeOf("virtual-mouse"),
                 UmockdevTestbed::nodeOf("copy-of-mouse")};
  const auto desktop = start();
  desktop->setClickWhileHeldButtons({1});
  EXPECT_EQ(log_->made, (std::vector<std::string>{"virtual mouse", kCopyOfMouse}));
  desktop->processEvents();  // the copy is taken in: the mouse is grabbed
  // The copy's node appears after it is made; it is never read either.
  testbed_.add("copy-of-mouse", "mouse-at-rest");

  testbed_.send("mouse", keyFrame(BTN_LEFT, 1));
  EXPECT_EQ(firstNotUp(*desktop, vk::kLButton), key_state::kFreshPress);
  EXPECT_TRUE(desktop->mouse_event(mouse_flag::kLeftUp, 0, 0, 0, 0));
  EXPECT_TRUE(desktop->mouse_event(mouse_flag::kLeftDown, 0, 0, 0, 0));
  testbed_.send("mouse", keyFrame(BTN_LEFT, 0));
  EXPECT_TRUE(readUntil(*desktop,
                        [&] { return desktop->GetAsyncKeyState(vk::kLButton) == key_state::kUp; }));
  // The kernel hands the copy's events to every reader of its node.
  testbed_.send("copy-of-mouse", keyFrame(BTN_LEFT, 1));
  readFor(*desktop, std::chrono::milliseconds(300));
  EXPECT_EQ(desktop->GetAsyncKeyState(vk::kLButton), key_state::kUp);

  EXPECT_EQ(log_->keys(kCopyOfMouse),
            (Keys{{BTN_LEFT, 1}, {BTN_LEFT, 0}, {BTN_LEFT, 1}, {BTN_LEFT, 0}}))
      << "the user's press, our re-click, the user's release";
  EXPECT_EQ(log_->keys("virtual mouse"), Keys{});
  desktop->setClickWhileHeldButtons({});
  EXPECT_EQ(log_->destroyed, std::vector<std::string>{}) << "kept for the next hold mode";
  desktop->letGoOfEverything();
  EXPECT_EQ(log_->destroyed, (std::vector<std::string>{kCopyOfMouse}));
}

TEST_F(EvdevDesktopInputTest, AReClicksPressIsNotSentWhenTheUserLetGoWhileItWaitedForThePace) {
  testbed_.add("mouse", "mouse-at-rest");
  const auto desktop = start();
  desktop->setClickWhileHeldButtons({1});
  desktop->processEvents();
  testbed_.send("mouse", keyFrame(BTN_LEFT, 1));
  EXPECT_EQ(firstNotUp(*desktop, vk::kLButton), key_state::kFreshPress);
  EXPECT_TRUE(desktop->mouse_event(mouse_flag::kLeftUp, 0, 0, 0, 0));
  testbed_.send("mouse", keyFrame(BTN_LEFT, 0));
  // The user's release is read while the press waits for its pace.
  pollfd ready{desktop->eventDescriptor(), POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 5000), 1);
  EXPECT_TRUE(desktop->mouse_event(mouse_flag::kLeftDown, 0, 0, 0, 0));
  EXPECT_EQ(desktop->GetAsyncKeyState(vk::kLButton), key_state::kUp);

  EXPECT_EQ(log_->keys(kCopyOfMouse), (Keys{{BTN_LEFT, 1}, {BTN_LEFT, 0}}))
      << "the user's press and our release: no press of ours after the user's release";
  EXPECT_EQ(log_->keys("virtual mouse"), Keys{});
}

TEST_F(EvdevDesktopInputTest, LettingGoReleasesWhatTheCopyHoldsBeforeDroppingIt) {
  testbed_.add("mouse", "mouse-at-rest");
  const auto desktop = start();
  desktop->setClickWhileHeldButtons({3});
  desktop->processEvents();
  testbed_.send("mouse", keyFrame(BTN_RIGHT, 1));
  EXPECT_EQ(firstNotUp(*desktop, vk::kRButton), key_state::kFreshPress);

  desktop->letGoOfEverything();
  std::vector<Written> copy;
  for (const Written& w : log_->written) {
    if (w.device == kCopyOfMouse && w.type != EV_SYN) copy.push_back(w);
  }
  EXPECT_EQ(copy, (std::vector<Written>{{kCopyOfMouse, EV_KEY, BTN_RIGHT, 1},
                                        {kCopyOfMouse, EV_KEY, BTN_RIGHT, 0},
                                        {kCopyOfMouse, Written::kDestroyed, 0, 0}}));
}

// Every event written through `device`, in order, with when it was written.
std::vector<std::pair<Written, std::chrono::steady_clock::time_point>> writesOf(
    const VirtualDeviceLog& log, const std::string& device) {
  std::vector<std::pair<Written, std::chrono::steady_clock::time_point>> writes;
  for (std::size_t i = 0; i < log.written.size(); ++i) {
    if (log.written[i].device == device) writes.emplace_back(log.written[i], log.writtenAt[i]);
  }
  return writes;
}

// How long after the release of `code` through `device` the next press of it
// was written, for each such release that a press followed.
std::vector<std::chrono::steady_clock::duration> releaseToPress(const VirtualDeviceLog& log,
                                                                const std::string& device,
                                                                int code) {
  std::vector<std::chrono::steady_clock::duration> gaps;
  std::optional<std::chrono::steady_clock::time_point> released;
  for (const auto& [w, at] : writesOf(log, device)) {
    if (w.type != EV_KEY || w.code != code) continue;
    if (w.value == 0) released = at;
    if (w.value == 1 && released) gaps.push_back(at - *released);
    if (w.value == 1) released.reset();
  }
  return gaps;
}

TEST_F(EvdevDesktopInputTest, APressFollowsTheSameButtonsReleaseOnlyOnceLibinputLetsItThrough) {
  testbed_.add("mouse", "mouse-at-rest");
  log_->nodes = {UmockdevTestbed::nodeOf("virtual-mouse"),
                 UmockdevTestbed::nodeOf("copy-of-mouse")};
  const auto desktop = start();
  // Auto-clicking as fast as the ticks go: press, release, press, release.
  for (int click = 0; click < 3; ++click) {
    EXPECT_TRUE(desktop->mouse_event(mouse_flag::kLeftDown, 0, 0, 0, 0));
    EXPECT_TRUE(desktop->mouse_event(mouse_flag::kLeftUp, 0, 0, 0, 0));
  }
  EXPECT_TRUE(desktop->mouse_event(mouse_flag::kRightDown, 0, 0, 0, 0));
  EXPECT_EQ(log_->keys("virtual mouse"), (Keys{{BTN_LEFT, 1},
                                               {BTN_LEFT, 0},
                                               {BTN_LEFT, 1},
                                               {BTN_LEFT, 0},
                                               {BTN_LEFT, 1},
                                               {BTN_LEFT, 0},
                                               {BTN_RIGHT, 1}}));
  const auto gaps = releaseToPress(*log_, "virtual mouse", BTN_LEFT);
  ASSERT_EQ(gaps.size(), 2u);
  for (const auto gap : gaps) EXPECT_GE(gap, ButtonPace::kReleaseToPress);

  // A re-click through the copy of a grabbed mouse: release, then press.
  desktop->setClickWhileHeldButtons({1});
  desktop->processEvents();
  testbed_.add("copy-of-mouse", "mouse-at-rest");
  testbed_.send("mouse", keyFrame(BTN_LEFT, 1));
  EXPECT_EQ(firstNotUp(*desktop, vk::kLButton), key_state::kFreshPress);
  for (int reClick = 0; reClick < 2; ++reClick) {
    EXPECT_TRUE(desktop->mouse_event(mouse_flag::kLeftUp, 0, 0, 0, 0));
    EXPECT_TRUE(desktop->mouse_event(mouse_flag::kLeftDown, 0, 0, 0, 0));
  }
  const auto copyGaps = releaseToPress(*log_, kCopyOfMouse, BTN_LEFT);
  ASSERT_EQ(copyGaps.size(), 2u);
  for (const auto gap : copyGaps) EXPECT_GE(gap, ButtonPace::kReleaseToPress);
}

TEST_F(EvdevDesktopInputTest, AMouseIsGrabbedAsSoonAsItsCopyIsTakenInWithoutWaitingForInput) {
  // Hold mode starts (a resume) while the desktop has not taken the copy in;
  // the user then presses without moving the mouse first.
  testbed_.add("mouse", "mouse-at-rest");
  log_->takenIn = false;
  const auto desktop = start();
  desktop->setClickWhileHeldButtons({1});
  desktop->processEvents();
  log_->takenIn = true;
  // The desktop asks to be called once the copy may be used, with no input.
  pollfd ready{desktop->eventDescriptor(), POLLIN, 0};
  EXPECT_EQ(poll(&ready, 1, 5000), 1);
  desktop->processEvents();

  testbed_.send("mouse", keyFrame(BTN_LEFT, 1));
  EXPECT_EQ(firstNotUp(*desktop, vk::kLButton), key_state::kFreshPress);
  EXPECT_TRUE(desktop->mouse_event(mouse_flag::kLeftUp, 0, 0, 0, 0));
  EXPECT_TRUE(desktop->mouse_event(mouse_flag::kLeftDown, 0, 0, 0, 0));
  EXPECT_EQ(log_->keys(kCopyOfMouse), (Keys{{BTN_LEFT, 1}, {BTN_LEFT, 0}, {BTN_LEFT, 1}}))
      << "the user's press and our re-click, all through the copy";
  EXPECT_EQ(log_->keys("virtual mouse"), Keys{});
}

TEST_F(EvdevDesktopInputTest, ADevicePluggedInThatStaysClosedToUsIsReportedOnce) {
  // Run as root here: the kernel's refusal is played by the opener.
  const std::string refusedNode = UmockdevTestbed::nodeOf("mouse");
  const NodeOpener opener = [refusedNode](const std::string& node) {
    if (node == refusedNode) {
      errno = EACCES;
      return -1;
    }
    return ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  };
  testbed_.add("keyboard", "keyboard");
  std::ostringstream report;
  EvdevDesktopInput desktop(std::make_unique<testing::RecordingDeviceMaker>(log_),
                            EvdevDesktopInput::kInputFolder, report, opener);
  EXPECT_EQ(desktop.accessReport().devicesDenied, 0);

  testbed_.add("mouse", "mouse-at-rest");
  EXPECT_TRUE(readUntil(
      desktop, [&] { return !report.str().empty(); }, std::chrono::seconds(30)));
  readFor(desktop, std::chrono::milliseconds(300));
  EXPECT_EQ(report.str(), "pressomat: cannot read " + refusedNode +
                              ", plugged in just now: permission denied; reading input devices "
                              "needs the input group: sudo usermod -aG input \"$USER\" (then log "
                              "out and in again)\n");
  EXPECT_EQ(desktop.GetAsyncKeyState(vk::kShift), key_state::kDown) << "the keyboard is read on";
}

TEST_F(EvdevDesktopInputTest, AMissingInputFolderIsReported) {
  EvdevDesktopInput desktop(std::make_unique<testing::RecordingDeviceMaker>(log_),
                            "/dev/no-input-here");
  EXPECT_TRUE(desktop.accessReport().inputFolderMissing);
  EXPECT_NE(accessMessage(desktop.accessReport()).find("there is no /dev/input"),
            std::string::npos);
}

TEST_F(EvdevDesktopInputTest, WithoutUinputKeysAreStillReadAndClicksFail) {
  log_->mouseError = EACCES;
  testbed_.add("keyboard", "keyboard");
  const auto desktop = start();
  EXPECT_EQ(desktop->accessReport().uinputError, EACCES);
  EXPECT_EQ(desktop->GetAsyncKeyState(vk::kShift), key_state::kDown);
  EXPECT_FALSE(desktop->mouse_event(mouse_flag::kLeftDown, 0, 0, 0, 0));
  EXPECT_EQ(desktop->GetCursorPos(), (ScreenPoint{0, 0}));
}

}  // namespace
}  // namespace pressomat::evdev
