// The real Linux program on a display of two screens, its window on the
// first and the pointer moved to the second while clicks are latched: the
// clicks follow the pointer, and Scroll Lock, Ctrl and the buttons still
// reach the program.
#include <gtest/gtest.h>

#include <X11/X.h>

#include <thread>

#include "tests/e2e/linux/program_fixture.h"

namespace pressomat::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kStarted = "Pressomat! [Started]";
constexpr const char* kPaused = "Pressomat! [Paused]";

class OtherScreen : public LinuxProgramFixture {
 protected:
  OtherScreen() { screens_ = 2; }

  void SetUp() override {
    LinuxProgramFixture::SetUp();
    if (HasFatalFailure()) return;
    secondScreen_ = std::make_unique<XTestClient>(xvfb_->display() + ".1");
    secondScreen_->openRecorder(kRecorderX, kRecorderY, kRecorderSize, kRecorderSize);
  }
  void TearDown() override {
    secondScreen_.reset();
    LinuxProgramFixture::TearDown();
  }

  // The left presses that reach the second screen's recorder.
  std::vector<Time> presses(std::chrono::milliseconds duration) {
    secondScreen_->clearRecorded();
    secondScreen_->record(duration);
    return pressTimes(secondScreen_->recorded(), Button1);
  }

  std::unique_ptr<XTestClient> secondScreen_;
};

TEST_F(OtherScreen, ScrollLockPausesAndCtrlSuspendsWhileThePointerIsThere) {
  writeFile(settingsFile(), "[Settings]\nLeftButton=1\nDelay=100\nOption=2\n");
  const Window window = startAndWaitForWindow();
  ASSERT_EQ(client_->waitForWindowName(window, kStarted, 5s), kStarted);
  pointAtRecorder();
  clickButton(1);  // latches the left button on the first screen
  xdotool({"mousemove", "--screen", "1", std::to_string(kTargetX), std::to_string(kTargetY)});
  std::this_thread::sleep_for(150ms);
  EXPECT_GE(presses(700ms).size(), 3u) << "the latched clicks follow the pointer";

  xdotool({"keydown", "Control_L"});
  std::this_thread::sleep_for(100ms);
  const auto whileCtrl = presses(500ms);
  xdotool({"keyup", "Control_L"});
  EXPECT_TRUE(whileCtrl.empty()) << "Ctrl held suspends";
  EXPECT_GE(presses(700ms).size(), 3u) << "clicking resumes when Ctrl is let go";

  tapKey("Scroll_Lock");
  EXPECT_EQ(client_->waitForWindowName(window, kPaused, 3s), kPaused);
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(presses(500ms).empty()) << "paused";

  tapKey("Scroll_Lock");
  EXPECT_EQ(client_->waitForWindowName(window, kStarted, 3s), kStarted);
  EXPECT_GE(presses(700ms).size(), 3u) << "the latch survives the pause";

  clickButton(1);  // unlatches
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(presses(500ms).empty()) << "a click on this screen unlatches";
}

}  // namespace
}  // namespace pressomat::e2e
