// The power-throttling requests follow Start: both opt-outs while started,
// the system's own choice again while paused, and nothing at all where the
// system has no such call. Wine ignores the request, so only the request is
// checked here.
#include "windows_program/process/power_throttling.h"

#include <gtest/gtest.h>

#include <vector>

namespace pressomat::win32 {
namespace {

struct Request {
  HANDLE process;
  PROCESS_INFORMATION_CLASS kind;
  DWORD size;
  ULONG version, controlMask, stateMask;
};

// The seam takes a plain function, so what it was asked lives here.
std::vector<Request> requests;
BOOL answer = TRUE;

BOOL WINAPI recordRequest(HANDLE process, PROCESS_INFORMATION_CLASS kind, LPVOID information,
                          DWORD size) {
  const auto* state = static_cast<const PROCESS_POWER_THROTTLING_STATE*>(information);
  requests.push_back({process, kind, size, state->Version, state->ControlMask, state->StateMask});
  return answer;
}

constexpr ULONG kBothOptOuts =
    PROCESS_POWER_THROTTLING_EXECUTION_SPEED | PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;

class PowerThrottlingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    requests.clear();
    answer = TRUE;
    model_.chkButton(buttonLeft)->setValue(1);
    model_.optSetting(modeAutoOnOff)->select();
  }
  void setStarted(bool started) { model_.chkStart().setValue(started ? 1 : 0); }

  WindowModel model_;
};

void expectRequest(const Request& r, ULONG controlMask) {
  EXPECT_EQ(r.process, GetCurrentProcess());
  EXPECT_EQ(r.kind, ProcessPowerThrottling);
  EXPECT_EQ(r.size, sizeof(PROCESS_POWER_THROTTLING_STATE));
  EXPECT_EQ(r.version, static_cast<ULONG>(PROCESS_POWER_THROTTLING_CURRENT_VERSION));
  EXPECT_EQ(r.controlMask, controlMask);
  EXPECT_EQ(r.stateMask, 0u) << "controlled bits off: not throttled";
}

TEST_F(PowerThrottlingTest, StartedOptsOutOfBothAndPausedHandsBackToTheSystem) {
  PowerThrottlingWhileStarted follower(model_, recordRequest);
  EXPECT_TRUE(requests.empty()) << "paused at first: the system's choice already";

  setStarted(true);
  ASSERT_EQ(requests.size(), 1u);
  expectRequest(requests[0], kBothOptOuts);

  model_.hsDelay().setValue(500);
  model_.optSetting(modeWhileDown)->select();
  EXPECT_EQ(requests.size(), 1u) << "other changes ask nothing";

  setStarted(false);
  ASSERT_EQ(requests.size(), 2u);
  expectRequest(requests[1], 0);
}

TEST_F(PowerThrottlingTest, AlreadyStartedWhenMadeOptsOutAtOnce) {
  setStarted(true);
  PowerThrottlingWhileStarted follower(model_, recordRequest);
  ASSERT_EQ(requests.size(), 1u);
  expectRequest(requests[0], kBothOptOuts);
}

TEST_F(PowerThrottlingTest, ARefusedOptOutIsAskedAgainAtTheNextStart) {
  PowerThrottlingWhileStarted follower(model_, recordRequest);
  answer = FALSE;
  setStarted(true);
  setStarted(false);
  EXPECT_EQ(requests.size(), 1u) << "nothing to undo";
  answer = TRUE;
  setStarted(true);
  ASSERT_EQ(requests.size(), 2u);
  expectRequest(requests[1], kBothOptOuts);
}

TEST_F(PowerThrottlingTest, WithoutTheCallNothingIsAskedAndStartStillWorks) {
  PowerThrottlingWhileStarted follower(model_, nullptr);
  setStarted(true);
  EXPECT_EQ(model_.chkStart().value(), 1);
  setStarted(false);
  EXPECT_EQ(model_.chkStart().value(), 0);
  EXPECT_TRUE(requests.empty());
}

TEST(PowerThrottlingLookUp, FindsTheCallOnTheSystemsTheTestsRunOn) {
  // Wine and Windows 8 or later have it: a wrong name would quietly leave
  // the program throttled.
  EXPECT_NE(lookUpSetProcessInformation(), nullptr);
}

}  // namespace
}  // namespace pressomat::win32
