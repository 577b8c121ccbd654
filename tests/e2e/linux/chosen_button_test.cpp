// Left, Middle and Right Click on Linux: a chosen one must look chosen at a
// glance and at every desktop scale, pressed in as Windows shows a checked
// push-like check box: a sunken edge two design pixels wide, a face lighter
// than the window's, and its caption one design pixel lower right.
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

using ChosenButton = LinuxProgramFixture;

int brightness(Rgb p) { return (p.r + p.g + p.b) / 3; }

// What the test reads off one button in a screenshot. `line` is one design
// pixel in screen pixels.
struct ButtonLook {
  int textLeft = 0, textTop = 0;  // where the caption's dark letters begin
  double faceMean = 0;            // over the face between the edge and the caption
  RgbImage pixels;                // the button alone, for the edge
};

ButtonLook look(const RgbImage& shot, const PixelRect& button, int line) {
  ButtonLook seen;
  seen.pixels = crop(shot, button.left, button.top, button.width, button.height);
  const RgbImage& b = seen.pixels;
  // Inside the edge and the focus rectangle, which lie within 5 lines.
  const int inset = 5 * line;
  seen.textLeft = b.width;
  seen.textTop = b.height;
  for (int y = inset; y < b.height - inset; ++y) {
    for (int x = inset; x < b.width - inset; ++x) {
      if (brightness(b.at(x, y)) >= 100) continue;
      seen.textLeft = std::min(seen.textLeft, x);
      seen.textTop = std::min(seen.textTop, y);
    }
  }
  long sum = 0, count = 0;
  for (int y = inset; y < seen.textTop - line; ++y) {
    for (int x = inset; x < b.width - inset; ++x, ++count) sum += brightness(b.at(x, y));
  }
  seen.faceMean = count > 0 ? static_cast<double>(sum) / static_cast<double>(count) : 0;
  return seen;
}

// The first screenshot that differs from `before` in `button`, or the last
// one taken when none does within a few seconds.
RgbImage shotOnceChanged(XTestClient& client, Window window, const RgbImage& before,
                         const PixelRect& button) {
  const RgbImage old = crop(before, button.left, button.top, button.width, button.height);
  RgbImage shot;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  do {
    std::this_thread::sleep_for(100ms);
    shot = client.capture(window);
  } while (crop(shot, button.left, button.top, button.width, button.height).pixels == old.pixels &&
           std::chrono::steady_clock::now() < deadline);
  return shot;
}

TEST_F(ChosenButton, IsPressedInWithALighterFaceAndItsCaptionMovedAtEveryScale) {
  const struct Case {
    const char* name;
    const char* resources;
    unsigned dpi;
  } cases[] = {
      {"100%", "Xft.antialias:\t1\n", 96},
      {"200%", "Xft.dpi:\t192\n", 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client_->setResources(c.resources);
    const Window window = startAndWaitForWindow();
    const PixelRect button = controlPlace("chkButton(0)", c.dpi);
    const int line = static_cast<int>(c.dpi / 96);
    const PixelRect bottomBand = controlPlace("Shape2", c.dpi);
    const int bandX = (controlPlace("Label3", c.dpi).right() + bottomBand.right()) / 2;

    // Drawn once the pale yellow band is; nothing is chosen at first.
    RgbImage shot;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    do {
      std::this_thread::sleep_for(100ms);
      shot = client_->capture(window);
    } while (!(shot.width > bandX && shot.at(bandX, bottomBand.centreY()).b == 192) &&
             std::chrono::steady_clock::now() < deadline);

    // Chosen, then unchosen again: both with the focus, which draws alike.
    clickControl(window, "chkButton(0)", 1, c.dpi);
    const RgbImage chosenShot = shotOnceChanged(*client_, window, shot, button);
    clickControl(window, "chkButton(0)", 1, c.dpi);
    const RgbImage plainShot = shotOnceChanged(*client_, window, chosenShot, button);
    const std::string name = std::string("chosen_button_") + std::to_string(c.dpi) + "dpi";
    writePng(chosenShot, fs::path(PRESSOMAT_E2E_ARTIFACTS) / (name + "_chosen.png"));
    writePng(plainShot, fs::path(PRESSOMAT_E2E_ARTIFACTS) / (name + "_plain.png"));
    SCOPED_TRACE("screenshots in " PRESSOMAT_E2E_ARTIFACTS "/" + name + "_*.png");
    const ButtonLook chosen = look(chosenShot, button, line);
    const ButtonLook plain = look(plainShot, button, line);

    ASSERT_LT(plain.textLeft, button.width) << "no caption found on the button";
    EXPECT_EQ(chosen.textLeft, plain.textLeft + line) << "the caption moves right with the face";
    EXPECT_EQ(chosen.textTop, plain.textTop + line) << "the caption moves down with the face";
    EXPECT_GE(chosen.faceMean, plain.faceMean + 20)
        << "chosen face " << chosen.faceMean << ", plain face " << plain.faceMean;

    // The edge across the middle of each side: chosen, the top and left
    // two lines dark and the bottom and right ones lit; plain, the other
    // way round. The face begins right inside.
    const RgbImage& in = chosen.pixels;
    const RgbImage& out = plain.pixels;
    const int midX = button.width / 2, midY = button.height / 2;
    for (int d = 0; d < 2 * line; ++d) {
      SCOPED_TRACE("edge pixel " + std::to_string(d) + " from the border");
      EXPECT_LT(brightness(in.at(midX, d)), 150) << "top, chosen";
      EXPECT_LT(brightness(in.at(d, midY)), 150) << "left, chosen";
      EXPECT_GE(brightness(in.at(midX, in.height - 1 - d)), 192) << "bottom, chosen";
      EXPECT_GE(brightness(in.at(in.width - 1 - d, midY)), 192) << "right, chosen";
      EXPECT_GE(brightness(out.at(midX, d)), 192) << "top, plain";
      EXPECT_GE(brightness(out.at(d, midY)), 192) << "left, plain";
      EXPECT_LT(brightness(out.at(midX, out.height - 1 - d)), 150) << "bottom, plain";
      EXPECT_LT(brightness(out.at(out.width - 1 - d, midY)), 150) << "right, plain";
    }
    EXPECT_GE(brightness(in.at(midX, 2 * line)), 180) << "the chosen face begins inside the edge";

    client_->closeWindow(window);
    EXPECT_EQ(programs_.back()->waitFor(5s), 0);
    programs_.clear();
  }
}

}  // namespace
}  // namespace pressomat::e2e
