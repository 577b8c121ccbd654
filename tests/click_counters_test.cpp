// The click counters, kept as the text of the lblStat captions: a tick's
// clicks are read from a caption, added and written back.
#include "main_window/click_counters.h"

#include <gtest/gtest.h>

#include <string>

#include "main_window/window_model.h"

namespace pressomat {
namespace {

TEST(ClickCounters, CaptionIsReadAddedToAndWrittenBack) {
  struct Case {
    std::string before;
    std::string after;
  };
  // Plain decimal digits at every size: the shortest form of a double would
  // switch to exponent text at 100000 and at 1000000.
  const Case cases[] = {{"0", "1"},
                        {"9", "10"},
                        {"999", "1000"},
                        {"99999", "100000"},
                        {"199999", "200000"},
                        {"999999", "1000000"},
                        {"123456789012", "123456789013"},
                        {" 41 ", "42"},
                        {"1e3", "1001"},
                        {"-1", "0"},
                        {"lots", "lots"},
                        {"", ""},
                        // No counter the program writes: no whole sum, no text.
                        {"2.5", "2.5"},
                        {"1e300", "1e300"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    WindowModel model;
    model.lblStat(buttonLeft)->setCaption(c.before);
    addToCounters(model, {1, 0, 0});
    EXPECT_EQ(model.lblStat(buttonLeft)->caption(), c.after);
  }
}

}  // namespace
}  // namespace pressomat
