// The Windows program's start: the window in its design state and look, and
// a later start, which leaves the running one alone but for restoring it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "tests/e2e/windows/wine_session.h"
#include "tests/support/control_place.h"
#include "tests/support/screen_capture.h"

namespace pressomat::e2e {
namespace {

using test_support::controlPlace;
using test_support::PixelRect;

class ScreenChecks {
 public:
  ScreenChecks(const RgbImage& shot, const ProbedWindow& window)
      : shot_(shot), left_(window.clientLeft), top_(window.clientTop) {}
  // Design pixels from the client area's top-left corner (96 DPI).
  Rgb at(int x, int y) const { return shot_.at(left_ + x, top_ + y); }
  // The pixels of `area` that pass `test`.
  int count(const PixelRect& area, const std::function<bool(Rgb)>& test) const {
    int n = 0;
    for (int y = area.top; y < area.bottom(); ++y)
      for (int x = area.left; x < area.right(); ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
  }

 private:
  const RgbImage& shot_;
  int left_, top_;
};

bool dark(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 90; }
bool blueish(Rgb c) { return c.b > 150 && c.r < 120 && c.g < 160; }

TEST(WindowsProgram, FirstStartShowsTheDesignStateAndASecondStartEndsAtOnce) {
  WineSession session;
  session.startProgram();
  const ProbedWindow window = session.waitForWindow(isOpenInItsPlace);
  ASSERT_TRUE(window.found && window.visible) << "the window did not open";

  EXPECT_EQ(window.caption, "PressoMat!");
  EXPECT_FALSE(window.iconic);
  EXPECT_EQ(window.focus, "Left Click");
  const int outerWidth = window.outerRight - window.outerLeft;
  const int outerHeight = window.outerBottom - window.outerTop;
  EXPECT_NEAR(window.outerLeft, (XvfbServer::kWidth - outerWidth) / 2, 1) << "not centred";
  EXPECT_NEAR(window.outerTop, (XvfbServer::kHeight - outerHeight) / 2, 1) << "not centred";
  struct Expected {
    const char* text;
    bool enabled;
    int checked;
  };
  for (const Expected& e :
       {Expected{"Left Click", true, 0}, Expected{"Middle Click", true, 0},
        Expected{"Right Click", true, 0}, Expected{"Start >>", false, 0},
        Expected{"Double Click", false, 0}, Expected{"Disable", true, 1},
        Expected{"Click while button is down", true, 0}, Expected{"Auto-Click On/Off", true, 0},
        Expected{"Delay: 1ms", true, 0}}) {
    SCOPED_TRACE(e.text);
    const ProbedControl* control = window.control(e.text);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->enabled, e.enabled);
    if (control->className == "Button" && std::string(e.text) != "Start >>") {
      EXPECT_EQ(control->checked, e.checked);
    }
  }
  EXPECT_EQ(std::count_if(window.controls.begin(), window.controls.end(),
                          [](const ProbedControl& c) { return c.text == "0"; }),
            3);

  const Rgb white{255, 255, 255};
  const Rgb paleYellow{255, 255, 192};
  // Points of the two bands that nothing lies on: the top one between the
  // title and Image1, the bottom one right of Label3; and of the window's
  // face between the top band and the buttons under it.
  const PixelRect topBand = controlPlace("Shape1"), bottomBand = controlPlace("Shape2");
  const int topX = (controlPlace("Label1").right() + controlPlace("Image1").left) / 2;
  const int bottomX = (controlPlace("Label3").right() + bottomBand.right()) / 2;
  // Painted once the top band shows; a busy machine may take its time.
  RgbImage shot;
  const auto paintedBy = std::chrono::steady_clock::now() + 20s;
  do {
    std::this_thread::sleep_for(500ms);  // let every control finish painting
    shot = captureScreen(session.display());
  } while (!shot.pixels.empty() &&
           ScreenChecks(shot, window).at(topX, topBand.centreY()) != white &&
           std::chrono::steady_clock::now() < paintedBy);
  ASSERT_FALSE(shot.pixels.empty());
  std::filesystem::create_directories(PRESSOMAT_ARTIFACT_DIR);
  EXPECT_TRUE(writePng(shot, std::string(PRESSOMAT_ARTIFACT_DIR) + "/windows_first_start.png"));
  // The window alone, frame and all, as the README shows it (scripts/screenshots).
  EXPECT_TRUE(writePng(crop(shot, window.outerLeft, window.outerTop, outerWidth, outerHeight),
                       std::string(PRESSOMAT_ARTIFACT_DIR) + "/windows_window.png"));

