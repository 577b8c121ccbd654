// The X11 desktop on a private Xvfb: the promises of every desktop, and
// what only X11 makes hard: a tick that asks the server nothing, keys read
// while the pointer is on another screen, and a button the user let go of
// that the desktop does not leave pressed.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/desktop/desktop_input_contract.h"
#include "tests/x11/xvfb/x11_hand.h"

namespace pressomat::contract {

INSTANTIATE_TYPED_TEST_SUITE_P(X11, DesktopInputContract, X11Hand);

namespace {

using namespace std::chrono_literals;

// Queries `key` as a tick does, until it reads `expected` or a second has
// passed; the last reading.
KeyState queryUntil(DesktopInput& desktop, std::int32_t key, KeyState expected) {
  const auto deadline = std::chrono::steady_clock::now() + 1s;
  KeyState state = desktop.GetAsyncKeyState(key).value_or(0x7fff);
  while (state != expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
    state = desktop.GetAsyncKeyState(key).value_or(0x7fff);
  }
  return state;
}

TEST(X11DesktopInput, TicksAskTheServerNothingWhileEventsTellAll) {
  X11Hand hand;
  X11DesktopInput& desktop = hand.desktop();
  Display* connection = desktop.display();
  const unsigned long before = XNextRequest(connection);

  // A hundred ticks of six queries, the hand pressing keys now and then:
  // each reading comes from the events, none from a request.
  for (int tick = 0; tick < 100; ++tick) {
    for (const std::int32_t key : vk::kAll) desktop.GetAsyncKeyState(key);
  }
  hand.press(HandKey::leftControl);
  EXPECT_EQ(queryUntil(desktop, vk::kControl, key_state::kFreshPress), key_state::kFreshPress);
  hand.press(HandKey::scrollLock);
  hand.release(HandKey::scrollLock);
  EXPECT_EQ(queryUntil(desktop, vk::kScroll, key_state::kTapped), key_state::kTapped);
  hand.release(HandKey::leftControl);
  EXPECT_EQ(queryUntil(desktop, vk::kControl, key_state::kUp), key_state::kUp);

  EXPECT_EQ(XNextRequest(connection) - before, 0u) << "requests sent by the queries";
}

TEST(X11DesktopInput, KeysAndButtonsReadWhileThePointerIsOnAnotherScreen) {
  X11Hand hand(2);
  hand.movePointer({100, 120}, 1);
  X11DesktopInput& desktop = hand.desktop();

  for (const auto& k : kHandKeys) {
    SCOPED_TRACE(k.name);
    hand.press(k.key);
    hand.settle();
    EXPECT_EQ(desktop.GetAsyncKeyState(k.virtualKey), key_state::kFreshPress);
    hand.release(k.key);
    hand.settle();
    EXPECT_EQ(desktop.GetAsyncKeyState(k.virtualKey), key_state::kUp);
  }
  EXPECT_EQ(desktop.GetCursorPos(), (ScreenPoint{100, 120}));
}

TEST(X11DesktopInput, AButtonTheUserLetGoOfIsNotLeftPressedByOurReClick) {
  // The user holds the left button on a mouse and lets go after our
  // release and before our press: the server swallowed our release, and our
  // press now holds the button alone.
  X11Hand hand;
  X11DesktopInput& desktop = hand.desktop();
  hand.press(HandKey::leftButton);
  hand.settle();
  ASSERT_EQ(desktop.GetAsyncKeyState(vk::kLButton), key_state::kFreshPress);
  desktop.mouse_event(mouse_flag::kLeftUp, 0, 0, 0, 0);
  hand.settle();
  EXPECT_TRUE(hand.pointerShowsDown(1)) << "the mouse holds it against our release";
  hand.release(HandKey::leftButton);
  desktop.mouse_event(mouse_flag::kLeftDown, 0, 0, 0, 0);
  hand.settle();
  ASSERT_TRUE(hand.pointerShowsDown(1)) << "by our press alone";

  EXPECT_EQ(desktop.GetAsyncKeyState(vk::kLButton), key_state::kUp);
  hand.settle();
  EXPECT_FALSE(hand.pointerShowsDown(1)) << "released by the query that saw the user let go";
}

}  // namespace
}  // namespace pressomat::contract
