// The core pointer's buttons as the X server keeps them, from the raw
// events of its devices: down while any device attached to it holds them.
#include "desktop/x11/core_pointer_buttons.h"

#include <gtest/gtest.h>

#include <functional>

namespace pressomat::x11 {
namespace {

constexpr int kMouse = 6, kXTest = 4, kTablet = 9;
constexpr int kLeft = 1, kMiddle = 2;

CorePointerButtons::Held held(std::initializer_list<int> buttons) {
  CorePointerButtons::Held set;
  for (const int b : buttons) set[static_cast<std::size_t>(b)] = true;
  return set;
}

TEST(CorePointerButtons, AButtonIsUpOnlyWhenNoDeviceHoldsIt) {
  const struct Case {
    const char* name;
    std::function<void(CorePointerButtons&)> events;
    bool leftDown;
  } cases[] = {
      {"pressed", [](auto& p) { p.press(kMouse, kLeft); }, true},
      {"pressed and released",
       [](auto& p) {
         p.press(kMouse, kLeft);
         p.release(kMouse, kLeft);
       },
       false},
      {"our release while the mouse holds it",
       [](auto& p) {
         p.press(kMouse, kLeft);
         p.release(kXTest, kLeft);
       },
       true},
      {"our release of our own press while the mouse holds it",
       [](auto& p) {
         p.press(kMouse, kLeft);
         p.press(kXTest, kLeft);
         p.release(kXTest, kLeft);
       },
       true},
      {"the tablet lets go while the mouse holds it",
       [](auto& p) {
         p.press(kMouse, kLeft);
         p.press(kTablet, kLeft);
         p.release(kTablet, kLeft);
       },
       true},
      {"both let go",
       [](auto& p) {
         p.press(kMouse, kLeft);
         p.press(kTablet, kLeft);
         p.release(kTablet, kLeft);
         p.release(kMouse, kLeft);
       },
       false},
      {"another button", [](auto& p) { p.press(kMouse, kMiddle); }, false},
      {"the wheel and beyond",
       [](auto& p) {
         p.press(kMouse, 0);
         p.press(kMouse, 4);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CorePointerButtons pointer;
    c.events(pointer);
    EXPECT_EQ(pointer.down(kLeft), c.leftDown);
  }
}

TEST(CorePointerButtons, TheServersWordStandsUntilTheNextEvent) {
  // A grabbed mouse floats off the core pointer holding the left button:
  // the core pointer still shows it down, and no device attached holds it.
  CorePointerButtons pointer;
  pointer.reset(held({kLeft}), {{kXTest, held({})}});
  EXPECT_TRUE(pointer.down(kLeft));
  pointer.press(kXTest, kLeft);
  pointer.release(kXTest, kLeft);
  EXPECT_FALSE(pointer.down(kLeft)) << "a release with no attached device holding it";

  // Back on the core pointer, the mouse still holds it.
  pointer.reset(held({kLeft}), {{kXTest, held({})}, {kMouse, held({kLeft})}});
  pointer.release(kXTest, kLeft);
  EXPECT_TRUE(pointer.down(kLeft));
}

TEST(CorePointerButtons, AGoneDeviceHoldsNothing) {
  CorePointerButtons pointer;
  pointer.press(kMouse, kLeft);
  pointer.press(kXTest, kLeft);
  pointer.deviceGone(kMouse);
  pointer.release(kXTest, kLeft);
  EXPECT_FALSE(pointer.down(kLeft));
}

}  // namespace
}  // namespace pressomat::x11
