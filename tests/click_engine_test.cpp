// The engine's tick on its own, handed the choices a window would hand it:
// hot keys, arming and counting of the delay, latches, re-clicks, the
// events sent and the clicks counted.
#include "click_engine/click_engine.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "desktop/fake_desktop_input.h"
#include "desktop/mouse_buttons.h"

namespace pressomat {
namespace {

using Call = FakeDesktopInput::Call;
using Flags = std::vector<std::int32_t>;
using Clicks = std::array<int, kButtonCount>;
using namespace mouse_flag;

std::int32_t keyOf(Index button) {
  return mouseButton(static_cast<ButtonIndex>(button)).virtualKey;
}

// The engine on a scripted desktop, ticked as the window ticks it, with the
// clicks it counted added up as the counters would add them.
struct EngineRig {
  FakeDesktopInput desktop;
  ClickEngine engine;
  TickChoices choices;
  Clicks counted{};

  // Started in `mode` with `buttons` chosen, as a press of Start leaves the
  // engine: the delay counts from 0.
  void startIn(ClickMode mode, std::initializer_list<Index> buttons, std::int16_t delay) {
    choices.started = true;
    choices.mode = mode;
    choices.delay = delay;
    for (const Index b : buttons) choices.chosen[static_cast<std::size_t>(b)] = true;
    engine.restartDelay();
  }
  // Latches the buttons as the user does, pressing them together for one
  // tick and letting go.
  void latch(std::initializer_list<Index> buttons) {
    for (const Index b : buttons) desktop.press(keyOf(b));
    tick();
    for (const Index b : buttons) desktop.release(keyOf(b));
  }
  // Scroll Lock's half starts every tick; these ticks never press it.
  TickOutcome tick() {
    engine.startToggles(desktop);
    const TickOutcome outcome = engine.run(choices, desktop);
    for (std::size_t b = 0; b < counted.size(); ++b) counted[b] += outcome.clicks[b];
    return outcome;
  }
  void ticks(int count) {
    for (int i = 0; i < count; ++i) tick();
  }
  // Ticks until the first button event is sent; the number of that tick, or
  // 0 when none came within `limit` ticks.
  int ticksUntilClick(int limit) {
    const std::size_t before = desktop.recordsOf(Call::mouse_event).size();
    for (int n = 1; n <= limit; ++n) {
      tick();
      if (desktop.recordsOf(Call::mouse_event).size() != before) return n;
    }
    return 0;
  }
  const EngineState& state() const { return engine.state(); }
};

TEST(ClickEngineCadence, FiresOnTheCountingTickThatReachesTheDelay) {
  struct Case {
    std::int16_t delay;
    int firingTick;
  };
  const Case cases[] = {{0, 1}, {15, 1}, {16, 2}, {30, 2}, {1000, 67}, {32000, 2134}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    EngineRig rig;
    rig.startIn(modeAutoOnOff, {buttonLeft}, c.delay);
    rig.latch({buttonLeft});  // fires at once, and the delay counts from there
    EXPECT_EQ(rig.ticksUntilClick(3000), c.firingTick);
    EXPECT_EQ(rig.ticksUntilClick(3000), c.firingTick) << "the period repeats";
  }
}

// The timer's beat follows a late click, so the engine tells which ticks
// sent button events: firing alone is not clicking.
TEST(ClickEngineClicked, TellsWhetherTheLastTickSentButtonEvents) {
  struct Case {
    std::string state;
    std::function<void(EngineRig&)> setUp;  // ends just before the tick that tells
    bool clicked;
  };
  const Case cases[] = {
      {"latched, firing",
       [](EngineRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 0);
         r.latch({buttonLeft});
       },
       true},
      {"latched, counting after a click",
       [](EngineRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 100);
         r.latch({buttonLeft});
       },
       false},
      {"nothing latched, firing with nothing to send",
       [](EngineRig& r) { r.startIn(modeAutoOnOff, {buttonLeft}, 0); }, false},
      {"the press that unlatches fires",
       [](EngineRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 0);
         r.latch({buttonLeft});
         r.desktop.press(vk::kLButton);
       },
       false},
      {"a chosen button held, re-clicking",
       [](EngineRig& r) {
         r.startIn(modeWhileDown, {buttonLeft}, 0);
         r.desktop.press(vk::kLButton);
       },
       true},
      {"an unchosen button held",
       [](EngineRig& r) {
         r.startIn(modeWhileDown, {buttonLeft}, 0);
         r.desktop.press(vk::kRButton);
       },
       false},
      {"paused right after a click",
       [](EngineRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 0);
         r.latch({buttonLeft});
         r.choices.started = false;
       },
       false},
      {"suspended by Ctrl right after a click",
       [](EngineRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 0);
         r.latch({buttonLeft});
         r.desktop.press(vk::kControl);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    EngineRig rig;
    c.setUp(rig);
    rig.desktop.clearRecords();
    const TickOutcome outcome = rig.tick();
    EXPECT_EQ(outcome.answer.sent, c.clicked);
    EXPECT_EQ(!rig.desktop.mouseFlags().empty(), c.clicked) << "the events of that tick";
  }
}

