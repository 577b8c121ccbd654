// A minute of clicking as fast as the program goes, all three buttons
// latched: its memory must level off after the first seconds.
#include <gtest/gtest.h>

#include <X11/X.h>

#include <iostream>
#include <string>
#include <thread>

#include "tests/e2e/linux/program_fixture.h"
#include "tests/support/process_memory.h"

namespace pressomat::e2e {
namespace {

using namespace std::chrono_literals;

using LongRun = LinuxProgramFixture;

using test_support::statusKb;

TEST_F(LongRun, AMinuteOfAllThreeButtonsAtDelay0KeepsPeakMemoryFlat) {
  startClicking(settingsText({"1", "1", "1", "0", "0", "2"}));  // Auto-Click On/Off, delay 0
  const pid_t pid = programs_.front()->pid();
  for (int button = 1; button <= 3; ++button) clickButton(button);  // latches all three

  constexpr int kSeconds = 60, kSettled = 10;
  long settledPeak = -1, lastPeak = -1, lastRss = -1;
  for (int second = 1; second <= kSeconds; ++second) {
    client_->clearRecorded();
    client_->record(1s);  // also keeps the recorder's queue drained
    if (second == 2 || second == kSeconds) {
      SCOPED_TRACE("second " + std::to_string(second));
      for (unsigned int button = Button1; button <= Button3; ++button) {
        // One click a tick is 66 a second; a loaded machine loses some.
        EXPECT_GT(pressTimes(client_->recorded(), button).size(), 20u)
            << "button " << button << " clicks on";
      }
    }
    ASSERT_TRUE(programs_.front()->running()) << "ended after " << second << " s";
    lastPeak = statusKb(pid, "VmHWM");
    lastRss = statusKb(pid, "VmRSS");
    if (second == kSettled) settledPeak = lastPeak;
  }
  std::cout << "peak RSS after " << kSettled << " s: " << settledPeak << " kB, after " << kSeconds
            << " s: " << lastPeak << " kB (RSS " << lastRss << " kB)\n";
  // A leak of 16 bytes a click adds 160 kB over the 10000 clicks of these
  // 50 s; the slack is for allocator noise.
  EXPECT_LE(lastPeak - settledPeak, 128) << "kB of peak RSS grown after the first seconds";
}

}  // namespace
}  // namespace pressomat::e2e
