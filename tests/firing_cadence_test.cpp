// How often the tick fires at a delay, as worked out and as the engine does it.
#include "click_engine/firing_cadence.h"

#include <gtest/gtest.h>

#include "tests/form_rig.h"

namespace pressomat {
namespace {

using testing::FormRig;

TEST(FiringCadence, TicksPerFiringRoundTheDelayUpToWholeTicksAndAtLeastOne) {
  struct Case {
    std::int32_t delay;
    std::int32_t ticks;
  };
  const Case cases[] = {{0, 1},  {1, 1},   {14, 1},  {15, 1},  {16, 2},    {29, 2}, {30, 2},
                        {31, 3}, {100, 7}, {105, 7}, {106, 8}, {1000, 67}, {-5, 1}, {32767, 2185}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    EXPECT_EQ(ticksPerFiring(c.delay), c.ticks);
    EXPECT_EQ(firingPeriodMs(c.delay), c.ticks * ClickEngine::kTickMs);
  }
}

// The engine's own count, latched in "Auto-Click On/Off", against the
// function, over every delay near the tick's multiples and a few long ones.
TEST(FiringCadence, AgreesWithTheTicksTheEngineTakesBetweenClicks) {
  std::vector<std::int16_t> delays;
  for (std::int16_t d = 0; d <= 95; ++d) delays.push_back(d);
  delays.insert(delays.end(), {100, 499, 500, 1000, 4000});
  for (const std::int16_t delay : delays) {
    SCOPED_TRACE(delay);
    FormRig rig;
    rig.startIn(modeAutoOnOff, {buttonLeft}, delay);
    rig.latch({buttonLeft});
    EXPECT_EQ(rig.ticksUntilClick(1000), ticksPerFiring(delay));
    EXPECT_EQ(rig.ticksUntilClick(1000), ticksPerFiring(delay));
  }
}

}  // namespace
}  // namespace pressomat
