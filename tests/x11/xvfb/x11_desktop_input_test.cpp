// The X11 desktop on a private Xvfb: what only X11 makes hard: a tick that
// asks the server nothing, keys read while the pointer is on another
// screen, and a button the user let go of that the desktop does not leave
// pressed. The promises it shares are in x11_desktop_contract_test.cpp.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <utility>

#include "tests/x11/xvfb/x11_hand.h"

namespace pressomat::contract {
namespace {

using namespace std::chrono_literals;

// Queries `key` in ticks of their own, until it reads `expected` or a
// second has passed; the last reading.
KeyState queryUntil(x11::X11DesktopInput& desktop, std::int32_t key, KeyState expected) {
  const auto deadline = std::chrono::steady_clock::now() + 1s;
  KeyState state = desktop.GetAsyncKeyState(key).value_or(0x7fff);
  while (state != expected && std::chrono::steady_clock::now() < deadline) {
    desktop.sendQueued();
    std::this_thread::sleep_for(2ms);
    state = desktop.GetAsyncKeyState(key).value_or(0x7fff);
  }
  desktop.sendQueued();
  return state;
}

TEST(X11DesktopInput, TicksAskTheServerNothingWhileEventsTellAll) {
  X11Hand hand;
  x11::X11DesktopInput& desktop = hand.desktop();
  Display* connection = desktop.display();
  const unsigned long before = XNextRequest(connection);

  // Ticks of six queries 15 ms apart, the hand pressing keys between them:
  // each reading comes from the events, none from a request.
  auto tick = [&] {
    std::this_thread::sleep_for(15ms);
    for (const std::int32_t key : vk::kAll) desktop.GetAsyncKeyState(key);
    desktop.sendQueued();
  };
  for (int i = 0; i < 10; ++i) tick();
  hand.press(HandKey::leftControl);
  EXPECT_EQ(queryUntil(desktop, vk::kControl, key_state::kFreshPress), key_state::kFreshPress);
  for (int i = 0; i < 5; ++i) tick();
  EXPECT_EQ(desktop.GetAsyncKeyState(vk::kControl), key_state::kDown);
  hand.press(HandKey::scrollLock);
  hand.release(HandKey::scrollLock);
  EXPECT_EQ(queryUntil(desktop, vk::kScroll, key_state::kTapped), key_state::kTapped);
  hand.release(HandKey::leftControl);
  EXPECT_EQ(queryUntil(desktop, vk::kControl, key_state::kUp), key_state::kUp);
  for (int i = 0; i < 5; ++i) tick();

  EXPECT_EQ(XNextRequest(connection) - before, 0u) << "requests sent by the queries";
}

TEST(X11DesktopInput, KeysAndButtonsReadWhileThePointerIsOnAnotherScreen) {
  X11Hand hand(2);
  hand.movePointer({100, 120}, 1);
  x11::X11DesktopInput& desktop = hand.desktop();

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
  // The user holds the left button on a mouse, which keeps it down against
  // our release. Let go between our release and our press, our press holds
  // the button alone and the next query must release it. Let go after our
  // re-click, the server lets go of our press with it.
  const struct Case {
    const char* name;
    bool letGoBeforeOurPress;
  } cases[] = {{"let go between our release and press", true},
               {"let go after our re-click", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    X11Hand hand;
    x11::X11DesktopInput& desktop = hand.desktop();
    hand.press(HandKey::leftButton);
    hand.settle();
    ASSERT_EQ(desktop.GetAsyncKeyState(vk::kLButton), key_state::kFreshPress);
    desktop.mouse_event(mouse_flag::kLeftUp, 0, 0, 0, 0);
    hand.settle();
    EXPECT_TRUE(hand.pointerShowsDown(1)) << "the mouse holds it against our release";
    if (c.letGoBeforeOurPress) hand.release(HandKey::leftButton);
    desktop.mouse_event(mouse_flag::kLeftDown, 0, 0, 0, 0);
    hand.settle();
    if (!c.letGoBeforeOurPress) hand.release(HandKey::leftButton);
    hand.settle();
    EXPECT_EQ(hand.pointerShowsDown(1), c.letGoBeforeOurPress) << "held by our press alone";

    EXPECT_EQ(desktop.GetAsyncKeyState(vk::kLButton), key_state::kUp);
    hand.settle();
    EXPECT_FALSE(hand.pointerShowsDown(1)) << "left pressed after the user let go";
    EXPECT_EQ(desktop.GetAsyncKeyState(vk::kLButton), key_state::kUp);
  }
}

TEST(X11DesktopInput, APressOfOursTheUserNoLongerBacksIsLetGoWithoutATick) {
  // While Timer1 rests no key query comes: taking the events must do it.
  X11Hand hand;
  x11::X11DesktopInput& desktop = hand.desktop();
  hand.press(HandKey::leftButton);
  hand.settle();
  ASSERT_EQ(desktop.GetAsyncKeyState(vk::kLButton), key_state::kFreshPress);
  desktop.mouse_event(mouse_flag::kLeftUp, 0, 0, 0, 0);
  hand.release(HandKey::leftButton);
  desktop.mouse_event(mouse_flag::kLeftDown, 0, 0, 0, 0);
  hand.settle();
  ASSERT_TRUE(hand.pointerShowsDown(1)) << "held by our press alone";

  desktop.processEvents();
  hand.settle();
  EXPECT_FALSE(hand.pointerShowsDown(1)) << "left pressed after the user let go";
}

TEST(X11DesktopInput, ATicksClicksWaitForSendQueuedThenLeaveTogether) {
  // One write and one wake of the server a tick, not one for each event.
  X11Hand hand;
  x11::X11DesktopInput& desktop = hand.desktop();
  desktop.GetAsyncKeyState(vk::kScroll);
  ASSERT_TRUE(desktop.mouse_event(mouse_flag::kLeftDown, 0, 0, 0, 0));
  ASSERT_TRUE(desktop.mouse_event(mouse_flag::kMiddleDown, 0, 0, 0, 0));
  EXPECT_FALSE(hand.pointerShowsDown(1)) << "sent before the tick ended";
  EXPECT_FALSE(hand.pointerShowsDown(2)) << "sent before the tick ended";

  desktop.sendQueued();
  hand.settle();
  EXPECT_TRUE(hand.pointerShowsDown(1));
  EXPECT_TRUE(hand.pointerShowsDown(2));
  desktop.mouse_event(mouse_flag::kLeftUp, 0, 0, 0, 0);
  desktop.mouse_event(mouse_flag::kMiddleUp, 0, 0, 0, 0);
  desktop.sendQueued();
  hand.settle();
  EXPECT_FALSE(hand.pointerShowsDown(1));
  EXPECT_FALSE(hand.pointerShowsDown(2));
}

TEST(X11DesktopInput, APauseSendsWhatCameBeforeIt) {
  // A doubled re-click pauses between its two pairs: the first pair must
  // reach the window before the pause, not after it.
  X11Hand hand;
  x11::X11DesktopInput& desktop = hand.desktop();
  desktop.mouse_event(mouse_flag::kRightDown, 0, 0, 0, 0);
  desktop.Sleep(0);
  // Nothing of the desktop's runs while the hand waits: a press still held
  // back would never show.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!hand.pointerShowsDown(3) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(hand.pointerShowsDown(3));
  desktop.mouse_event(mouse_flag::kRightUp, 0, 0, 0, 0);
  desktop.sendQueued();
  hand.settle();
}

TEST(X11DesktopInput, ATicksFirstQueryReadsWhatArrivedForAllOfItsQueries) {
  // Reading the connection again within the same tick, microseconds later,
  // would be a system call for nothing; a pause within the tick is another
  // matter.
  X11Hand hand;
  x11::X11DesktopInput& desktop = hand.desktop();
  EXPECT_EQ(desktop.GetAsyncKeyState(vk::kScroll), key_state::kUp);
  hand.press(HandKey::leftControl);
  std::this_thread::sleep_for(50ms);  // the press reaches our connection
  EXPECT_EQ(desktop.GetAsyncKeyState(vk::kControl), key_state::kUp) << "the same tick";
  EXPECT_EQ(queryUntil(desktop, vk::kControl, key_state::kFreshPress), key_state::kFreshPress)
      << "the next tick";

  desktop.GetAsyncKeyState(vk::kScroll);
  hand.release(HandKey::leftControl);
  std::this_thread::sleep_for(50ms);
  desktop.Sleep(0);  // a doubled re-click's pause
  EXPECT_EQ(desktop.GetAsyncKeyState(vk::kControl), key_state::kUp) << "let go during the pause";
}

TEST(X11DesktopInput, AClickingTickWaitsForNoAnswerFromTheServer) {
  // The hand holds the server so that it answers nobody else: a tick that
  // waited for an answer would hang until it lets go. The first read of the
  // pointer ever is the one that waits.
  X11Hand hand;
  x11::X11DesktopInput& desktop = hand.desktop();
  hand.movePointer({10, 20});
  ASSERT_EQ(desktop.GetCursorPos(), (ScreenPoint{10, 20}));
  hand.settle();

  hand.holdServer(true);
  auto tick = std::async(std::launch::async, [&desktop] {
    for (const std::int32_t key : vk::kAll) desktop.GetAsyncKeyState(key);
    for (const auto& [down, up] : {std::pair{mouse_flag::kLeftDown, mouse_flag::kLeftUp},
                                   std::pair{mouse_flag::kMiddleDown, mouse_flag::kMiddleUp},
                                   std::pair{mouse_flag::kRightDown, mouse_flag::kRightUp}}) {
      const auto at = desktop.GetCursorPos().value_or(ScreenPoint{-1, -1});
      desktop.mouse_event(down, at.x, at.y, 0, 0);
      desktop.mouse_event(up, at.x, at.y, 0, 0);
    }
    desktop.sendQueued();
  });
  const auto status = tick.wait_for(2s);
  hand.holdServer(false);
  tick.wait();
  EXPECT_EQ(status, std::future_status::ready) << "the tick waited for the server";

  hand.settle();
  for (int button = 1; button <= 3; ++button) EXPECT_FALSE(hand.pointerShowsDown(button));
  hand.movePointer({30, 40});
  desktop.GetCursorPos();
  hand.settle();
  EXPECT_EQ(desktop.GetCursorPos(), (ScreenPoint{30, 40})) << "answered one read late";
}

}  // namespace
}  // namespace pressomat::contract
