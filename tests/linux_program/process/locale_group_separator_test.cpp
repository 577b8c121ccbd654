#include "linux_program/process/locale_group_separator.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>

namespace pressomat {
namespace {

TEST(LocaleGroupSeparator, PlainLocalesDefineNone) {
  EXPECT_EQ(groupSeparatorOf("C"), "");
  EXPECT_EQ(groupSeparatorOf("POSIX"), "");
}

TEST(LocaleGroupSeparator, UnknownLocaleGivesNoneInsteadOfFailing) {
  EXPECT_EQ(groupSeparatorOf("xx_NOWHERE.UTF-8"), "");
}

TEST(LocaleGroupSeparator, ReadingItLeavesTheProgramsLocaleAlone) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  groupSeparatorOf("");
  EXPECT_EQ(before, std::setlocale(LC_NUMERIC, nullptr));
}

TEST(LocaleGroupSeparator, InstalledLocalesGiveTheirOwn) {
  // Only where the locale data are installed.
  struct Case {
    const char* locale;
    const char* separator;
  };
  const Case cases[] = {{"en_US.UTF-8", ","}, {"de_DE.UTF-8", "."}};
  int checked = 0;
  for (const Case& c : cases) {
    locale_t probe = newlocale(LC_NUMERIC_MASK, c.locale, static_cast<locale_t>(nullptr));
    if (probe == static_cast<locale_t>(nullptr)) continue;
    freelocale(probe);
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(groupSeparatorOf(c.locale), c.separator);
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no such locale is installed here";
}

}  // namespace
}  // namespace pressomat
