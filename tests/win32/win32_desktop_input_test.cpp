// The Windows desktop's re-click against the system's own input stream: a
// re-press of a button the user does not hold is held back by the hook
// before it takes effect, and goes as it is only where no hook follows the
// user's hand.
#include "desktop/win32/win32_desktop_input.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

namespace pressomat::win32 {
namespace {

using namespace std::chrono_literals;

bool systemHolds(int virtualKey) { return ::GetAsyncKeyState(virtualKey) < 0; }

// Sends what a re-click sends when the tick found the left button held:
// its release, then its press. Then a press of the middle button of our
// own, which the system takes in after them: once it has taken effect, so
// have they. Returns whether the left button is then down.
bool leftDownAfterAReClick(Win32DesktopInput& desktop) {
  desktop.mouse_event(mouse_flag::kLeftUp, 0, 0, 0, 0);
  desktop.mouse_event(mouse_flag::kLeftDown, 0, 0, 0, 0);
  desktop.mouse_event(mouse_flag::kMiddleDown, 0, 0, 0, 0);
  const auto limit = std::chrono::steady_clock::now() + 10s;
  while (!systemHolds(VK_MBUTTON) && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(systemHolds(VK_MBUTTON)) << "the system never took our events in";
  const bool leftDown = systemHolds(VK_LBUTTON);
  desktop.mouse_event(mouse_flag::kMiddleUp, 0, 0, 0, 0);
  desktop.mouse_event(mouse_flag::kLeftUp, 0, 0, 0, 0);
  return leftDown;
}

TEST(Win32DesktopInput, HoldsBackTheRePressOfAButtonTheUserDoesNotHold) {
  Win32DesktopInput unwatched;
  EXPECT_TRUE(leftDownAfterAReClick(unwatched)) << "without the hook the re-press goes as it is";

  Win32DesktopInput watched;
  watched.watchUserButtons(true);
  EXPECT_FALSE(leftDownAfterAReClick(watched)) << "the hook let a re-press through";
  watched.watchUserButtons(false);
}

}  // namespace
}  // namespace pressomat::win32
