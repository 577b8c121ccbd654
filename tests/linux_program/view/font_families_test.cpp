#include "linux_program/view/font_families.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

// Each family tried opens fonts for good; the generic "sans", the widest
// of them here, is only the last resort.
TEST(FontFamilies, GenericSansOnlyWhenNoNamedFamilyIsInstalled) {
  using Families = std::vector<std::string>;
  struct Case {
    const char* name;
    const char* face;
    std::set<std::string_view> installed;
    Families expected;
  };
  const Case cases[] = {
      {"nothing named", "Tahoma", {}, {"sans"}},
      {"only unrelated families", "Tahoma", {"DejaVu Sans", "Noto Serif"}, {"sans"}},
      {"a narrow stand-in", "Tahoma", {"DejaVu Sans Condensed"}, {"DejaVu Sans Condensed"}},
      {"the face itself, then narrow ones",
       "Tahoma",
       {"Tahoma", "Liberation Sans Narrow", "DejaVu Sans Condensed"},
       {"Tahoma", "DejaVu Sans Condensed", "Liberation Sans Narrow"}},
      {"Arial's metric twin first",
       "Arial",
       {"Liberation Sans", "Liberation Sans Narrow"},
       {"Liberation Sans", "Liberation Sans Narrow"}},
      {"Liberation Sans stands in for Arial only", "Tahoma", {"Liberation Sans"}, {"sans"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto installed = [&c](std::string_view family) { return c.installed.count(family) > 0; };
    EXPECT_EQ(familiesToTry(c.face, installed), c.expected);
  }
}

}  // namespace
}  // namespace pressomat::fltk_view
