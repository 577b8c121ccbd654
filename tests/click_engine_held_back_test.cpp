// The engine on a desktop that keeps an auto-click back while the user
// holds its button, as the X11 and Wayland desktops must: what reaches the
// desktop, tick by tick, and what the counters get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "click_engine/click_engine.h"
#include "desktop/fake_desktop_input.h"

namespace pressomat {
namespace {

TickChoices autoClicking(std::int32_t delay) {
  TickChoices choices;
  choices.started = true;
  choices.mode = modeAutoOnOff;
  choices.delay = delay;
  choices.chosen = {true, true, false};
  return choices;
}

// Runs ticks and keeps, per tick, how many left presses reached the desktop,
// and the counters' total.
class Ticks {
 public:
  Ticks() { desktop.holdBackClicksWhileHeld(); }

  void run(int count, const TickChoices& choices) {
    for (int i = 0; i < count; ++i) {
      desktop.clearRecords();
      // Scroll Lock's sample starts each tick, whatever the choices.
      engine.startToggles(desktop);
      const TickOutcome outcome = engine.run(choices, desktop);
      int presses = 0;
      for (const std::int32_t flag : desktop.mouseFlags()) {
        presses += flag == mouse_flag::kLeftDown ? 1 : 0;
        sentPresses += flag == mouse_flag::kLeftDown || flag == mouse_flag::kMiddleDown ? 1 : 0;
      }
      leftPresses.push_back(presses);
      for (const int n : outcome.clicks) counted += n;
    }
  }

  // The ticks, from `from` on, in which a left press reached the desktop.
  std::vector<int> ticksWithALeftPress(std::size_t from = 0) const {
    std::vector<int> ticks;
    for (std::size_t i = from; i < leftPresses.size(); ++i) {
      if (leftPresses[i] > 0) ticks.push_back(static_cast<int>(i));
    }
    return ticks;
  }

  FakeDesktopInput desktop;
  ClickEngine engine;
  std::vector<int> leftPresses;
  int sentPresses = 0;
  int counted = 0;
};

TEST(ClickEngineHeldBack, AHeldLatchingPressEndsInOneClickThenTheBeatGoesOnFromIt) {
  struct Case {
    std::int32_t delay;
    int ticksHeld;
    // The ticks with a left press from the release on.
    std::vector<int> expected;
  };
  // Delay 0 fires on every tick, 100 on every 7th: after the release the
  // next click keeps the period from the one that went out late.
  const Case cases[] = {
      {0, 66, {66, 67, 68, 69, 70}},
      {100, 66, {66, 73}},
      {100, 4, {4, 11}},
      {15, 3, {3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("delay " + std::to_string(c.delay) + ", held " + std::to_string(c.ticksHeld));
    Ticks t;
    t.desktop.press(vk::kLButton);
    t.run(c.ticksHeld, autoClicking(c.delay));
    EXPECT_EQ(t.ticksWithALeftPress(), std::vector<int>{}) << "nothing while the user holds it";
    EXPECT_EQ(t.counted, 0) << "what waits is not counted yet";
    t.desktop.release(vk::kLButton);
    t.run(75 - c.ticksHeld, autoClicking(c.delay));
    const std::vector<int> clicks = t.ticksWithALeftPress();
    ASSERT_GE(clicks.size(), c.expected.size());
    EXPECT_EQ(std::vector<int>(clicks.begin(), clicks.begin() + static_cast<long>(c.expected.size())),
              c.expected);
    for (const int presses : t.leftPresses) EXPECT_LE(presses, 1) << "never two in one tick";
    EXPECT_EQ(t.counted, t.sentPresses) << "the counters count what was sent";
  }
}

TEST(ClickEngineHeldBack, WhatNoLongerAutoClicksDropsItsWaitingClick) {
  struct Case {
    std::string name;
    TickChoices after;
  };
  TickChoices paused = autoClicking(0);
  paused.started = false;
  TickChoices holdMode = autoClicking(0);
  holdMode.mode = modeWhileDown;
  TickChoices leftUnchosen = autoClicking(0);
  leftUnchosen.chosen = {false, true, false};
  const Case cases[] = {
      {"a pause", paused}, {"a change of mode", holdMode}, {"the button unchosen", leftUnchosen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ticks t;
    t.desktop.press(vk::kLButton);
    t.run(3, autoClicking(0));
    t.run(1, c.after);
    EXPECT_EQ(t.desktop.droppedHeldBack(), std::vector<std::size_t>{0});
    t.desktop.release(vk::kLButton);
    t.run(3, c.after);
    EXPECT_EQ(t.ticksWithALeftPress(4), std::vector<int>{}) << "nothing after the release";
    EXPECT_EQ(t.counted, t.sentPresses) << "a dropped click is never counted";
  }
}

TEST(ClickEngineHeldBack, AnUnlatchingPressDropsTheWaitingClick) {
  Ticks t;
  // Latched by one press and left to wait behind a second hand on the
  // button: the middle button latches, the left waits for the user.
  t.desktop.press(vk::kMButton);
  t.run(1, autoClicking(0));
  t.desktop.release(vk::kMButton);
  t.desktop.press(vk::kLButton);
  t.run(2, autoClicking(0));
  t.desktop.release(vk::kLButton);
  t.desktop.press(vk::kLButton);
  t.run(1, autoClicking(0));
  // The second press unlatched the left button within the same hold that
  // kept its click back.
  EXPECT_EQ(t.desktop.droppedHeldBack(), std::vector<std::size_t>{0});
  t.desktop.release(vk::kLButton);
  t.run(3, autoClicking(0));
  EXPECT_EQ(t.ticksWithALeftPress(), std::vector<int>{});
  EXPECT_EQ(t.counted, t.sentPresses);
}

}  // namespace
}  // namespace pressomat
