// The engine on its own: the two halves of a tick, the choices it is handed
// and the outcome it hands back, with no window behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "click_engine/click_engine.h"
#include "desktop/fake_desktop_input.h"

namespace pressomat {
namespace {

using Call = FakeDesktopInput::Call;
using Keys = std::vector<std::int32_t>;
using Clicks = std::array<int, kButtonCount>;

Keys keysQueried(const FakeDesktopInput& desktop) {
  Keys keys;
  for (const auto& r : desktop.recordsOf(Call::GetAsyncKeyState)) keys.push_back(r.value);
  return keys;
}

TickChoices startedIn(ClickMode mode, std::array<bool, kButtonCount> chosen) {
  TickChoices choices;
  choices.started = true;
  choices.mode = mode;
  choices.chosen = chosen;
  return choices;
}

TEST(ClickEngineHalves, StartTogglesOnAFreshScrollLockPressOrAWaitingRequestOnly) {
  struct Case {
    std::string name;
    void (*act)(FakeDesktopInput&, ClickEngine&);
    bool toggles;
  };
  const Case cases[] = {
      {"nothing", [](FakeDesktopInput&, ClickEngine&) {}, false},
      {"a fresh press", [](FakeDesktopInput& d, ClickEngine&) { d.press(vk::kScroll); }, true},
      {"a press over before the sample",
       [](FakeDesktopInput& d, ClickEngine&) { d.tap(vk::kScroll); }, false},
      {"a press already sampled",
       [](FakeDesktopInput& d, ClickEngine&) {
         d.press(vk::kScroll);
         d.GetAsyncKeyState(vk::kScroll);
       },
       false},
      {"a request", [](FakeDesktopInput&, ClickEngine& e) { e.requestToggle(); }, true},
      {"a request and a press together",
       [](FakeDesktopInput& d, ClickEngine& e) {
         e.requestToggle();
         d.press(vk::kScroll);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDesktopInput desktop;
    ClickEngine engine;
    c.act(desktop, engine);
    desktop.clearRecords();
    EXPECT_EQ(engine.startToggles(desktop), c.toggles);
    EXPECT_EQ(keysQueried(desktop), (Keys{vk::kScroll})) << "Scroll Lock alone, once";
    EXPECT_FALSE(engine.startToggles(desktop)) << "taken once";
  }
}

TEST(ClickEngineHalves, RunQueriesCtrlShiftThenTheButtonsAndNothingWhenPaused) {
  FakeDesktopInput desktop;
  ClickEngine engine;
  engine.run(TickChoices{}, desktop);
  EXPECT_TRUE(desktop.records().empty()) << "paused: the tick ends before any query";

  engine.run(startedIn(modeWhileDown, {true, false, false}), desktop);
  EXPECT_EQ(keysQueried(desktop),
            (Keys{vk::kControl, vk::kShift, vk::kLButton, vk::kMButton, vk::kRButton}));
}

TEST(ClickEngineHalves, OutcomeCountsEachButtonsClicksAndTellsWhetherAnythingWasSent) {
  struct Case {
    std::string name;
    TickChoices choices;
    Keys held;
    Clicks clicks;
    bool sent;
  };
  TickChoices doubled = startedIn(modeWhileDown, {true, true, false});
  doubled.doubleClick = true;
  const Case cases[] = {
      {"auto-clicks latch and click the chosen buttons pressed",
       startedIn(modeAutoOnOff, {true, false, true}),
       {vk::kLButton, vk::kMButton, vk::kRButton},
       {1, 0, 1},
       true},
      {"re-clicks count one each",
       startedIn(modeWhileDown, {false, true, true}),
       {vk::kLButton, vk::kMButton, vk::kRButton},
       {0, 1, 1},
       true},
      {"doubled re-clicks count two", doubled, {vk::kLButton, vk::kRButton}, {2, 0, 0}, true},
      {"a fired tick with nothing chosen",
       startedIn(modeAutoOnOff, {false, false, false}),
       {vk::kLButton},
       {0, 0, 0},
       false},
      {"paused", TickChoices{}, {vk::kLButton}, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDesktopInput desktop;
    ClickEngine engine;
    for (const std::int32_t key : c.held) desktop.press(key);
    const TickOutcome outcome = engine.run(c.choices, desktop);
    EXPECT_EQ(outcome.clicks, c.clicks);
    EXPECT_EQ(outcome.answer.sent, c.sent);
    EXPECT_EQ(!desktop.mouseFlags().empty(), c.sent);
  }
}

TEST(ClickEngineHalves, ALatchedButtonClicksOncePerFiringTickAndCountsOnce) {
  FakeDesktopInput desktop;
  ClickEngine engine;
  TickChoices choices = startedIn(modeAutoOnOff, {false, true, false});
  choices.delay = 30;  // fires on every second counting tick
  desktop.press(vk::kMButton);
  ASSERT_EQ(engine.run(choices, desktop).clicks, (Clicks{0, 1, 0}));
  desktop.release(vk::kMButton);
  std::vector<Clicks> seen;
  for (int tick = 0; tick < 4; ++tick) seen.push_back(engine.run(choices, desktop).clicks);
  EXPECT_EQ(seen, (std::vector<Clicks>{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(desktop.mouseFlags().size(), 6u) << "three clicks, two events each";
}

}  // namespace
}  // namespace pressomat
