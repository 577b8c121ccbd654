// The Linux program on a scaled X11 desktop: desktops set the X resource
// Xft.dpi for their scaling (192 at 200%), and the window scales its
// layout, fonts, lines and pictures from it as the Windows program does
// from its DPI; without it, or with a value that makes no sense, the
// window keeps the design's 255 x 215 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/linux/program_fixture.h"
#include "tests/support/control_place.h"

namespace pressomat::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test_support::controlPlace;
using test_support::PixelRect;

using DesktopScale = LinuxProgramFixture;

bool dark(Rgb p) { return p.r < 100 && p.g < 100 && p.b < 100; }
bool white(Rgb p) { return p.r == 255 && p.g == 255 && p.b == 255; }

TEST_F(DesktopScale, TheClientAreaFollowsXftDpiOrKeepsTheDesignsSize) {
  const struct Case {
    const char* name;
    const char* resources;
    int width, height;
  } cases[] = {
      {"no Xft.dpi", "Xft.antialias:\t1\n", 255, 215},
      {"200%", "Xft.dpi:\t192\n", 510, 430},
      {"150% among other resources", "Xft.antialias:\t1\nXft.dpi:\t144\nXft.rgba:\trgb\n", 383,
       323},
      {"not a number", "Xft.dpi:\tlarge\n", 255, 215},
      {"absurd", "Xft.dpi:\t9600\n", 255, 215},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client_->setResources(c.resources);
    const Window window = startAndWaitForWindow();
    const auto g = client_->geometry(window);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height, c.height);
    // Centred on the screen whatever its scale.
    EXPECT_NEAR(g.x + g.width / 2, XvfbServer::kWidth / 2, 16);
    EXPECT_NEAR(g.y + g.height / 2, XvfbServer::kHeight / 2, 32);
    client_->closeWindow(window);
    EXPECT_EQ(programs_.back()->waitFor(5s), 0);
    programs_.clear();
  }
}

TEST_F(DesktopScale, At200PercentEachControlIsDrawnAtItsScaledPlaceAndThePicturesStayCrisp) {
  constexpr unsigned kDpi = 192;
  client_->setResources("Xft.dpi:\t192\n");
  const Window window = startAndWaitForWindow();
  const PixelRect start = controlPlace("chkStart", kDpi), topBand = controlPlace("Shape1", kDpi);
  const PixelRect bottomBand = controlPlace("Shape2", kDpi), mouse = controlPlace("Image1", kDpi);
  const int bandX = (controlPlace("Label3", kDpi).right() + bottomBand.right()) / 2;

  RgbImage shot;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  do {
    std::this_thread::sleep_for(100ms);
    shot = client_->capture(window);
  } while (!(shot.width > bandX && shot.at(bandX, bottomBand.centreY()).b == 192) &&
           std::chrono::steady_clock::now() < deadline);
  writePng(shot, fs::path(PRESSOMAT_E2E_ARTIFACTS) / "scaled_200_percent.png");
  SCOPED_TRACE("screenshot in " PRESSOMAT_E2E_ARTIFACTS "/scaled_200_percent.png");
  ASSERT_EQ(shot.width, 510);

  // The bands' lines two pixels wide, as one design pixel at 200%.
  const int topX = (controlPlace("Label1", kDpi).right() + mouse.left) / 2;
  EXPECT_TRUE(dark(shot.at(topX, topBand.bottom() - 1)));
  EXPECT_TRUE(dark(shot.at(topX, topBand.bottom() - 2)));
  EXPECT_TRUE(white(shot.at(topX, topBand.bottom() - 3)));

  // "Start >>" on its white face, where the layout puts it at 192 DPI (far
  // outside the design-size window): its caption, dimmed while no button is
  // chosen, centred in the button in letters of a scaled font.
  EXPECT_TRUE(white(shot.at(start.left + 8, start.top + 8)));
  int textLeft = start.right(), textRight = start.left, textTop = start.bottom(), textBottom = 0;
  for (int y = start.top + 6; y < start.bottom() - 6; ++y) {
    for (int x = start.left + 6; x < start.right() - 6; ++x) {
      if (white(shot.at(x, y))) continue;
      textLeft = std::min(textLeft, x);
      textRight = std::max(textRight, x);
      textTop = std::min(textTop, y);
      textBottom = std::max(textBottom, y);
    }
  }
  ASSERT_LT(textLeft, textRight) << "no caption drawn on Start";
  EXPECT_NEAR((textLeft + textRight) / 2, start.centreX(), 6);
  EXPECT_NEAR((textTop + textBottom) / 2, start.centreY(), 6);
  EXPECT_GE(textBottom - textTop + 1, 13) << "the caption's letters are a scaled font's";
  EXPECT_GE(textRight - textLeft + 1, 70) << "the caption's letters are a scaled font's";

  // Image1 at twice its 32 pixels, each of its pixels a 2 x 2 block.
  ASSERT_EQ(mouse.width, 64);
  int blocksBroken = 0, notWhite = 0;
  for (int y = mouse.top; y < mouse.bottom(); y += 2) {
    for (int x = mouse.left; x < mouse.right(); x += 2) {
      const Rgb p = shot.at(x, y);
      const Rgb block[] = {shot.at(x + 1, y), shot.at(x, y + 1), shot.at(x + 1, y + 1)};
      for (const Rgb& q : block) blocksBroken += q == p ? 0 : 1;
      notWhite += white(p) ? 0 : 1;
    }
  }
  EXPECT_EQ(blocksBroken, 0) << "the picture is blurred or misplaced";
  EXPECT_GT(notWhite, 100) << "the mouse is drawn";
}

}  // namespace
}  // namespace pressomat::e2e
