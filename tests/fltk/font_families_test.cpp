#include "main_window/fltk/font_families.h"

#include <gtest/gtest.h>

namespace pressomat::fltk_view {
namespace {

// DejaVu's core fonts are among the build's packages.
TEST(FontFamilies, OnlyAnInstalledFamilysWholeNameCounts) {
  struct Case {
    const char* family;
    bool installed;
  };
  const Case cases[] = {
      {"DejaVu Sans", true},     {"DejaVu Sans Mono", true},
      {"DejaVu", false},  // the start of a name is not a family
      {"sans", false},    // an alias matches some font, but is no family
      {"No Such Family", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    EXPECT_EQ(fontFamilyInstalled(c.family), c.installed);
  }
}

}  // namespace
}  // namespace pressomat::fltk_view