  const ScreenChecks pixels(shot, window);
  const Rgb face = pixels.at(topX, (topBand.bottom() + controlPlace("chkButton(0)").top) / 2);
  const PixelRect start = controlPlace("chkStart"), label3 = controlPlace("Label3");
  EXPECT_EQ(pixels.at(topX, topBand.centreY()), white) << "the top band";
  EXPECT_TRUE(dark(pixels.at(topX, topBand.bottom() - 1))) << "the line under the top band";
  EXPECT_EQ(pixels.at(bottomX, bottomBand.centreY()), paleYellow) << "the bottom band";
  EXPECT_TRUE(dark(pixels.at(bottomX, bottomBand.top))) << "the line over the bottom band";
  EXPECT_EQ(pixels.at(start.left + 6, start.top + 6), white) << "the face of Start";
  EXPECT_FALSE(face == white || face == paleYellow);
  // Label3 is opaque pale yellow under its text.
  EXPECT_GT(pixels.count(label3, [&](Rgb c) { return c == paleYellow; }),
            label3.width * label3.height / 2);
  // The title and the credit line show the band, not the face, around their letters.
  EXPECT_EQ(pixels.count(controlPlace("Label1"), [&](Rgb c) { return c == face; }), 0);
  EXPECT_EQ(pixels.count(controlPlace("Label2"), [&](Rgb c) { return c == face; }), 0);
  EXPECT_GT(pixels.count(controlPlace("Label2"), blueish), 20) << "the blue credit line";
  EXPECT_GT(pixels.count(controlPlace("Image1"), [&](Rgb c) { return !(c == white); }), 30)
      << "Image1";
  EXPECT_GT(pixels.count(controlPlace("Image2"), blueish), 10) << "Image2";
  // The counters' digits sit at their right edges.
  const PixelRect counter = controlPlace("lblStat(0)");
  const int leftHalf = counter.width / 2;
  EXPECT_GT(
      pixels.count({counter.left + leftHalf, counter.top, counter.width - leftHalf, counter.height},
                   blueish),
      3);
  EXPECT_EQ(pixels.count({counter.left, counter.top, leftHalf, counter.height}, blueish), 0);

  const RunResult second = session.runProgramToEnd(20s);
  EXPECT_TRUE(second.exitCode.has_value()) << "the second start did not end";
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(session.countMainWindows(), 1);
  EXPECT_FALSE(session.readSettings().has_value()) << "the second start wrote settings";
  EXPECT_EQ(session.probeWindow().caption, "PressoMat!");
}

TEST(WindowsProgram, ASecondStartRestoresTheRunningWindowAndTouchesNoStoredValue) {
  WineSession session;
  // A saved active mode starts clicking at once, minimised.
  const Settings stored = {{"LeftButton", "1"}, {"MiddleButton", "0"}, {"RightButton", "0"},
                           {"DblClick", "0"},   {"Delay", "250"},      {"Option", "2"}};
  session.writeSettings(stored);
  ChildProcess& program = session.startProgram();
  const auto minimised = [](const ProbedWindow& w) {
    return w.found && w.iconic && w.caption == "Pressomat! [Started]";
  };
  ASSERT_TRUE(minimised(session.waitForWindow(minimised))) << "the first start did not minimise";

  const RunResult second = session.runProgramToEnd(20s);
  EXPECT_EQ(second.exitCode, 0) << "the second start ends at once";
  const auto restored = [](const ProbedWindow& w) { return w.found && w.visible && !w.iconic; };
  EXPECT_TRUE(restored(session.waitForWindow(restored, 20s))) << "the window is not back";
  EXPECT_EQ(session.countMainWindows(), 1);
  EXPECT_EQ(session.readSettings(), stored) << "the second start touched the stored values";

  // The first instance saves what it restored when the session ends.
  const RunResult ended = session.wine({"wineboot", "--end-session"});
  EXPECT_EQ(ended.exitCode, 0) << ended.output;
  EXPECT_TRUE(program.waitFor(20s).has_value()) << "the program outlived the session";
  EXPECT_EQ(session.readSettings(), stored);
}

}  // namespace
}  // namespace pressomat::e2e
