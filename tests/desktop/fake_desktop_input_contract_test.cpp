// The scripted desktop keeps the promises of every desktop, so that what
// the tests of the core drive it through is what a real desktop does.
#include <gtest/gtest.h>

#include "desktop/fake_desktop_input.h"
#include "tests/desktop/desktop_input_contract.h"

namespace pressomat::contract {

// The hand is the script; the pointer shows what was last sent of each
// button.
class FakeHand {
 public:
  static constexpr bool kPointerHasAPosition = true;

  DesktopInput& desktop() { return desktop_; }
  void press(HandKey key) { desktop_.press(virtualKey(key), side(key)); }
  void release(HandKey key) { desktop_.release(virtualKey(key), side(key)); }
  void settle() {}
  bool pointerShowsDown(int logicalButton) {
    const auto& b = kButtons[logicalButton - 1];
    bool down = false;
    for (const std::int32_t flag : desktop_.mouseFlags()) {
      if (flag == b.down) down = true;
      if (flag == b.up) down = false;
    }
    return down;
  }
  void movePointer(ScreenPoint to) { desktop_.moveCursor(to); }

 private:
  static std::int32_t virtualKey(HandKey key) {
    for (const auto& k : kHandKeys) {
      if (k.key == key) return k.virtualKey;
    }
    return 0;
  }
  static FakeDesktopInput::Side side(HandKey key) {
    const bool right = key == HandKey::rightControl || key == HandKey::rightShift;
    return right ? FakeDesktopInput::Side::right : FakeDesktopInput::Side::left;
  }

  FakeDesktopInput desktop_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, DesktopInputContract, FakeHand);

}  // namespace pressomat::contract
