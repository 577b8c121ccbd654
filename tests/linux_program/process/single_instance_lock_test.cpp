#include "linux_program/process/single_instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace pressomat {
namespace {

namespace fs = std::filesystem;
using State = SingleInstanceLock::State;

using test_support::TempFolder;

TEST(SingleInstanceLock, OneHolderAtATimeAndFreeAgainOnceItEnds) {
  TempFolder temp;
  const fs::path file = temp.path() / "pressomat.lock";
  auto first = std::make_unique<SingleInstanceLock>(file);
  EXPECT_EQ(first->state(), State::held);
  EXPECT_EQ(SingleInstanceLock(file).state(), State::heldByAnother);
  first.reset();
  EXPECT_EQ(SingleInstanceLock(file).state(), State::held) << "the old file does not keep it";
}

TEST(SingleInstanceLock, AProgramWeStartDoesNotInheritIt) {
  TempFolder temp;
  const fs::path file = temp.path() / "pressomat.lock";
  auto lock = std::make_unique<SingleInstanceLock>(file);
  ASSERT_EQ(lock->state(), State::held);

  // A child that outlives us, as a web browser we opened would.
  std::string program = "sleep", seconds = "30";
  char* argv[] = {program.data(), seconds.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
  lock.reset();
  const State state = SingleInstanceLock(file).state();
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(state, State::held);
}

TEST(SingleInstanceLock, AFileThatCannotBeOpenedFailsTheTest) {
  TempFolder temp;
  fs::create_symlink(temp.path() / "elsewhere", temp.path() / "pressomat.lock");
  EXPECT_EQ(SingleInstanceLock(temp.path() / "pressomat.lock").state(), State::failed)
      << "a link in place of the lock file is not followed";
  EXPECT_EQ(SingleInstanceLock(temp.path() / "missing" / "pressomat.lock").state(), State::failed);
}

TEST(LockFolder, RuntimeDirWhenSetElseAPrivateFolderOfTheUsers) {
  TempFolder temp;
  EXPECT_EQ(lockFolder("/run/user/1000", temp.path(), getuid()), fs::path("/run/user/1000"));

  const fs::path fallback = temp.path() / ("pressomat-" + std::to_string(getuid()));
  for (const char* runtimeDir : {static_cast<const char*>(nullptr), "", "relative"}) {
    SCOPED_TRACE(runtimeDir ? runtimeDir : "(unset)");
    EXPECT_EQ(lockFolder(runtimeDir, temp.path(), getuid()), fallback);
  }
  struct stat info {};
  ASSERT_EQ(lstat(fallback.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(LockFolder, RefusesAFolderOthersCouldTamperWith) {
  struct Case {
    const char* what;
    void (*prepare)(const fs::path& folder);
  } cases[] = {
      {"a link", [](const fs::path& f) { fs::create_directory_symlink(f.parent_path(), f); }},
      {"open to others", [](const fs::path& f) {
         fs::create_directory(f);
         chmod(f.c_str(), 0777);
       }},
      {"a plain file", [](const fs::path& f) { std::ofstream(f) << "x"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    c.prepare(temp.path() / ("pressomat-" + std::to_string(getuid())));
    EXPECT_EQ(lockFolder(nullptr, temp.path(), getuid()), std::nullopt);
  }
  TempFolder temp;
  EXPECT_EQ(lockFolder(nullptr, temp.path(), getuid() + 1), std::nullopt)
      << "another user's folder name, made by us, is not theirs";
}

}  // namespace
}  // namespace pressomat
