// The report's figures over three repeats: the median of each repeat's
// figure, where a repeat that kept no period (all of them spanned a stall)
// has no say.
#include <gtest/gtest.h>

#include <cmath>

#include "bench/stats.h"

namespace pressomat::bench {
namespace {

TEST(MedianOverRepeats, TakesEachFigureAsTheMedianOfTheRepeats) {
  const Summary pooled = medianOverRepeats(
      {summarize({105.0, 105.2}), summarize({104.0, 104.4, 104.8}), summarize({106.0})});
  EXPECT_EQ(pooled.count, 6u);
  EXPECT_DOUBLE_EQ(pooled.mean, 105.1);
  EXPECT_DOUBLE_EQ(pooled.median, 105.1);
  EXPECT_DOUBLE_EQ(pooled.worst, 105.2);
}

TEST(MedianOverRepeats, ARepeatWithNoPeriodsHasNoSay) {
  // Two repeats at 1000 ms whose periods all spanned a stall, one that kept
  // one period: the figures are that period's, not 0.
  const Summary pooled = medianOverRepeats({summarize({}), summarize({1005.1}), summarize({})});
  EXPECT_EQ(pooled.count, 1u);
  EXPECT_DOUBLE_EQ(pooled.mean, 1005.1);
  EXPECT_DOUBLE_EQ(pooled.p95, 1005.1);
}

TEST(MedianOverRepeats, NoPeriodsAtAllGiveNoFigures) {
  const Summary pooled = medianOverRepeats({summarize({}), summarize({})});
  EXPECT_EQ(pooled.count, 0u);
  EXPECT_TRUE(std::isnan(pooled.mean));
  EXPECT_TRUE(std::isnan(pooled.p95));
}

}  // namespace
}  // namespace pressomat::bench