TEST(ClickEngineAutoOnOff, FirstPressLatchesAndClicksInTheSameTickNextPressUnlatches) {
  EngineRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft}, 1000);
  rig.desktop.moveCursor({120, 45});
  rig.ticks(5);
  EXPECT_TRUE(rig.desktop.mouseFlags().empty());

  rig.desktop.press(vk::kLButton);
  rig.tick();
  EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftDown, kLeftUp}));
  const auto events = rig.desktop.recordsOf(Call::mouse_event);
  EXPECT_EQ(events[0].x, 120);
  EXPECT_EQ(events[0].y, 45);
  EXPECT_EQ(rig.counted, (Clicks{1, 0, 0}));
  EXPECT_EQ(rig.state().autoToggle[buttonLeft], kTrue);

  rig.desktop.release(vk::kLButton);
  EXPECT_EQ(rig.ticksUntilClick(100), 67);
  EXPECT_EQ(rig.counted, (Clicks{2, 0, 0}));

  rig.desktop.clearRecords();
  rig.ticks(10);
  rig.desktop.press(vk::kLButton);
  rig.tick();
  EXPECT_TRUE(rig.desktop.mouseFlags().empty()) << "the unlatching press sends nothing";
  EXPECT_EQ(rig.state().autoToggle[buttonLeft], kFalse);
  EXPECT_EQ(rig.ticksUntilClick(200), 0);
}

TEST(ClickEngineAutoOnOff, FreshPressOfAnUnchosenButtonFiresAtOnce) {
  EngineRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft}, 1000);
  rig.latch({buttonLeft});
  rig.ticks(20);
  rig.desktop.clearRecords();

  rig.desktop.press(vk::kRButton);
  rig.tick();
  EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftDown, kLeftUp}));
  EXPECT_EQ(rig.state().autoToggle[buttonRight], kFalse);
  EXPECT_EQ(rig.ticksUntilClick(100), 67) << "the delay starts again from that tick";
}

TEST(ClickEngineAutoOnOff, PressOverBeforeTheTickNeitherLatchesNorArms) {
  EngineRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft}, 1000);
  rig.desktop.tap(vk::kLButton);
  rig.tick();
  EXPECT_EQ(rig.state().autoToggle[buttonLeft], kFalse);
  EXPECT_TRUE(rig.desktop.mouseFlags().empty());
}

TEST(ClickEngineWhileDown, RestsArmedUntilAChosenButtonIsHeldThenReclicksAtTheDelay) {
  EngineRig rig;
  rig.startIn(modeWhileDown, {buttonLeft}, 100);
  rig.ticks(50);
  EXPECT_EQ(rig.state().elapsedMs, 100) << "rests at the delay while nothing is down";

  rig.desktop.press(vk::kLButton);
  rig.tick();
  EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftUp, kLeftDown}));
  EXPECT_EQ(rig.counted, (Clicks{1, 0, 0}));
  EXPECT_EQ(rig.ticksUntilClick(20), 7);

  rig.desktop.release(vk::kLButton);
  rig.desktop.clearRecords();
  rig.ticks(30);
  EXPECT_TRUE(rig.desktop.mouseFlags().empty());
}

TEST(ClickEngineWhileDown, HeldUnchosenButtonIsNeverReclickedButKeepsTheTickCounting) {
  EngineRig rig;
  rig.startIn(modeWhileDown, {buttonLeft}, 100);
  rig.desktop.press(vk::kMButton);
  rig.ticks(3);
  EXPECT_EQ(rig.state().elapsedMs, 45) << "counting from the start, not armed";
  EXPECT_TRUE(rig.desktop.mouseFlags().empty());
}

