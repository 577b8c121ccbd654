// Physical and logical buttons through the pointer mapping.
#include "desktop/x11/pointer_mapping.h"

#include <gtest/gtest.h>

namespace pressomat::x11 {
namespace {

TEST(PointerMapping, LogicalOfPhysicalAndBack) {
  // Left-handed, with the middle button turned off.
  const PointerMapping mapping({3, 0, 1, 4, 5});
  const struct Case {
    int physical, logical;
  } cases[] = {{1, 3}, {2, 0}, {3, 1}, {5, 5}, {0, 0}, {6, 0}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("physical " + std::to_string(c.physical));
    EXPECT_EQ(mapping.logical(c.physical), c.logical);
  }
  EXPECT_EQ(mapping.physical(1), 3);
  EXPECT_EQ(mapping.physical(3), 1);
  EXPECT_EQ(mapping.physical(2), 2) << "no physical button gives it: the same number";
  EXPECT_EQ(PointerMapping().logical(1), 0) << "no mapping read";
}

}  // namespace
}  // namespace pressomat::x11
