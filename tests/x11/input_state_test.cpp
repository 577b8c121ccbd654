// What the X11 desktop answers from the events it kept, when it asks the
// server, and that a failed asking leaves what events told as it was.
#include "desktop/x11/input_state.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace pressomat::x11 {
namespace {

using Device = ServerInputState::PointerDevice;
constexpr int kCorePointer = 2, kXTest = 4, kMouse = 6;
constexpr int kScroll = 8, kCtrl = 9;
constexpr InputState::Millis kNow = 5000;

std::bitset<256> buttons(std::initializer_list<int> physical) {
  std::bitset<256> set;
  for (const int b : physical) set[static_cast<std::size_t>(b)] = true;
  return set;
}

// The server's word: the core pointer, our XTest device and the user's
// mouse (attached or floating), holding the physical buttons given.
ServerInputState server(std::initializer_list<int> core, std::initializer_list<int> mouse,
                        Device::Role mouseRole = Device::attached) {
  ServerInputState state;
  state.pointers = {{kCorePointer, Device::corePointer, buttons(core)},
                    {kXTest, Device::attached, {}},
                    {kMouse, mouseRole, buttons(mouse)}};
  return state;
}

// Scroll Lock and Ctrl on keycodes 8 and 9, the usual pointer mapping, and
// the server asked once with nothing held.
InputState started() {
  InputState state;
  state.setKeyboardMapping(kScroll, {XK_Scroll_Lock, XK_Control_L});
  state.setPointerMapping(PointerMapping({1, 2, 3, 4, 5}));
  state.serverAnswered(server({}, {}), kNow);
  return state;
}

TEST(InputState, TheServerIsAskedOnlyWhereEventsCannotTell) {
  InputState state;
  EXPECT_TRUE(state.needsServerState()) << "at the start";
  state.serverAnswered(server({}, {}), kNow);
  EXPECT_FALSE(state.needsServerState());
  state.rawKey(kScroll, true);
  state.rawButton(kMouse, 1, true, kNow);
  state.query(vk::kScroll);
  EXPECT_FALSE(state.needsServerState()) << "events and queries tell all";
  state.eventsCannotTell();
  EXPECT_TRUE(state.needsServerState());
}

TEST(InputState, AFailedAskingKeepsWhatEventsToldAndAsksAgain) {
  InputState state = started();
  state.rawKey(kCtrl, true);
  state.rawKey(kScroll, true);
  state.rawKey(kScroll, false);
  state.rawButton(kMouse, 1, true, kNow);
  state.eventsCannotTell();

  state.serverAnswered(std::nullopt, kNow);
  EXPECT_TRUE(state.needsServerState()) << "asked again next time";
  EXPECT_EQ(state.query(vk::kControl), key_state::kFreshPress) << "Ctrl still held";
  EXPECT_EQ(state.query(vk::kScroll), key_state::kTapped) << "Scroll Lock's press still told";
  EXPECT_EQ(state.query(vk::kLButton), key_state::kFreshPress) << "the button still held";
  state.serverAnswered(std::nullopt, kNow);
  EXPECT_EQ(state.query(vk::kControl), key_state::kDown);
  EXPECT_EQ(state.query(vk::kLButton), key_state::kDown);
}

TEST(InputState, WhatIsDownAtTheStartIsHeldButNotFresh) {
  InputState state;
  state.setKeyboardMapping(kScroll, {XK_Scroll_Lock, XK_Control_L});
  state.setPointerMapping(PointerMapping({1, 2, 3}));
  ServerInputState atStart = server({1}, {1});
  atStart.keysDown[kCtrl] = true;
  state.serverAnswered(atStart, kNow);
  EXPECT_EQ(state.query(vk::kControl), key_state::kDown);
  EXPECT_EQ(state.query(vk::kLButton), key_state::kDown);
  EXPECT_EQ(state.query(vk::kRButton), key_state::kUp);
}

TEST(InputState, OurPressLeftDownAfterTheUserLetGoIsToBeReleased) {
  // The user holds the left button on the mouse; we re-click it. Server
  // order: our release (swallowed, the mouse holds it), the user's release,
  // our press: the core pointer is down by our press alone.
  InputState state = started();
  state.rawButton(kMouse, 1, true, kNow);
  state.sent(1, false, kNow);
  state.sent(1, true, kNow);
  state.rawButton(kXTest, 1, false, kNow);
  EXPECT_TRUE(state.buttonsLeftDownByUs(kNow).empty()) << "the user still holds it";
  state.rawButton(kMouse, 1, false, kNow);
  state.rawButton(kXTest, 1, true, kNow);
  EXPECT_EQ(state.query(vk::kLButton), key_state::kTapped) << "pressed, let go: not held";
  EXPECT_EQ(state.query(vk::kLButton), key_state::kUp);
  EXPECT_EQ(state.buttonsLeftDownByUs(kNow), std::vector<int>{1});

  state.sent(1, false, kNow);
  EXPECT_TRUE(state.buttonsLeftDownByUs(kNow).empty()) << "our release is on its way";
  state.rawButton(kXTest, 1, false, kNow);
  EXPECT_TRUE(state.buttonsLeftDownByUs(kNow).empty()) << "and it came: the button is up";
}

TEST(InputState, OurOwnClickIsNeitherTheUsersNorLeftDown) {
  InputState state = started();
  state.sent(3, true, kNow);
  state.sent(3, false, kNow);
  state.rawButton(kXTest, 3, true, kNow);
  EXPECT_TRUE(state.buttonsLeftDownByUs(kNow).empty()) << "our release is still to come";
  state.rawButton(kXTest, 3, false, kNow);
  EXPECT_EQ(state.query(vk::kRButton), key_state::kUp);
  EXPECT_TRUE(state.buttonsLeftDownByUs(kNow).empty());
}

TEST(InputState, AFloatingMouseNoLongerHoldsTheCorePointersButtons) {
  // Asked while the grabbed mouse floats holding the left button: our
  // release of what the core pointer still shows lets it up.
  InputState state = started();
  state.rawButton(kMouse, 1, true, kNow);
  state.serverAnswered(server({1}, {1}, Device::floating), kNow);
  state.sent(1, true, kNow);
  state.rawButton(kXTest, 1, true, kNow);
  state.rawButton(kMouse, 1, false, kNow);  // relayed by us, from the grab
  EXPECT_EQ(state.buttonsLeftDownByUs(kNow), std::vector<int>{1})
      << "only our press holds the core pointer's button now";
}

TEST(InputState, ButtonsAreAnsweredThroughThePointerMapping) {
  InputState state = started();
  state.setPointerMapping(PointerMapping({3, 2, 1, 4, 5}));  // left-handed
  EXPECT_EQ(state.rawButton(kMouse, 1, true, kNow), 3);
  EXPECT_EQ(state.query(vk::kRButton), key_state::kFreshPress);
  EXPECT_EQ(state.query(vk::kLButton), key_state::kUp);
  EXPECT_EQ(state.rawButton(kMouse, 4, true, kNow), 0) << "the wheel is no button of ours";
  EXPECT_EQ(state.rawButton(kMouse, 9, true, kNow), 0) << "outside the mapping";
}

TEST(InputState, OnlyTheSixKeysAreAnswered) {
  InputState state = started();
  for (const std::int32_t key :
       {vk::kScroll, vk::kControl, vk::kShift, vk::kLButton, vk::kMButton, vk::kRButton}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(state.query(key), key_state::kUp);
  }
  for (const std::int32_t key : {0, 0x41, 0xA2, 0x90, -1, 0x10000}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(state.query(key), std::nullopt);
  }
}

}  // namespace
}  // namespace pressomat::x11