TEST(ClickEngineWhileDown, PressOverBeforeTheTickIsNotReclickedAndKeepsTheTickFromArming) {
  EngineRig rig;
  rig.startIn(modeWhileDown, {buttonLeft}, 100);  // the delay counts from 0
  rig.desktop.tap(vk::kLButton);
  rig.tick();
  EXPECT_EQ(rig.state().elapsedMs, 15) << "counted, not armed to 100";
  EXPECT_TRUE(rig.desktop.mouseFlags().empty());
}

TEST(ClickEngineWhileDown, DoubledReclickOfThreeHeldButtonsSendsTwelveEventsInOrder) {
  EngineRig rig;
  rig.choices.doubleClick = true;
  rig.startIn(modeWhileDown, {buttonLeft, buttonMiddle, buttonRight}, 100);
  rig.tick();  // nothing down yet: armed
  for (const int key : {vk::kLButton, vk::kMButton, vk::kRButton}) rig.desktop.press(key);
  const TickOutcome outcome = rig.tick();

  std::vector<std::int32_t> sent;  // mouse flags, and -ms for each sleep
  for (const auto& r : rig.desktop.records()) {
    if (r.call == Call::mouse_event) sent.push_back(r.value);
    if (r.call == Call::Sleep) sent.push_back(-r.value);
  }
  const std::vector<std::int32_t> expected = {kLeftUp,   kLeftDown,   -200, kLeftUp,   kLeftDown,
                                              kMiddleUp, kMiddleDown, -200, kMiddleUp, kMiddleDown,
                                              kRightUp,  kRightDown,  -200, kRightUp,  kRightDown};
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(outcome.clicks, (Clicks{2, 2, 2}));
}

// The user's release ends the first re-click's press; a click after it
// would be one the user never made.
TEST(ClickEngineWhileDown, ButtonLetGoDuringTheDoubleClickPauseGetsNothingMore) {
  EngineRig rig;
  rig.choices.doubleClick = true;
  rig.startIn(modeWhileDown, {buttonLeft}, 100);
  rig.tick();
  rig.desktop.press(vk::kLButton);
  rig.desktop.onSleep = [&](std::int32_t) { rig.desktop.release(vk::kLButton); };
  rig.tick();
  EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftUp, kLeftDown}));
  EXPECT_EQ(rig.counted, (Clicks{1, 0, 0}));
}

// The user lets go between the tick's look at the button and the re-click's
// press: a press then would be a click the user never made.
TEST(ClickEngineWhileDown, ButtonLetGoBeforeTheReclicksPressIsNotPressedAgain) {
  struct Case {
    const char* when;
    bool doubled;
    int releaseOfOurs;  // after which of our releases the user lets go, from 1
    Flags sent;
  };
  const Case cases[] = {
      {"a single re-click", false, 1, {kLeftUp}},
      {"the first of a doubled re-click", true, 1, {kLeftUp}},
      {"the second of a doubled re-click", true, 2, {kLeftUp, kLeftDown, kLeftUp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    EngineRig rig;
    rig.choices.doubleClick = c.doubled;
    rig.startIn(modeWhileDown, {buttonLeft}, 100);
    rig.tick();
    rig.desktop.press(vk::kLButton);
    int releases = 0;
    rig.desktop.onMouseEvent = [&](std::int32_t flag) {
      if (flag == kLeftUp && ++releases == c.releaseOfOurs) rig.desktop.release(vk::kLButton);
    };
    rig.tick();
    EXPECT_EQ(rig.desktop.mouseFlags(), c.sent);
    EXPECT_EQ(rig.counted, (Clicks{c.releaseOfOurs, 0, 0})) << "one per release";
    rig.desktop.onMouseEvent = nullptr;
    rig.desktop.clearRecords();
    rig.ticks(30);
    EXPECT_TRUE(rig.desktop.mouseFlags().empty()) << "a button let go is clicked no more";
  }
}

TEST(ClickEngineSuspension, CtrlOrShiftHeldStopsCountingSamplingAndClicking) {
  for (const int key : {vk::kControl, vk::kShift}) {
    SCOPED_TRACE(key);
    EngineRig rig;
    rig.startIn(modeAutoOnOff, {buttonLeft}, 30);
    rig.latch({buttonLeft});
    rig.tick();
    const auto elapsed = rig.state().elapsedMs;
    ASSERT_EQ(elapsed, 15);
    rig.desktop.press(key);
    rig.desktop.press(vk::kRButton);  // made while suspended, still held after it
    rig.desktop.clearRecords();
    rig.ticks(10);
    EXPECT_EQ(rig.state().elapsedMs, elapsed);
    EXPECT_TRUE(rig.desktop.mouseFlags().empty());
    for (const auto& r : rig.desktop.recordsOf(Call::GetAsyncKeyState)) {
      EXPECT_NE(r.value, vk::kRButton) << "buttons are not sampled while suspended";
    }

    rig.desktop.release(key);
    rig.tick();
    EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftDown, kLeftUp}))
        << "the held press reads as fresh and fires the tick at once";
  }
}

