// The tick: hot keys, arming and counting of the delay, latches, re-clicks,
// the events sent and the counters kept in the captions.
#include "click_engine/click_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/form_rig.h"

namespace pressomat {
namespace {

using testing::Call;
using testing::FormRig;
using Flags = std::vector<std::int32_t>;
using namespace mouse_flag;

TEST(ClickEngineCadence, FiresOnTheCountingTickThatReachesTheDelay) {
  struct Case {
    std::int16_t delay;
    int firingTick;
  };
  const Case cases[] = {{0, 1}, {15, 1}, {16, 2}, {30, 2}, {1000, 67}, {32000, 2134}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    FormRig rig;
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
    std::function<void(FormRig&)> setUp;  // ends just before the tick that tells
    bool clicked;
  };
  const Case cases[] = {
      {"latched, firing",
       [](FormRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 0);
         r.latch({buttonLeft});
       },
       true},
      {"latched, counting after a click",
       [](FormRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 100);
         r.latch({buttonLeft});
       },
       false},
      {"nothing latched, firing with nothing to send",
       [](FormRig& r) { r.startIn(modeAutoOnOff, {buttonLeft}, 0); }, false},
      {"the press that unlatches fires",
       [](FormRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 0);
         r.latch({buttonLeft});
         r.desktop.press(vk::kLButton);
       },
       false},
      {"a chosen button held, re-clicking",
       [](FormRig& r) {
         r.startIn(modeWhileDown, {buttonLeft}, 0);
         r.desktop.press(vk::kLButton);
       },
       true},
      {"an unchosen button held",
       [](FormRig& r) {
         r.startIn(modeWhileDown, {buttonLeft}, 0);
         r.desktop.press(vk::kRButton);
       },
       false},
      {"paused right after a click",
       [](FormRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 0);
         r.latch({buttonLeft});
         r.desktop.press(vk::kScroll);
       },
       false},
      {"suspended by Ctrl right after a click",
       [](FormRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 0);
         r.latch({buttonLeft});
         r.desktop.press(vk::kControl);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    FormRig rig;
    c.setUp(rig);
    rig.desktop.clearRecords();
    rig.ticks(1);
    EXPECT_EQ(rig.form.engine().lastTickClicked(), c.clicked);
    EXPECT_EQ(!rig.desktop.mouseFlags().empty(), c.clicked) << "the events of that tick";
  }
}

TEST(ClickEngineAutoOnOff, FirstPressLatchesAndClicksInTheSameTickNextPressUnlatches) {
  FormRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft}, 1000);
  rig.desktop.moveCursor({120, 45});
  rig.ticks(5);
  EXPECT_TRUE(rig.desktop.mouseFlags().empty());

  rig.desktop.press(vk::kLButton);
  rig.ticks(1);
  EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftDown, kLeftUp}));
  const auto events = rig.desktop.recordsOf(Call::mouse_event);
  EXPECT_EQ(events[0].x, 120);
  EXPECT_EQ(events[0].y, 45);
  EXPECT_EQ(rig.counter(buttonLeft), "1");
  EXPECT_EQ(rig.engineState().autoToggle[buttonLeft], kTrue);

  rig.desktop.release(vk::kLButton);
  EXPECT_EQ(rig.ticksUntilClick(100), 67);
  EXPECT_EQ(rig.counter(buttonLeft), "2");

  rig.desktop.clearRecords();
  rig.ticks(10);
  rig.desktop.press(vk::kLButton);
  rig.ticks(1);
  EXPECT_TRUE(rig.desktop.mouseFlags().empty()) << "the unlatching press sends nothing";
  EXPECT_EQ(rig.engineState().autoToggle[buttonLeft], kFalse);
  EXPECT_EQ(rig.ticksUntilClick(200), 0);
}

TEST(ClickEngineAutoOnOff, FreshPressOfAnUnchosenButtonFiresAtOnce) {
  FormRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft}, 1000);
  rig.latch({buttonLeft});
  rig.ticks(20);
  rig.desktop.clearRecords();

  rig.desktop.press(vk::kRButton);
  rig.ticks(1);
  EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftDown, kLeftUp}));
  EXPECT_EQ(rig.engineState().autoToggle[buttonRight], kFalse);
  EXPECT_EQ(rig.ticksUntilClick(100), 67) << "the delay starts again from that tick";
}

TEST(ClickEngineAutoOnOff, PressOverBeforeTheTickNeitherLatchesNorArms) {
  FormRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft}, 1000);
  rig.desktop.tap(vk::kLButton);
  rig.ticks(1);
  EXPECT_EQ(rig.engineState().autoToggle[buttonLeft], kFalse);
  EXPECT_TRUE(rig.desktop.mouseFlags().empty());
}

