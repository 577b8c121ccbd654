// Scroll Lock, Ctrl and Shift from the server's key events: either key of a
// pair, the pressed-since-the-query bit per key, and the server's word.
#include "desktop/x11/hot_keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace pressomat::x11 {
namespace {

// A small keyboard: keycodes 8 to 14.
constexpr int kMinKeycode = 8;
constexpr int kA = 8, kScroll = 9, kLeftCtrl = 10, kRightCtrl = 11, kLeftShift = 12,
              kRightShift = 13, kCapsLock = 14;

HotKeys keyboard() {
  HotKeys keys;
  keys.setKeyboardMapping(kMinKeycode, {XK_a, XK_Scroll_Lock, XK_Control_L, XK_Control_R,
                                        XK_Shift_L, XK_Shift_R, XK_Caps_Lock});
  return keys;
}

TEST(HotKeys, EachKeyReadsFreshOnceThenHeldThenUp) {
  const struct Case {
    const char* name;
    int keycode;
    HotKey key;
  } cases[] = {
      {"Scroll Lock", kScroll, HotKey::scrollLock}, {"left Ctrl", kLeftCtrl, HotKey::control},
      {"right Ctrl", kRightCtrl, HotKey::control},  {"left Shift", kLeftShift, HotKey::shift},
      {"right Shift", kRightShift, HotKey::shift},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HotKeys keys = keyboard();
    keys.keyEvent(c.keycode, true);
    EXPECT_EQ(keys.take(c.key), key_state::kFreshPress);
    EXPECT_EQ(keys.take(c.key), key_state::kDown);
    keys.keyEvent(c.keycode, false);
    EXPECT_EQ(keys.take(c.key), key_state::kUp);
  }
}

TEST(HotKeys, OtherKeysAreNoneOfThem) {
  HotKeys keys = keyboard();
  for (const int code : {kA, kCapsLock, 200, -1, 300}) keys.keyEvent(code, true);
  for (const HotKey key : {HotKey::scrollLock, HotKey::control, HotKey::shift}) {
    EXPECT_EQ(keys.take(key), key_state::kUp);
  }
}

TEST(HotKeys, APairIsDownWhileEitherOfItsKeysIs) {
  HotKeys keys = keyboard();
  keys.keyEvent(kLeftCtrl, true);
  keys.keyEvent(kRightCtrl, true);
  keys.keyEvent(kLeftCtrl, false);
  EXPECT_EQ(keys.take(HotKey::control), key_state::kFreshPress) << "the right key still holds it";
  keys.keyEvent(kRightCtrl, false);
  EXPECT_EQ(keys.take(HotKey::control), key_state::kUp);
}

TEST(HotKeys, ThePressedBitIsPerKeyAndClearedOnlyByItsOwnQuery) {
  HotKeys keys = keyboard();
  keys.keyEvent(kScroll, true);
  keys.keyEvent(kScroll, false);
  keys.keyEvent(kLeftShift, true);
  EXPECT_EQ(keys.take(HotKey::shift), key_state::kFreshPress);
  EXPECT_EQ(keys.take(HotKey::control), key_state::kUp);
  EXPECT_EQ(keys.take(HotKey::scrollLock), key_state::kTapped)
      << "untouched by the others' queries";
  EXPECT_EQ(keys.take(HotKey::scrollLock), key_state::kUp);
}

TEST(HotKeys, TheServersWordSetsWhatIsDownButPressesNothing) {
  HotKeys keys = keyboard();
  HotKeys::Keycodes down;
  down[kRightShift] = true;
  keys.setKeysDown(down);
  EXPECT_EQ(keys.take(HotKey::shift), key_state::kDown) << "held before we looked: not fresh";

  keys.keyEvent(kScroll, true);
  keys.setKeysDown(HotKeys::Keycodes{});
  EXPECT_EQ(keys.take(HotKey::scrollLock), key_state::kTapped)
      << "a press told by an event stays told though the key is up now";
  EXPECT_EQ(keys.take(HotKey::shift), key_state::kUp);
}

TEST(HotKeys, ANewKeyboardMappingKeepsWhatIsHeld) {
  HotKeys keys = keyboard();
  keys.keyEvent(kCapsLock, true);
  EXPECT_EQ(keys.take(HotKey::control), key_state::kUp);
  // Caps Lock made a second Ctrl, as desktop settings offer.
  keys.setKeyboardMapping(kMinKeycode, {XK_a, XK_Scroll_Lock, XK_Control_L, XK_Control_R,
                                        XK_Shift_L, XK_Shift_R, XK_Control_L});
  EXPECT_EQ(keys.take(HotKey::control), key_state::kDown);
  keys.keyEvent(kCapsLock, false);
  EXPECT_EQ(keys.take(HotKey::control), key_state::kUp);
}

}  // namespace
}  // namespace pressomat::x11
