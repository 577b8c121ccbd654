// The Windows program's file as it ships: a 32-bit GUI program that needs
// no DLL beyond Windows' own, with its version and its icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "art/mouse_16.xpm.h"
#include "art/mouse_32.xpm.h"
#include "art/mouse_48.xpm.h"
#include "tests/e2e/windows/wine_session.h"
#include "tests/support/xpm_picture.h"

namespace pressomat::e2e {
namespace {

TEST(WindowsProgramFile, IsA32BitGuiProgramThatNeedsOnlyWindowsDlls) {
  const std::string exe = shippedProgramPath();
  ASSERT_TRUE(std::filesystem::exists(exe)) << exe << " is missing: build the windows preset";
  const RunResult headers = runToEnd({PRESSOMAT_OBJDUMP, "-p", exe}, environmentWith({}), 30s);
  ASSERT_EQ(headers.exitCode, 0) << headers.output;
  EXPECT_NE(headers.output.find("file format pei-i386"), std::string::npos);
  EXPECT_NE(headers.output.find("(PE32)"), std::string::npos);
  EXPECT_NE(headers.output.find("(Windows GUI)"), std::string::npos);

  const std::vector<std::string> systemDlls = {"kernel32.dll", "user32.dll",  "gdi32.dll",
                                               "advapi32.dll", "shell32.dll", "comctl32.dll",
                                               "ole32.dll",    "winmm.dll",   "msvcrt.dll"};
  std::istringstream lines(headers.output);
  std::string line;
  int imports = 0;
  while (std::getline(lines, line)) {
    const auto at = line.find("DLL Name: ");
    if (at == std::string::npos) continue;
    std::string dll = line.substr(at + 10);
    std::transform(dll.begin(), dll.end(), dll.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    ++imports;
    EXPECT_NE(std::find(systemDlls.begin(), systemDlls.end(), dll), systemDlls.end())
        << "imports " << dll << ", which Windows does not bring";
  }
  EXPECT_GT(imports, 0);
}

// The pixels of an icon as win32_probe prints them, row by row: RRGGBB, or
// -- where the icon is transparent.
std::vector<std::vector<std::string>> probedPixels(const std::vector<std::string>& rows) {
  std::vector<std::vector<std::string>> pixels;
  for (const std::string& row : rows) {
    std::istringstream words(row);
    pixels.emplace_back(std::istream_iterator<std::string>(words),
                        std::istream_iterator<std::string>());
  }
  return pixels;
}

std::string probeText(const Rgba& pixel) {
  char text[8] = "--";
  if (pixel.a != 0) std::snprintf(text, sizeof text, "%02X%02X%02X", pixel.r, pixel.g, pixel.b);
  return text;
}

std::vector<std::string> valuesOf(const std::string& output, const std::string& key) {
  std::vector<std::string> values;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // Wine's console writes CR LF
    if (line.rfind(key + "=", 0) == 0) values.push_back(line.substr(key.size() + 1));
  }
  return values;
}

// The icon holds the design's pictures at 16 and 32 pixels, and the one at
// 48, in 256 colours with a mask, and a drawing at 256 pixels for high-DPI
// displays; Windows loads the design's pixels at each of their sizes.
TEST(WindowsProgramFile, CarriesVersion103AndTheDesignsIconAtEachSize) {
  WineSession session;
  const std::string program = WineSession::windowsPath(shippedProgramPath());
  const std::string probe = windowsBuildPath("tests/e2e/windows/helpers/win32_probe.exe");
  const RunResult version = session.wine({probe, "version", program});
  ASSERT_EQ(version.exitCode, 0) << version.output;
  std::string output = version.output;  // Wine's console writes CR LF
  output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
  for (const char* expected :
       {"FileVersionNumber=1.3.0.0", "ProductVersionNumber=1.3.0.0", "FileVersion=1.03",
        "ProductVersion=1.03", "Translation=040904b0", "FileOS=0x4", "FileType=1"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(output.find(std::string(expected) + "\n"), std::string::npos) << output;
  }
  EXPECT_EQ(valuesOf(output, "IconImage"),
            (std::vector<std::string>{"16x16x8", "32x32x8", "48x48x8", "256x256x32"}))
      << output;

  const struct {
    int size;
    const char* const* xpm;
  } pictures[] = {{16, xpm_mouse_16}, {32, xpm_mouse_32}, {48, xpm_mouse_48}};
  for (const auto& [size, xpm] : pictures) {
    SCOPED_TRACE(size);
    const RunResult icon = session.wine({probe, "icon", program, std::to_string(size)});
    ASSERT_EQ(icon.exitCode, 0) << icon.output;
    const auto pixels = probedPixels(valuesOf(icon.output, "IconRow"));
    const RgbaImage design = xpmPicture(xpm);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(design.height)) << icon.output;
    int mismatches = 0;
    std::string first;
    for (int y = 0; y < design.height; ++y) {
      ASSERT_EQ(pixels[y].size(), static_cast<std::size_t>(design.width)) << icon.output;
      for (int x = 0; x < design.width; ++x) {
        const std::string want = probeText(design.at(x, y));
        if (pixels[y][x] == want) continue;
        if (mismatches++ == 0) {
          first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + pixels[y][x] +
                  ", not " + want;
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << "pixels unlike the design's; the first: " << first;
  }
}

}  // namespace
}  // namespace pressomat::e2e
