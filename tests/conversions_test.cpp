// The two conversions of stored texts, as one table of accepted and refused
// forms.
#include "settings/conversions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "main_window/number_format.h"

namespace pressomat {
namespace {

TEST(Conversions, AcceptedAndRefusedForms) {
  struct Case {
    std::string text;
    std::optional<double> asDouble;
    std::optional<std::int16_t> asInt16;
  };
  const std::optional<double> noDouble;
  const std::optional<std::int16_t> noInt;
  const Case cases[] = {
      {"0", 0, 0},
      {"1", 1, 1},
      {"-1", -1, -1},
      {"+7", 7, 7},
      {"32767", 32767, 32767},
      {"-32768", -32768, -32768},
      {"32768", 32768, noInt},
      {"-32769", -32769, noInt},
      {"40000", 40000, noInt},
      {"2.5", 2.5, 2},  // halves go to the even neighbour
      {"3.5", 3.5, 4},
      {"-0.5", -0.5, 0},
      {"0.6", 0.6, 1},
      {"32767.4", 32767.4, 32767},
      {"32767.5", 32767.5, noInt},
      {".5", 0.5, 0},
      {"5.", 5, 5},
      {"1e3", 1000, 1000},
      {"1E+2", 100, 100},
      {"25e-1", 2.5, 2},
      {"  12\t", 12, 12},
      {"007", 7, 7},
      {"", noDouble, noInt},
      {"   ", noDouble, noInt},
      {"-", noDouble, noInt},
      {".", noDouble, noInt},
      {"abc", noDouble, noInt},
      {"12abc", noDouble, noInt},
      {"1 2", noDouble, noInt},
      {"1,000", noDouble, noInt},
      {"1e", noDouble, noInt},
      {"0x10", noDouble, noInt},
      {"inf", noDouble, noInt},
      {"nan", noDouble, noInt},
      {"1e999", noDouble, noInt},
      // The smallest doubles are still numbers; a value too small for any
      // double is out of range like one too large.
      {"21e-322", 21e-322, 0},
      {"1e-400", noDouble, noInt},
      {"--1", noDouble, noInt},
      {std::string("1\0", 2), noDouble, noInt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(toDouble(c.text), c.asDouble);
    EXPECT_EQ(toInt16(c.text), c.asInt16);
  }
}

TEST(NumberFormat, GroupsDigitsByThreeFromTheRight) {
  struct Case {
    std::int64_t value;
    std::string separator;
    std::string text;
  };
  const Case cases[] = {
      {0, ",", "0"},           {999, ",", "999"},          {1000, ",", "1,000"},
      {32000, ",", "32,000"},  {1234567, ".", "1.234.567"}, {-1000, ",", "-1,000"},
      {100000, "", "100000"},  {-9223372036854775807LL - 1, ",", "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatGrouped(c.value, c.separator), c.text);
  }
}

}  // namespace
}  // namespace pressomat