TEST(ClickEngineWhileDown, RestsArmedUntilAChosenButtonIsHeldThenReclicksAtTheDelay) {
  FormRig rig;
  rig.startIn(modeWhileDown, {buttonLeft}, 100);
  rig.ticks(50);
  EXPECT_EQ(rig.engineState().elapsedMs, 100) << "rests at the delay while nothing is down";

  rig.desktop.press(vk::kLButton);
  rig.ticks(1);
  EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftUp, kLeftDown}));
  EXPECT_EQ(rig.counter(buttonLeft), "1");
  EXPECT_EQ(rig.ticksUntilClick(20), 7);

  rig.desktop.release(vk::kLButton);
  rig.desktop.clearRecords();
  rig.ticks(30);
  EXPECT_TRUE(rig.desktop.mouseFlags().empty());
}

TEST(ClickEngineWhileDown, HeldUnchosenButtonIsNeverReclickedButKeepsTheTickCounting) {
  FormRig rig;
  rig.startIn(modeWhileDown, {buttonLeft}, 100);
  rig.desktop.press(vk::kMButton);
  rig.ticks(3);
  EXPECT_EQ(rig.engineState().elapsedMs, 45) << "counting from the start, not armed";
  EXPECT_TRUE(rig.desktop.mouseFlags().empty());
}

TEST(ClickEngineWhileDown, PressOverBeforeTheTickIsNotReclickedAndKeepsTheTickFromArming) {
  FormRig rig;
  rig.startIn(modeWhileDown, {buttonLeft}, 100);  // the delay counts from 0
  rig.desktop.tap(vk::kLButton);
  rig.ticks(1);
  EXPECT_EQ(rig.engineState().elapsedMs, 15) << "counted, not armed to 100";
  EXPECT_TRUE(rig.desktop.mouseFlags().empty());
}

TEST(ClickEngineWhileDown, DoubledReclickOfThreeHeldButtonsSendsTwelveEventsInOrder) {
  FormRig rig;
  rig.model().chkDblClick().setValue(1);
  rig.startIn(modeWhileDown, {buttonLeft, buttonMiddle, buttonRight}, 100);
  rig.model().lblStat(buttonMiddle)->setCaption("9");
  rig.ticks(1);  // nothing down yet: armed
  for (const int key : {vk::kLButton, vk::kMButton, vk::kRButton}) rig.desktop.press(key);
  rig.ticks(1);

  std::vector<std::int32_t> sent;  // mouse flags, and -ms for each sleep
  for (const auto& r : rig.desktop.records()) {
    if (r.call == Call::mouse_event) sent.push_back(r.value);
    if (r.call == Call::Sleep) sent.push_back(-r.value);
  }
  const std::vector<std::int32_t> expected = {kLeftUp,   kLeftDown,   -200, kLeftUp,   kLeftDown,
                                              kMiddleUp, kMiddleDown, -200, kMiddleUp, kMiddleDown,
                                              kRightUp,  kRightDown,  -200, kRightUp,  kRightDown};
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(rig.counter(buttonLeft), "2");
  EXPECT_EQ(rig.counter(buttonMiddle), "11");
  EXPECT_EQ(rig.counter(buttonRight), "2");
}

// The user's release ends the first re-click's press; a click after it
// would be one the user never made.
TEST(ClickEngineWhileDown, ButtonLetGoDuringTheDoubleClickPauseGetsNothingMore) {
  FormRig rig;
  rig.model().chkDblClick().setValue(1);
  rig.startIn(modeWhileDown, {buttonLeft}, 100);
  rig.ticks(1);
  rig.desktop.press(vk::kLButton);
  rig.desktop.onSleep = [&](std::int32_t) { rig.desktop.release(vk::kLButton); };
  rig.ticks(1);
  EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftUp, kLeftDown}));
  EXPECT_EQ(rig.counter(buttonLeft), "1");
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
    FormRig rig;
    rig.model().chkDblClick().setValue(c.doubled ? 1 : 0);
    rig.startIn(modeWhileDown, {buttonLeft}, 100);
    rig.ticks(1);
    rig.desktop.press(vk::kLButton);
    int releases = 0;
    rig.desktop.onMouseEvent = [&](std::int32_t flag) {
      if (flag == kLeftUp && ++releases == c.releaseOfOurs) rig.desktop.release(vk::kLButton);
    };
    rig.ticks(1);
    EXPECT_EQ(rig.desktop.mouseFlags(), c.sent);
    EXPECT_EQ(rig.counter(buttonLeft), std::to_string(c.releaseOfOurs)) << "one per release";
    rig.desktop.onMouseEvent = nullptr;
    rig.desktop.clearRecords();
    rig.ticks(30);
    EXPECT_TRUE(rig.desktop.mouseFlags().empty()) << "a button let go is clicked no more";
  }
}

