// The DPI read from the text of the X resource Xft.dpi: plain decimal
// numbers in the range a desktop scales to, anything else refused so the
// window keeps the design's size.
#include "linux_program/x11/desktop_dpi.h"

#include <gtest/gtest.h>

#include <string>

namespace pressomat::x11_window {
namespace {

TEST(XftDpi, PlainNumbersInTheRangeOfDesktopScalesAreTakenAndRounded) {
  const struct Case {
    std::string text;
    std::optional<unsigned> dpi;
  } cases[] = {
      {"96", 96u},
      {"192", 192u},
      {"144.0", 144u},
      {" 120\t", 120u},
      {"98.3", 98u},
      {"143.5", 144u},
      {"48", 48u},
      {"480", 480u},
      {"47", std::nullopt},
      {"481", std::nullopt},
      {"0", std::nullopt},
      {"-96", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"large", std::nullopt},
      {"192dpi", std::nullopt},
      {"1.92e2", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"96 96", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(dpiFromXftValue(c.text), c.dpi);
  }
}

}  // namespace
}  // namespace pressomat::x11_window
