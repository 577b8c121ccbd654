// Resting is unseen from outside: the same input, played tick by tick
// against a form that ticks every time and one whose ticks rest as the
// front ends' pacing lets them, gives the same clicks in the same ticks, the
// same sleeps, counters, captions and Start, and the same engine state at
// the end; whether the key state shows an input in the tick that takes it or
// only a tick later.
//
// The resting form is paced by the front ends' timer core, and woken as the
// front ends wake it: a key or button event
// ends the rest before the tick that reads it, and a change in the window
// ends it from the model's notice, before the change's handler runs. The
// ticks rested in between are accounted by their number.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "click_engine/timer_core.h"
#include "main_window/model_change_listener.h"
#include "tests/form_rig.h"

namespace pressomat {
namespace {

using testing::Call;
using testing::FormRig;

// Something the user does just before tick `at`: a key or button of the
// desktop (input), or an action in the window.
struct Step {
  int at;
  bool input;
  std::function<void(FormRig&)> act;
};

Step press(int at, std::int32_t key) {
  return {at, true, [key](FormRig& r) { r.desktop.press(key); }};
}
Step release(int at, std::int32_t key) {
  return {at, true, [key](FormRig& r) { r.desktop.release(key); }};
}
// Pressed and let go before the tick samples it.
Step tap(int at, std::int32_t key) {
  return {at, true, [key](FormRig& r) { r.desktop.tap(key); }};
}
Step inWindow(int at, std::function<void(WindowModel&)> act) {
  return {at, false, [act](FormRig& r) { act(r.model()); }};
}
Step chooseButton(int at, Index button) {
  return inWindow(at, [button](WindowModel& m) { m.chkButton(button)->userClick(); });
}
Step selectMode(int at, ClickMode mode) {
  return inWindow(at, [mode](WindowModel& m) { m.optSetting(mode)->userClick(); });
}
Step clickStart(int at) {
  return inWindow(at, [](WindowModel& m) { m.chkStart().userClick(); });
}
Step clickDoubleClick(int at) {
  return inWindow(at, [](WindowModel& m) { m.chkDblClick().userClick(); });
}
Step delayKey(int at, ScrollKey key) {
  return inWindow(at, [key](WindowModel& m) { m.hsDelay().userKey(key); });
}
Step delayTo(int at, int value) {
  return inWindow(at, [value](WindowModel& m) { m.hsDelay().userThumbRelease(value); });
}

struct Scenario {
  std::string name;
  int ticks;
  std::vector<Step> steps;
};

// What the outside sees of a play, tick by tick, and the engine's state at
// the end.
struct Play {
  std::vector<std::string> seen;
  int ticksRun = 0;
};

// The front ends' timer core, with tick n due n periods from the start. A
// wake before tick n comes a nanosecond before it, between its due time and
// the one before, as a real input does; the tick it brings stands for that
// due time, and the beat goes on from there.
class PacedTimer {
 public:
  PacedTimer(formAutoClick& form, Pacing::InputShows inputShows)
      : core_(kPeriod, inputShows, form, [this] { return clock_; }) {
    core_.start();
  }
  bool resting() const { return core_.resting(); }
  void tick(int n) {
    clock_ = at(n);
    // A wake brings its tick itself; any other is the beat's.
    if (!std::exchange(woken_, false)) {
      ASSERT_EQ(core_.next().kind, TimerCore::Step::Kind::tickNow) << "tick " << n;
    }
    core_.tick(at(n));
  }
  // Input just before tick `n`: counted, and a rest ends, the tick at once.
  void inputArrived(int n) {
    moveToWake(n);
    woken_ = core_.inputArrived() || woken_;
  }
  // Ends a rest just before tick `n`, which follows at once.
  void wake(int n) {
    moveToWake(n);
    woken_ = core_.wake(true) || woken_;
  }

 private:
  static constexpr Pacing::Time kPeriod = std::chrono::milliseconds(ClickEngine::kTickMs);
  Pacing::Time at(int n) const { return n * kPeriod + shift_; }
  void moveToWake(int n) {
    if (core_.resting()) shift_ -= std::chrono::nanoseconds(1);
    clock_ = at(n);
  }