TEST(ClickEngineSuspension, CtrlOrShiftHeldStopsCountingSamplingAndClicking) {
  for (const int key : {vk::kControl, vk::kShift}) {
    SCOPED_TRACE(key);
    FormRig rig;
    rig.startIn(modeAutoOnOff, {buttonLeft}, 30);
    rig.latch({buttonLeft});
    rig.ticks(1);
    const auto elapsed = rig.engineState().elapsedMs;
    ASSERT_EQ(elapsed, 15);
    rig.desktop.press(key);
    rig.desktop.press(vk::kRButton);  // made while suspended, still held after it
    rig.desktop.clearRecords();
    rig.ticks(10);
    EXPECT_EQ(rig.engineState().elapsedMs, elapsed);
    EXPECT_TRUE(rig.desktop.mouseFlags().empty());
    for (const auto& r : rig.desktop.recordsOf(Call::GetAsyncKeyState)) {
      EXPECT_NE(r.value, vk::kRButton) << "buttons are not sampled while suspended";
    }

    rig.desktop.release(key);
    rig.ticks(1);
    EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftDown, kLeftUp}))
        << "the held press reads as fresh and fires the tick at once";
  }
}

TEST(ClickEngineScrollLock, TogglesOncePerPressEvenWhileCtrlIsHeld) {
  FormRig rig;
  rig.choose({buttonLeft});
  rig.desktop.press(vk::kControl);
  rig.desktop.press(vk::kScroll);
  rig.ticks(5);  // held through five ticks
  EXPECT_EQ(rig.model().chkStart().value(), 1);
  EXPECT_EQ(rig.platform.beeps, 1);
  EXPECT_EQ(rig.model().window().caption(), "Pressomat! [Started]");

  rig.desktop.release(vk::kScroll);
  rig.desktop.press(vk::kScroll);
  rig.ticks(1);
  EXPECT_EQ(rig.model().chkStart().value(), 0);
  EXPECT_EQ(rig.model().window().caption(), "Pressomat! [Paused]");
}

TEST(ClickEngineScrollLock, PressOverBeforeTheTickDoesNotToggle) {
  FormRig rig;
  rig.desktop.tap(vk::kScroll);
  rig.ticks(1);
  EXPECT_EQ(rig.model().chkStart().value(), 0);
  EXPECT_EQ(rig.platform.beeps, 0);
}

TEST(ClickEngineScrollLock, StartingTickGoesOnWithTheDelayFromZero) {
  FormRig rig;
  rig.choose({buttonLeft});
  rig.model().optSetting(modeAutoOnOff)->select();
  rig.model().hsDelay().setValue(100);
  // A grayed Start, set from code, runs the ticks like a pressed one: the
  // delay counts. Scroll Lock then toggles it to 1, which is a start.
  rig.model().chkStart().setValue(2);
  rig.ticks(2);
  ASSERT_EQ(rig.engineState().elapsedMs, 30);
  rig.desktop.press(vk::kScroll);
  rig.ticks(1);
  EXPECT_EQ(rig.model().window().caption(), "Pressomat! [Started]");
  EXPECT_EQ(rig.engineState().elapsedMs, 15) << "reset by the start, then counted once";
}

