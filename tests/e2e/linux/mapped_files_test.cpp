// What the Linux program maps besides its code: its window takes no typed
// text, so none of the locale's character tables, which the input method of
// a UTF-8 locale would load with its converters and font sets.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/linux/program_fixture.h"

namespace pressomat::e2e {
namespace {

using MappedFiles = LinuxProgramFixture;

TEST_F(MappedFiles, NoneOfTheLocalesCharacterTablesInAUtf8Locale) {
  // C.UTF-8 comes with every Debian system, as files of its own.
  environmentChanges_ = {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}};
  startAndWaitForWindow();
  const std::string maps = readFile("/proc/" + std::to_string(programs_.front()->pid()) + "/maps");
  ASSERT_NE(maps.find("libfltk"), std::string::npos) << "read the program's own map";
  EXPECT_EQ(maps.find("/LC_CTYPE"), std::string::npos) << maps;
}

}  // namespace
}  // namespace pressomat::e2e