TEST(ClickEngineToggleRequest, WithAScrollLockPressInTheSameTickMakesOneToggle) {
  FakeDesktopInput desktop;
  ClickEngine engine;
  engine.requestToggle();
  engine.requestToggle();
  desktop.press(vk::kScroll);
  EXPECT_TRUE(engine.startToggles(desktop));
  desktop.release(vk::kScroll);
  for (int tick = 0; tick < 2; ++tick) {
    EXPECT_FALSE(engine.startToggles(desktop)) << "neither the key nor a request lingers";
  }
}

// A request that came after the tick's first half is the next tick's: the
// timer must not rest before it.
TEST(ClickEngineToggleRequest, AWaitingRequestKeepsThePausedTimerFromResting) {
  FakeDesktopInput desktop;
  ClickEngine engine;
  const TickChoices paused;
  engine.startToggles(desktop);
  ASSERT_TRUE(engine.run(paused, desktop).answer.mayRest) << "paused, nothing to do";
  engine.startToggles(desktop);
  engine.requestToggle();
  EXPECT_FALSE(engine.run(paused, desktop).answer.mayRest);
  EXPECT_TRUE(engine.startToggles(desktop));
}

TEST(ClickEngineDisable, StartedInDisableClearsUnchosenLatchesAndSendsNothing) {
  // Not reachable through the handlers, which never leave Start on in this
  // mode; the tick alone must still be harmless.
  FakeDesktopInput desktop;
  ClickEngine engine;
  TickChoices choices;
  choices.started = true;
  choices.mode = modeAutoOnOff;
  choices.chosen = {true, false, true};
  desktop.press(vk::kLButton);
  desktop.press(vk::kRButton);
  engine.run(choices, desktop);  // latches both
  desktop.release(vk::kLButton);
  desktop.release(vk::kRButton);
  ASSERT_EQ(engine.state().autoToggle, (std::array<Flag, 3>{kTrue, kFalse, kTrue}));
  choices.chosen = {false, false, true};
  choices.mode = modeDisable;
  desktop.clearRecords();
  const TickOutcome outcome = engine.run(choices, desktop);
  EXPECT_EQ(engine.state().autoToggle, (std::array<Flag, 3>{kFalse, kFalse, kTrue}));
  EXPECT_TRUE(desktop.mouseFlags().empty());
  EXPECT_EQ(outcome.clicks, (std::array<int, 3>{}));
}

TEST(ClickEngineFailures, FailedCallsAreSkippedAndTheTickGoesOn) {
  EngineRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft, buttonRight}, 0);
  rig.latch({buttonLeft, buttonRight});
  rig.desktop.clearRecords();
  rig.desktop.setFailing(Call::GetCursorPos);
  rig.desktop.setFailing(Call::mouse_event);
  const TickOutcome outcome = rig.tick();
  EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftDown, kLeftUp, kRightDown, kRightUp}));
  EXPECT_EQ(outcome.clicks, (Clicks{1, 0, 1}));
}

TEST(ClickEngineFailures, FailedKeyQueriesReadAsUp) {
  EngineRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft}, 0);
  rig.latch({buttonLeft});
  rig.desktop.clearRecords();
  rig.desktop.press(vk::kControl);
  rig.desktop.setFailing(Call::GetAsyncKeyState);
  EXPECT_FALSE(rig.engine.startToggles(rig.desktop)) << "Start stays as it is";
  rig.engine.run(rig.choices, rig.desktop);
  EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftDown, kLeftUp})) << "Ctrl reads as up";
}

}  // namespace
}  // namespace pressomat