TEST(ClickEngineToggleRequest, TheNextTickTogglesStartAsAScrollLockPressDoes) {
  struct Case {
    const char* name;
    bool startedBefore;
    std::int16_t startAfter;
    const char* caption;
  };
  const Case cases[] = {
      {"while paused", false, 1, "Pressomat! [Started]"},
      {"while started", true, 0, "Pressomat! [Paused]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormRig rig;
    rig.choose({buttonLeft});
    if (c.startedBefore) rig.model().chkStart().userClick();
    rig.model().lblStat(buttonLeft)->setCaption("7");
    const int beepsBefore = rig.platform.beeps;

    rig.form.engine().requestToggle();
    EXPECT_EQ(rig.model().chkStart().value(), c.startedBefore ? 1 : 0) << "only a tick acts";
    EXPECT_EQ(rig.platform.beeps, beepsBefore);

    rig.ticks(1);
    EXPECT_EQ(rig.model().chkStart().value(), c.startAfter);
    EXPECT_EQ(rig.model().window().caption(), c.caption);
    EXPECT_EQ(rig.platform.beeps, beepsBefore + 1);
    EXPECT_EQ(rig.counter(buttonLeft), c.startAfter == 1 ? "0" : "7")
        << "a start clears the counters, a pause keeps them";

    rig.ticks(3);
    EXPECT_EQ(rig.model().chkStart().value(), c.startAfter) << "the request is taken once";
    EXPECT_EQ(rig.platform.beeps, beepsBefore + 1);
  }
}

TEST(ClickEngineToggleRequest, WithAScrollLockPressInTheSameTickMakesOneToggle) {
  FormRig rig;
  rig.choose({buttonLeft});
  rig.form.engine().requestToggle();
  rig.form.engine().requestToggle();
  rig.desktop.press(vk::kScroll);
  rig.ticks(1);
  EXPECT_EQ(rig.model().chkStart().value(), 1);
  EXPECT_EQ(rig.platform.beeps, 1);
  rig.desktop.release(vk::kScroll);
  rig.ticks(2);
  EXPECT_EQ(rig.model().chkStart().value(), 1) << "neither the key nor a request lingers";
  EXPECT_EQ(rig.platform.beeps, 1);
}

TEST(ClickEngineToggleRequest, AWaitingRequestKeepsThePausedTimerFromResting) {
  FormRig rig;
  rig.choose({buttonLeft});
  rig.ticks(1);
  ASSERT_TRUE(rig.form.engine().mayRest()) << "paused, nothing to do";
  rig.form.engine().requestToggle();
  EXPECT_FALSE(rig.form.engine().mayRest());
  rig.ticks(1);
  EXPECT_EQ(rig.model().chkStart().value(), 1);
}

TEST(ClickEngineNoButtonChosen, TicksFireButSendNothingAndClearTheLatches) {
  FormRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft, buttonMiddle, buttonRight}, 30);
  rig.latch({buttonLeft, buttonMiddle, buttonRight});
  rig.model().chkStart().userClick();  // pause: the latches stay on
  for (Index b = 0; b < 3; ++b) rig.model().chkButton(b)->userClick();
  ASSERT_EQ(rig.engineState().autoToggle, (std::array<Flag, 3>{kTrue, kTrue, kTrue}));
  ASSERT_EQ(rig.model().chkStart().enabled(), kFalse);
  rig.desktop.clearRecords();
  rig.desktop.press(vk::kScroll);  // Start is disabled, Scroll Lock still starts
  rig.ticks(3);
  EXPECT_EQ(rig.model().chkStart().value(), 1);
  EXPECT_TRUE(rig.desktop.mouseFlags().empty());
  EXPECT_EQ(rig.counter(buttonLeft), "0");
  EXPECT_EQ(rig.engineState().autoToggle, (std::array<Flag, 3>{kFalse, kFalse, kFalse}));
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

TEST(ClickEngineCounters, CaptionIsReadAddedToAndWrittenBack) {
  struct Case {
    std::string before;
    std::string after;
  };
  // Plain decimal digits at every size: the shortest form of a double would
  // switch to exponent text at 100000 and at 1000000.
  const Case cases[] = {{"0", "1"},
                        {"9", "10"},
                        {"999", "1000"},
                        {"99999", "100000"},
                        {"199999", "200000"},
                        {"999999", "1000000"},
                        {"123456789012", "123456789013"},
                        {" 41 ", "42"},
                        {"1e3", "1001"},
                        {"-1", "0"},
                        {"lots", "lots"},
                        {"", ""},
                        // No counter the program writes: no whole sum, no text.
                        {"2.5", "2.5"},
                        {"1e300", "1e300"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    FormRig rig;
    rig.startIn(modeAutoOnOff, {buttonLeft}, 0);
    rig.model().lblStat(buttonLeft)->setCaption(c.before);
    rig.desktop.press(vk::kLButton);
    rig.ticks(1);
    EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftDown, kLeftUp})) << "clicks are still sent";
    EXPECT_EQ(rig.counter(buttonLeft), c.after);
  }
}

TEST(ClickEngineFailures, FailedCallsAreSkippedAndTheTickGoesOn) {
  FormRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft, buttonRight}, 0);
  rig.latch({buttonLeft, buttonRight});
  for (Index b = 0; b < 3; ++b) rig.model().lblStat(b)->setCaption("0");
  rig.desktop.clearRecords();
  rig.desktop.setFailing(Call::GetCursorPos);
  rig.desktop.setFailing(Call::mouse_event);
  rig.ticks(1);
  EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftDown, kLeftUp, kRightDown, kRightUp}));
  EXPECT_EQ(rig.counter(buttonLeft), "1");
  EXPECT_EQ(rig.counter(buttonRight), "1");
}

TEST(ClickEngineFailures, FailedKeyQueriesReadAsUp) {
  FormRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft}, 0);
  rig.latch({buttonLeft});
  rig.desktop.clearRecords();
  rig.desktop.press(vk::kControl);
  rig.desktop.setFailing(Call::GetAsyncKeyState);
  rig.ticks(1);
  EXPECT_EQ(rig.model().chkStart().value(), 1);
  EXPECT_EQ(rig.desktop.mouseFlags(), (Flags{kLeftDown, kLeftUp}));
}

}  // namespace
}  // namespace pressomat
