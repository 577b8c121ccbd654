// The Linux program's arguments: what each command line asks it to do.
#include "main_window/posix/command_line.h"

#include <gtest/gtest.h>

namespace pressomat {
namespace {

TEST(CommandLine, EachArgumentListGivesItsRequest) {
  struct Case {
    std::vector<std::string> arguments;
    bool version;
    std::string error;
  };
  const Case cases[] = {
      {{}, false, ""},
      {{"--version"}, true, ""},
      {{"--version", "--version"}, true, ""},
      {{"-version"}, false, "unknown argument \"-version\""},
      {{"--versions"}, false, "unknown argument \"--versions\""},
      {{"--version", "extra"}, true, "unknown argument \"extra\""},
      {{"file", "--version"}, false, "unknown argument \"file\""},
      {{""}, false, "unknown argument \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLine, VersionLineNamesTheProductAndItsVersion) {
  EXPECT_EQ(versionLine(), "Pressomat! 1.03\n");
}

TEST(CommandLine, UsageNamesEveryOption) {
  EXPECT_NE(usage().find("--version"), std::string::npos) << usage();
}

}  // namespace
}  // namespace pressomat
