// The requests a later start sends the running instance: one word, one line.
#include "main_window/instance_command.h"

#include <gtest/gtest.h>

#include <utility>

namespace pressomat {
namespace {

TEST(InstanceCommand, ALineSentIsReadBackAsTheSameCommand) {
  const std::pair<InstanceCommand, const char*> cases[] = {
      {InstanceCommand::show, "show\n"},
      {InstanceCommand::toggle, "toggle\n"},
  };
  for (const auto& [command, text] : cases) {
    SCOPED_TRACE(text);
    const std::string line = instanceCommandLine(command);
    EXPECT_EQ(line, text);
    EXPECT_EQ(parseInstanceCommand(line), command);
  }
}

TEST(InstanceCommand, AnythingButAKnownWordAndItsNewlineAsksForNothing) {
  const char* const texts[] = {
      "",         "\n",      "show",         "show\n\n", "Show\n",
      " show\n",  "show \n", "show\nshow\n", "shown\n",  "toggle-everything\n",
      "Toggle\n", "toggle"};
  for (const char* text : texts) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    EXPECT_EQ(parseInstanceCommand(text), std::nullopt);
  }
}

}  // namespace
}  // namespace pressomat
