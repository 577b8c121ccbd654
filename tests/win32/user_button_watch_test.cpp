// The button watch against the system under Wine: it begins from the
// buttons the system holds, and a hook the system refuses leaves it
// inactive, ready to try again.
#include "desktop/win32/user_button_watch.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "desktop/desktop_input.h"

namespace pressomat::win32 {
namespace {

using namespace std::chrono_literals;

bool systemHolds(int virtualKey) { return ::GetAsyncKeyState(virtualKey) < 0; }

// Sends a button event as a program does and waits until the system has
// taken it in.
bool sendAndWait(DWORD flag, int virtualKey, bool down) {
  mouse_event(flag, 0, 0, 0, 0);
  const auto limit = std::chrono::steady_clock::now() + 10s;
  while (systemHolds(virtualKey) != down && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(5ms);
  return systemHolds(virtualKey) == down;
}

void* refuse(unsigned long& error) {
  error = ERROR_ACCESS_DENIED;
  return nullptr;
}

TEST(UserButtonWatch, ABeginningWatchTakesTheButtonsTheSystemHolds) {
  ASSERT_TRUE(sendAndWait(MOUSEEVENTF_LEFTDOWN, VK_LBUTTON, true));
  UserButtonWatch watch;
  ASSERT_FALSE(watch.start().has_value()) << "the hook was refused";
  EXPECT_TRUE(watch.held(VK_LBUTTON)) << "a button held before the start reads up";
  EXPECT_TRUE(key_state::isHeld(watch.query(VK_LBUTTON)));
  EXPECT_FALSE(watch.held(VK_RBUTTON));
  EXPECT_FALSE(watch.held(VK_MBUTTON));

  // A release that no re-click sent ends the hold read at the start, as it
  // ends a click of ours that was on its way then.
  ASSERT_TRUE(sendAndWait(MOUSEEVENTF_LEFTUP, VK_LBUTTON, false));
  EXPECT_FALSE(watch.held(VK_LBUTTON));
  watch.stop();
}

TEST(UserButtonWatch, ARefusedHookLeavesItInactiveAndReadyToTryAgain) {
  UserButtonWatch watch(refuse);
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    // Before the fix, the second start ended the test program here.
    EXPECT_EQ(watch.start(), std::optional<unsigned long>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(watch.active());
  }
  watch.stop();
  EXPECT_FALSE(watch.active());
}

}  // namespace
}  // namespace pressomat::win32
