// The report of a fixed run, read against the one the writer made of the
// same run before its text moved into a template: every word, figure and
// table in place, with and without the Windows program measured.
#include "bench/report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/bench/report_fixture.h"

namespace pressomat::bench {
namespace {

std::string expected(const std::string& name) {
  std::ifstream in(std::string(PRESSOMAT_BENCH_EXPECTED_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The line where two texts first part, for a readable failure.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::istringstream left(a), right(b);
  std::string l, r;
  for (int line = 1;; ++line) {
    const bool moreLeft = static_cast<bool>(std::getline(left, l));
    const bool moreRight = static_cast<bool>(std::getline(right, r));
    if (!moreLeft && !moreRight) return "none by line";
    if (l != r || moreLeft != moreRight) {
      return "line " + std::to_string(line) + ":\n  " + l + "\n  " + r;
    }
  }
}

TEST(Report, RendersAFixedRunAsTheWriterDidBefore) {
  struct Case {
    const char* what;
    RunResults run;
    std::string plot;
    const char* file;
  };
  const Case cases[] = {
      {"a full run with Wine", fixture::fullRun(), "periods.png", "expected_full_report.md"},
      {"a quick run without Wine", fixture::quickRun(), "plot of the periods.png",
       "expected_quick_report.md"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string want = expected(c.file);
    ASSERT_FALSE(want.empty()) << c.file;
    const std::string got = renderReport(c.run, {"2026-01-02 03:04 UTC", 2, c.plot});
    // Whole reports are too long to print: the first line that differs.
    EXPECT_TRUE(got == want) << "first difference at " << firstDifference(got, want);
  }
}

// What is measured decides what the report says, section by section: a
// Wine run that failed after its timing still shows that timing.
TEST(Report, EachWineSectionSaysNotMeasuredOnlyWhenItsOwnFiguresAreMissing) {
  RunResults run = fixture::fullRun();
  run.wineCosts.clear();
  run.wineNote = "the Wine run failed.";
  const std::string text = renderReport(run, {"2026-01-02 03:04 UTC", 2, "periods.png"});
  EXPECT_NE(text.find("## Click timing of the Windows program under Wine\n\n"
                      "the Wine run failed.\n\n| Scenario |"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("### The Windows program under Wine\n\n"
                      "Not measured: the Wine run failed.\n\n## Reaction"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("The same states of"), std::string::npos);
}

}  // namespace
}  // namespace pressomat::bench
