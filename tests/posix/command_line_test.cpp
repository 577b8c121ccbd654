// The Linux program's arguments: what each command line asks it to do.
#include "main_window/posix/command_line.h"

#include <gtest/gtest.h>

namespace pressomat {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, EachArgumentListGivesItsAction) {
  struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    std::string unknown;
  };
  const Case cases[] = {
      {{}, Action::run, ""},
      {{"--version"}, Action::showVersion, ""},
      {{"--version", "--version"}, Action::showVersion, ""},
      {{"-version"}, Action::refuse, "-version"},
      {{"--versions"}, Action::refuse, "--versions"},
      {{"--version", "extra"}, Action::refuse, "extra"},
      {{"file", "--version"}, Action::refuse, "file"},
      {{""}, Action::refuse, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CommandLine command = parseCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.unknownArgument, c.unknown);
  }
}

TEST(CommandLine, VersionLineNamesTheProductAndItsVersion) {
  EXPECT_EQ(versionLine(), "Pressomat! 1.03\n");
}

TEST(CommandLine, RefusalNamesTheArgumentAndTheUsage) {
  EXPECT_EQ(refusalText(parseCommandLine({"--help"})),
            "pressomat: unknown argument '--help'\nUsage: pressomat [--version]\n");
}

}  // namespace
}  // namespace pressomat
