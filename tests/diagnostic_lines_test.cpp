// The prefix on every line either program writes to standard error.
#include "main_window/diagnostic_lines.h"

#include <gtest/gtest.h>

namespace pressomat {
namespace {

TEST(DiagnosticLines, EveryLineStartsWithTheProgramsName) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"cannot open display ':9'", "pressomat: cannot open display ':9'\n"},
      {"one\n", "pressomat: one\n"},
      {"one\ntwo\n", "pressomat: one\npressomat: two\n"},
      {"one\n\ntwo", "pressomat: one\npressomat: two\n"},
      {"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(diagnosticLines(c.text), c.expected);
  }
}

}  // namespace
}  // namespace pressomat
