// Writes to standard output or error that fail.
#include "linux_program/process/diagnostics.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "tests/support/temp_folder.h"

namespace pressomat {
namespace {

TEST(Diagnostics, WriteAllTellsAWriteThatFailed) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  // Short enough to sit in the buffer: only the flush meets the full disk.
  EXPECT_FALSE(writeAll(full, "Usage: pressomat\n"));
  EXPECT_EQ(errno, ENOSPC);
  std::fclose(full);

  const test_support::TempFolder folder;
  const auto file = folder.path() / "answer";
  std::FILE* ordinary = std::fopen(file.c_str(), "w");
  ASSERT_NE(ordinary, nullptr);
  EXPECT_TRUE(writeAll(ordinary, "Pressomat! 1.03\n"));
  std::fclose(ordinary);
  EXPECT_EQ(test_support::readFile(file), "Pressomat! 1.03\n");
}

}  // namespace
}  // namespace pressomat
