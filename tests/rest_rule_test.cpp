// When Timer1 may rest after a tick, and the ticks it rested accounted as
// the engine would have run them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tests/form_rig.h"

namespace pressomat {
namespace {

using testing::FormRig;

struct RuleCase {
  std::string state;
  std::function<void(FormRig&)> setUp;  // ends just before the tick that decides
  bool mayRest;
};

TEST(RestRule, TheTicksRestOnlyWhereNoLaterTickCanClick) {
  const RuleCase cases[] = {
      {"paused", [](FormRig& r) { r.choose({buttonLeft}); }, true},
      {"paused with a latch on",
       [](FormRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 100);
         r.latch({buttonLeft});
         r.model().chkStart().userClick();
       },
       true},
      {"suspended by Ctrl with a latch on",
       [](FormRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 100);
         r.latch({buttonLeft});
         r.desktop.press(vk::kControl);
       },
       true},
      {"suspended by Shift while a chosen button is held",
       [](FormRig& r) {
         r.startIn(modeWhileDown, {buttonLeft}, 100);
         r.desktop.press(vk::kShift);
         r.desktop.press(vk::kLButton);
       },
       true},
      {"while down, all buttons up",
       [](FormRig& r) { r.startIn(modeWhileDown, {buttonLeft}, 100); }, true},
      {"while down, a chosen button held",
       [](FormRig& r) {
         r.startIn(modeWhileDown, {buttonLeft}, 100);
         r.desktop.press(vk::kLButton);
       },
       false},
      {"while down, a chosen button held since an earlier tick",
       [](FormRig& r) {
         r.startIn(modeWhileDown, {buttonRight}, 100);
         r.desktop.press(vk::kRButton);
         r.ticks(3);
       },
       false},
      {"while down, only an unchosen button held",
       [](FormRig& r) {
         r.startIn(modeWhileDown, {buttonLeft}, 100);
         r.desktop.press(vk::kMButton);
       },
       true},
      {"while down, a chosen button tapped between ticks",
       [](FormRig& r) {
         r.startIn(modeWhileDown, {buttonLeft}, 100);
         r.desktop.tap(vk::kLButton);
       },
       true},
      {"while down, a chosen button latched in the other mode",
       [](FormRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 100);
         r.latch({buttonLeft});
         r.model().optSetting(modeWhileDown)->userClick();
       },
       true},
      {"auto on/off, nothing latched", [](FormRig& r) { r.startIn(modeAutoOnOff, {buttonLeft}, 100); },
       true},
      {"auto on/off, a chosen button latched",
       [](FormRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft, buttonRight}, 100);
         r.latch({buttonRight});
       },
       false},
      {"auto on/off, the latching press itself",
       [](FormRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 100);
         r.desktop.press(vk::kLButton);
       },
       false},
      {"auto on/off, the unlatching press",
       [](FormRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 0);
         r.latch({buttonLeft});
         r.desktop.press(vk::kLButton);
       },
       true},
      {"auto on/off, latched button no longer chosen",
       [](FormRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft, buttonMiddle}, 100);
         r.latch({buttonMiddle});
         r.model().chkButton(buttonMiddle)->userClick();
       },
       true},
      {"auto on/off, a chosen button held after its latching press",
       [](FormRig& r) {
         r.startIn(modeAutoOnOff, {buttonLeft}, 100);
         r.desktop.press(vk::kLButton);  // latches, and stays held
         r.ticks(1);
       },
       false},
      {"started with no button chosen",
       [](FormRig& r) {
         r.model().optSetting(modeAutoOnOff)->select();
         r.desktop.press(vk::kScroll);
       },
       true},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.state);
    FormRig rig;
    c.setUp(rig);
    const std::optional<TickAnswer> answer = rig.model().tick();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->mayRest, c.mayRest);
  }
}

// Only a rest after a tick that allowed it has ticks to account, and only
// once: the next tick decides anew.
TEST(RestRule, RestedTicksCountOnlyAfterATickThatLetItRestAndOnlyOnce) {
  FormRig rig;
  rig.startIn(modeAutoOnOff, {buttonLeft}, 1000);
  rig.form.restEnded(10);
  EXPECT_EQ(rig.engineState().elapsedMs, 0) << "no tick yet";
  const std::optional<TickAnswer> answer = rig.model().tick();
  ASSERT_TRUE(answer && answer->mayRest);
  rig.form.restEnded(10);
  EXPECT_EQ(rig.engineState().elapsedMs, 11 * ClickEngine::kTickMs);
  rig.form.restEnded(10);
  EXPECT_EQ(rig.engineState().elapsedMs, 11 * ClickEngine::kTickMs) << "accounted already";
}

// The rested ticks advance the accumulator and clear the latches of
// unchosen buttons exactly as the ticks themselves would have.
TEST(RestRule, RestedTicksAdvanceTheStateAsTheTicksWould) {
  struct Setting {
    std::string name;
    ClickMode mode;
    std::function<void(FormRig&)> setUp;
  };
  const Setting settings[] = {
      {"auto on/off, no latch", modeAutoOnOff, [](FormRig&) {}},
      {"auto on/off, an unchosen button latched", modeAutoOnOff,
       [](FormRig& r) {
         r.choose({buttonRight});
         r.latch({buttonRight});
         r.model().chkButton(buttonRight)->userClick();
       }},
      {"while down, an unchosen button held", modeWhileDown,
       [](FormRig& r) { r.desktop.press(vk::kMButton); }},
      {"while down, all up", modeWhileDown, [](FormRig&) {}},
  };
  const std::int16_t delays[] = {0, 15, 16, 31, 1000, 32000};
  const int ticksBefore[] = {1, 66};
  auto startedRig = [](const Setting& s, std::int16_t delay, int before) {
    auto rig = std::make_unique<FormRig>();
    rig->startIn(s.mode, {buttonLeft}, delay);
    s.setUp(*rig);
    const std::optional<TickAnswer> last = rig->ticks(before);
    EXPECT_TRUE(last && last->mayRest);
    rig->desktop.clearRecords();
    return rig;
  };
  for (const Setting& s : settings) {
    for (const std::int16_t delay : delays) {
      for (const int before : ticksBefore) {
        const auto ticking = startedRig(s, delay, before);
        std::int64_t ticked = 0;
        // Around the first firing and a whole period later.
        const std::int64_t period = std::max(1, (delay + 14) / 15);
        for (const std::int64_t n : {std::int64_t{1}, std::int64_t{2}, period - 1, period,
                                     period + 1, 2 * period + 3}) {
          if (n <= ticked) continue;
          SCOPED_TRACE(::testing::Message() << s.name << ", delay " << delay << ", " << before
                                            << " ticks, then " << n);
          ticking->ticks(static_cast<int>(n - ticked));
          ticked = n;
          const auto resting = startedRig(s, delay, before);
          resting->form.restEnded(n);
          EXPECT_EQ(resting->engineState().elapsedMs, ticking->engineState().elapsedMs);
          EXPECT_EQ(resting->engineState().autoToggle, ticking->engineState().autoToggle);
        }
        EXPECT_TRUE(ticking->desktop.mouseFlags().empty()) << "the ticks rested send nothing";
      }
    }
  }
}

}  // namespace
}  // namespace pressomat
