// The Windows program's file as it ships: a 32-bit GUI program that needs
// no DLL beyond Windows' own, with its version and its icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/windows/wine_session.h"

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

TEST(WindowsProgramFile, CarriesVersion103AndTheIconInBothSizes) {
  WineSession session;
  const RunResult probe =
      session.wine({windowsBuildPath("tests/e2e/windows/helpers/win32_probe.exe"), "version",
                    WineSession::windowsPath(shippedProgramPath())});
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  std::string output = probe.output;  // Wine's console writes CR LF
  output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
  for (const char* expected :
       {"FileVersionNumber=1.3.0.0", "ProductVersionNumber=1.3.0.0", "FileVersion=1.03",
        "ProductVersion=1.03", "Translation=040904b0", "FileOS=0x4", "FileType=1",
        "IconImage=16x16x8", "IconImage=32x32x8"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(output.find(std::string(expected) + "\n"), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace pressomat::e2e