  // The first tick is due a period after the start.
  Pacing::Time clock_{};
  // How far the beat moved back through the wakes so far.
  Pacing::Time shift_{};
  bool woken_ = false;
  TimerCore core_;
};

std::string visibleState(FormRig& rig) {
  std::ostringstream out;
  out << "counters " << rig.counter(0) << " " << rig.counter(1) << " " << rig.counter(2)
      << ", Start " << rig.model().chkStart().value() << ", mode " << rig.model().selectedOption()
      << ", " << rig.model().window().caption() << ", beeps " << rig.platform.beeps;
  return out.str();
}

// Without `paced`, the form ticks every time.
Play play(const Scenario& scenario, std::optional<Pacing::InputShows> paced) {
  const bool rest = paced.has_value();
  FormRig rig;
  PacedTimer timer(rig.form, paced.value_or(Pacing::InputShows::inTheTickThatTakesIt));
  int now = 0;
  ModelChangeListener wakeOnChange(rig.model(), [&] {
    if (rest) timer.wake(now);
  });
  Play result;
  std::string lastState;
  for (now = 1; now <= scenario.ticks; ++now) {
    for (const Step& step : scenario.steps) {
      if (step.at != now) continue;
      if (rest && step.input) timer.inputArrived(now);
      step.act(rig);
    }
    rig.desktop.clearRecords();
    if (!rest) {
      rig.model().tick();
      ++result.ticksRun;
    } else if (!timer.resting()) {
      timer.tick(now);
      ++result.ticksRun;
    }
    const std::string prefix = "tick " + std::to_string(now) + ": ";
    for (const auto& r : rig.desktop.records()) {
      if (r.call == Call::mouse_event) {
        result.seen.push_back(prefix + "event " + std::to_string(r.value));
      } else if (r.call == Call::Sleep) {
        result.seen.push_back(prefix + "sleep " + std::to_string(r.value));
      }
    }
    if (std::string state = visibleState(rig); state != lastState) {
      result.seen.push_back(prefix + state);
      lastState = std::move(state);
    }
  }
  if (rest) timer.wake(now);
  const EngineState& end = rig.engineState();
  result.seen.push_back("end: elapsedMs " + std::to_string(end.elapsedMs) + ", latches " +
                        std::to_string(end.autoToggle[0]) + " " +
                        std::to_string(end.autoToggle[1]) + " " +
                        std::to_string(end.autoToggle[2]));
  return result;
}

void expectRestingUnseen(const Scenario& scenario) {
  const Play always = play(scenario, std::nullopt);
  for (const auto inputShows :
       {Pacing::InputShows::inTheTickThatTakesIt, Pacing::InputShows::aTickLater}) {
    SCOPED_TRACE(scenario.name + (inputShows == Pacing::InputShows::aTickLater
                                      ? ", input shows a tick later"
                                      : ", input shows in its tick"));
    const Play resting = play(scenario, inputShows);
    const auto [ticking, rested] = std::mismatch(always.seen.begin(), always.seen.end(),
                                                 resting.seen.begin(), resting.seen.end());
    if (ticking != always.seen.end() || rested != resting.seen.end()) {
      ADD_FAILURE() << "first difference, ticking every time: "
                    << (ticking != always.seen.end() ? *ticking : "nothing more")
                    << "\n                 resting: "
                    << (rested != resting.seen.end() ? *rested : "nothing more");
    }
    EXPECT_LT(resting.ticksRun, always.ticksRun) << "the scenario never rested";
  }
}

using namespace vk;

TEST(RestingIsUnseen, ScenariosOfPressesLatchesHotKeysModesAndDelays) {
  const Scenario scenarios[] = {
      {"Scroll Lock starts, a press latches and a later one unlatches",
       400,
       {chooseButton(1, buttonLeft), selectMode(1, modeAutoOnOff), delayTo(1, 100),
        press(5, kScroll), release(7, kScroll), press(40, kLButton), release(43, kLButton),
        press(300, kLButton), release(302, kLButton), press(350, kScroll), release(351, kScroll)}},
      {"latched in auto on/off after a long rest; an unchosen press fires the tick at once",
       900,
       {chooseButton(1, buttonLeft), selectMode(1, modeAutoOnOff), delayTo(1, 1000), clickStart(2),
        press(700, kLButton), release(705, kLButton), press(760, kRButton),
        release(761, kRButton)}},
      // The accumulator's phase shows: with an unchosen button held the
      // tick does not arm, so the first re-click comes when the count
      // reaches the delay.
      {"counting with an unchosen button held, then while down from the window",
       1200,
       {chooseButton(1, buttonLeft), selectMode(1, modeAutoOnOff), delayTo(1, 1000), clickStart(2),
        press(10, kRButton), selectMode(500, modeWhileDown), press(523, kLButton),
        release(1100, kLButton), release(1150, kRButton)}},
      {"while down: armed at rest, held, let go, held again with double clicks",
       1000,
       {chooseButton(1, buttonLeft), chooseButton(1, buttonRight), selectMode(1, modeWhileDown),
        delayTo(1, 100), clickStart(2), press(300, kLButton), release(500, kLButton),
        clickDoubleClick(600), press(900, kRButton), release(980, kRButton)}},
      {"Ctrl suspends a latched button; a press made meanwhile latches at the end",
       500,
       {chooseButton(1, buttonLeft), chooseButton(1, buttonRight), selectMode(1, modeAutoOnOff),
        delayTo(1, 200), clickStart(2), press(20, kLButton), release(22, kLButton),
        press(100, kControl), press(200, kRButton), release(300, kControl),
        release(320, kRButton)}},
      {"Shift suspends; a tap made meanwhile never reaches the tick",
       400,
       {chooseButton(1, buttonMiddle), selectMode(1, modeWhileDown), delayTo(1, 50), clickStart(2),
        press(50, kShift), tap(80, kMButton), release(120, kShift), press(200, kMButton),
        release(260, kMButton)}},
      {"a latch on a button unchosen and chosen again before the count fires",
       300,
       {chooseButton(1, buttonLeft), selectMode(1, modeAutoOnOff), delayTo(1, 1000), clickStart(2),
        press(10, kLButton), release(11, kLButton), chooseButton(20, buttonLeft),
        chooseButton(40, buttonLeft)}},
      {"a latch on a button unchosen and chosen again after the count fired",
       300,
       {chooseButton(1, buttonLeft), selectMode(1, modeAutoOnOff), delayTo(1, 1000), clickStart(2),
        press(10, kLButton), release(11, kLButton), chooseButton(20, buttonLeft),
        chooseButton(100, buttonLeft)}},
      {"delay changed while the count rests, by keys and by double-clicking the text",
       1500,
       {chooseButton(1, buttonLeft), selectMode(1, modeWhileDown), delayTo(1, 1000), clickStart(2),
        press(5, kMButton), delayKey(200, ScrollKey::pageUp), delayKey(210, ScrollKey::home),
        delayKey(400, ScrollKey::end),
        inWindow(600, [](WindowModel& m) { m.lblDelay().userDoubleClick(); }), press(777, kLButton),
        release(1300, kLButton), release(1400, kMButton)}},
      {"a tap shorter than a tick keeps while down from arming",
       400,
       {chooseButton(1, buttonLeft), selectMode(1, modeWhileDown), delayTo(1, 300), clickStart(2),
        tap(50, kLButton), press(57, kLButton), release(200, kLButton), tap(250, kRButton),
        press(251, kLButton), release(390, kLButton)}},
      {"modes switched: Disable pauses, Start goes back to while down, latches survive",
       900,
       {chooseButton(1, buttonLeft), chooseButton(1, buttonMiddle), selectMode(1, modeAutoOnOff),
        delayTo(1, 60), clickStart(2), press(10, kMButton), release(12, kMButton),
        selectMode(100, modeWhileDown), press(150, kLButton), release(170, kLButton),
        selectMode(300, modeDisable), press(400, kScroll), release(401, kScroll),
        selectMode(500, modeAutoOnOff), clickStart(800)}},
      {"no button chosen: Scroll Lock starts the disabled Start, the latches clear",
       500,
       {chooseButton(1, buttonRight), selectMode(1, modeAutoOnOff), delayTo(1, 500), clickStart(2),
        press(5, kRButton), release(6, kRButton), clickStart(50), chooseButton(60, buttonRight),
        press(100, kScroll), release(101, kScroll), chooseButton(300, buttonRight)}},
      {"delay 0: every counting tick fires",
       200,
       {chooseButton(1, buttonLeft), selectMode(1, modeAutoOnOff), delayTo(1, 0), clickStart(2),
        press(30, kMButton), release(40, kMButton), press(60, kLButton), release(61, kLButton),
        press(90, kLButton), release(91, kLButton)}},
  };
  for (const Scenario& scenario : scenarios) expectRestingUnseen(scenario);
}

// Many more sequences than a table holds, drawn from fixed seeds: presses,
// releases and taps of every key the tick reads, and every action of the
// window, at random ticks.
Scenario randomScenario(unsigned seed) {
  std::mt19937 random(seed);
  auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  constexpr std::int32_t keys[] = {kLButton, kMButton, kRButton, kControl, kShift, kScroll};
  constexpr std::int16_t delays[] = {0, 15, 16, 45, 100, 250};
  Scenario scenario{"seed " + std::to_string(seed), 500, {}};
  scenario.steps.push_back(chooseButton(1, static_cast<Index>(pick(3))));
  scenario.steps.push_back(delayTo(1, delays[pick(6)]));
  int at = 2;
  while (at < scenario.ticks) {
    const std::int32_t key = keys[pick(6)];
    switch (pick(12)) {
      case 0:
      case 1:
      case 2: scenario.steps.push_back(press(at, key)); break;
      case 3:
      case 4:
      case 5: scenario.steps.push_back(release(at, key)); break;
      case 6: scenario.steps.push_back(tap(at, key)); break;
      case 7: scenario.steps.push_back(chooseButton(at, static_cast<Index>(pick(3)))); break;
      case 8: scenario.steps.push_back(selectMode(at, static_cast<ClickMode>(pick(3)))); break;
      case 9: scenario.steps.push_back(clickStart(at)); break;
      case 10: scenario.steps.push_back(clickDoubleClick(at)); break;
      default: scenario.steps.push_back(delayTo(at, delays[pick(6)])); break;
    }
    // Mostly close together, sometimes a long quiet stretch to rest in.
    at += pick(4) == 0 ? 1 + pick(150) : 1 + pick(12);
  }
  return scenario;
}

TEST(RestingIsUnseen, RandomSequences) {
  for (unsigned seed = 1; seed <= 50; ++seed) expectRestingUnseen(randomScenario(seed));
}

}  // namespace
}  // namespace pressomat
