// The benchmark's count of periods on the beat: those within a tolerance of
// a centre, on either side and at the edge, pooled over the repeats.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bench/stats.h"

namespace pressomat::bench {
namespace {

TEST(Closeness, CountsThePeriodsWithinTheToleranceOnEitherSide) {
  struct Case {
    const char* what;
    std::vector<double> periods;
    std::size_t within;
  };
  const Case cases[] = {
      {"on the centre", {105.0}, 1},
      {"at the edges", {104.0, 106.0}, 2},
      {"just beyond", {103.999, 106.001}, 0},
      {"a long and a short one after a late tick", {109.0, 101.0, 105.2}, 1},
      {"none", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Closeness found = closeness(c.periods, 105.0, 1.0);
    EXPECT_EQ(found.within, c.within);
    EXPECT_EQ(found.of, c.periods.size());
  }
}

TEST(Closeness, RepeatsPoolIntoOneShare) {
  Closeness pooled = closeness({15.0, 15.1, 30.0}, 15.0, 1.0);
  pooled += closeness({15.0}, 15.0, 1.0);
  EXPECT_EQ(pooled.within, 3u);
  EXPECT_EQ(pooled.of, 4u);
  EXPECT_DOUBLE_EQ(pooled.percent(), 75.0);
}

TEST(Closeness, NoPeriodsHaveNoShare) {
  // Not 0% and not 100%: a scenario that saw no click must not read as met
  // or as missed by a figure.
  EXPECT_TRUE(std::isnan(Closeness{}.percent()));
}

TEST(PeriodsInLatePairs, FindsALateTickByTheShortPeriodAfterIt) {
  struct Case {
    const char* what;
    std::vector<double> periods;
    std::size_t paired;
  };
  const Case cases[] = {
      {"on the beat", {105.0, 105.3, 104.8}, 0},
      {"a tick 3 ms late, the next on time", {105.0, 108.0, 102.0, 105.0}, 2},
      {"two late ticks in a row", {108.0, 102.0, 107.5, 102.4}, 4},
      {"a stall that took ticks away: long, then on the beat", {135.0, 105.0}, 0},
      {"long and long", {108.0, 108.0}, 0},
      {"short, then long: two ticks, not one late", {102.0, 108.0}, 0},
      {"late by more than the next makes up", {108.0, 100.5}, 0},
      {"a long period last", {105.0, 108.0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(periodsInLatePairs(c.periods, 105.0, 1.0), c.paired);
  }
}

}  // namespace
}  // namespace pressomat::bench
