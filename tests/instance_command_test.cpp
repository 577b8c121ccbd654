// The requests a later start sends the running instance: one word, one line.
#include "main_window/instance_command.h"

#include <gtest/gtest.h>

namespace pressomat {
namespace {

TEST(InstanceCommand, ALineSentIsReadBackAsTheSameCommand) {
  const std::string line = instanceCommandLine(InstanceCommand::show);
  EXPECT_EQ(line, "show\n");
  EXPECT_EQ(parseInstanceCommand(line), InstanceCommand::show);
}

TEST(InstanceCommand, AnythingButAKnownWordAndItsNewlineAsksForNothing) {
  const char* const texts[] = {
      "",        "\n",      "show",         "show\n\n", "Show\n",
      " show\n", "show \n", "show\nshow\n", "shown\n",  "toggle-everything\n"};
  for (const char* text : texts) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    EXPECT_EQ(parseInstanceCommand(text), std::nullopt);
  }
}

}  // namespace
}  // namespace pressomat
