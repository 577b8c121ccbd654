// The pace judgment of the end-to-end tests, on records of a clicker at
// 105 ms that a busy machine delivered late, and of clickers that were too
// fast.
#include "tests/support/press_pace.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pressomat::test_support {
namespace {

// Presses every `period` ms from `first` on.
std::vector<double> steady(double first, double period, int count) {
  std::vector<double> times;
  for (int k = 0; k < count; ++k) times.push_back(first + k * period);
  return times;
}

TEST(PressPace, LateDeliveryPassesAndAnyPressBeforeItsPlaceFails) {
  constexpr double kFrom = 1000, kPeriod = 105;
  // A steady clicker whose presses 3 to 7 waited in a stalled X server for
  // 600 ms and then came together.
  std::vector<double> stalled = steady(kFrom + 90, kPeriod, 12);
  for (std::size_t k = 3; k <= 7; ++k) {
    stalled[k] = kFrom + 90 + 7 * kPeriod + 0.2 * static_cast<double>(k);
  }
  // A clicker that is right but for one press that came twice.
  std::vector<double> doubled = steady(kFrom + 40, kPeriod, 10);
  doubled.insert(doubled.begin() + 5, doubled[4]);
  struct Case {
    const char* name;
    std::vector<double> presses;
    std::optional<std::size_t> tooSoon;
  };
  const Case cases[] = {
      {"on the beat, the first right after the user", steady(kFrom + 2, kPeriod, 12), {}},
      {"half a millisecond early now and then", steady(kFrom - 0.5, kPeriod, 12), {}},
      {"held up by a stall and delivered together", stalled, {}},
      {"one long pause, then on", steady(kFrom + 900, kPeriod, 8), {}},
      {"no press at all", {}, {}},
      {"a click before the user's press", steady(kFrom - 20, kPeriod, 5), 0},
      {"at 90 ms instead of 105", steady(kFrom + 60, 90, 12), 5},
      {"at 15 ms, the delay ignored", steady(kFrom + 60, 15, 12), 1},
      {"one press doubled", doubled, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(firstPressTooSoon(c.presses, kFrom, kPeriod), c.tooSoon);
  }
}

}  // namespace
}  // namespace pressomat::test_support
