// The launcher every end-to-end test and benchmark starts its programs
// with: what a tool printed and how it ended, bounded waits that end what
// the tool started, and the two ways a background child is stopped.
#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/temp_folder.h"

namespace pressomat::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::vector<std::string> shell(const std::string& script) { return {"sh", "-c", script}; }

// Gone, or a zombie waiting for a parent to reap it: either way ended.
bool ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidField, name, state;
  return !(stat >> pidField >> name >> state) || state == "Z";
}

TEST(RunToEnd, GivesTheExitCodeAndTheOutputOfBothStreams) {
  const RunResult run =
      runToEnd(shell("echo out; echo err >&2; exit 3"), environmentWith({}), 10s);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.output.find("out\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("err\n"), std::string::npos) << run.output;
}

TEST(RunToEnd, PassesTheEnvironmentWithItsChanges) {
  setenv("PRESSOMAT_TEST_KEPT", "kept", 1);
  setenv("PRESSOMAT_TEST_REMOVED", "there", 1);
  const RunResult run = runToEnd(
      shell("echo \"$PRESSOMAT_TEST_KEPT $PRESSOMAT_TEST_ADDED ${PRESSOMAT_TEST_REMOVED-gone}\""),
      environmentWith({{"PRESSOMAT_TEST_ADDED", "added"}, {"PRESSOMAT_TEST_REMOVED", ""}}), 10s);
  unsetenv("PRESSOMAT_TEST_KEPT");
  unsetenv("PRESSOMAT_TEST_REMOVED");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "kept added gone\n");
}

TEST(RunToEnd, AtTheLimitKillsTheToolAndWhatItStarted) {
  const auto started = Clock::now();
  const RunResult run = runToEnd(shell("sleep 30 & echo $!; wait"), environmentWith({}), 500ms);
  EXPECT_LT(Clock::now() - started, 5s);
  EXPECT_FALSE(run.exitCode.has_value()) << "it ran out of time";
  ASSERT_FALSE(run.output.empty());
  const pid_t sleeper = std::stoi(run.output);
  const auto deadline = Clock::now() + 2s;
  while (!ended(sleeper) && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(ended(sleeper)) << "the tool's own child still runs";
}

TEST(RunToEnd, JudgesAToolThatLeavesAChildHoldingItsOutputByItsOwnExit) {
  // As wine leaves wineserver behind, holding the output open.
  const auto started = Clock::now();
  const RunResult run = runToEnd(shell("sleep 3 & echo done"), environmentWith({}), 10s);
  EXPECT_LT(Clock::now() - started, 2s) << "it waited for the child's end";
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "done\n");
}

TEST(ChildProcess, StopEndsItWithSigtermOrWithSigkillWhenItIgnoresThat) {
  struct Case {
    const char* script;
    int status;
  } cases[] = {
      {"exec sleep 30", 128 + SIGTERM},
      {"trap '' TERM; exec sleep 30", 128 + SIGKILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ChildProcess child(shell(c.script), environmentWith({}));
    std::this_thread::sleep_for(100ms);  // the shell has set its trap
    EXPECT_TRUE(child.running());
    child.stop();
    EXPECT_EQ(child.waitFor(0ms), c.status);
  }
}

TEST(ChildProcess, KillEndsItsWholeProcessGroupAtOnce) {
  test_support::TempFolder folder;
  const auto output = folder.path() / "output.txt";
  ChildProcess child(shell("trap '' TERM; sleep 30 & echo $!; wait"), environmentWith({}),
                     {.outputFile = output.string(), .errorFile = {}, .ownProcessGroup = true});
  std::string printed;
  const auto deadline = Clock::now() + 2s;
  while ((printed = test_support::readFile(output)).empty() && Clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_FALSE(printed.empty());
  child.kill();
  EXPECT_EQ(child.waitFor(0ms), 128 + SIGKILL);
  const pid_t sleeper = std::stoi(printed);
  const auto gone = Clock::now() + 2s;
  while (!ended(sleeper) && Clock::now() < gone) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(ended(sleeper)) << "what it started still runs";
}

TEST(ChildProcess, AppendsEachRunsOutputAndErrorToTheirFiles) {
  struct Case {
    const char* what;
    const char* outputFile;
    const char* errorFile;
    const char* output;  // what the output file holds after two runs
    const char* error;   // and the error file
  } cases[] = {
      {"one file", "log.txt", "log.txt", "1 out\n1 err\n2 out\n2 err\n",
       "1 out\n1 err\n2 out\n2 err\n"},
      {"a file each", "out.txt", "err.txt", "1 out\n2 out\n", "1 err\n2 err\n"},
      {"the error only", "", "err.txt", "", "1 err\n2 err\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempFolder folder;
    const auto path = [&folder](const char* name) {
      return *name ? (folder.path() / name).string() : std::string();
    };
    for (const char* run : {"1", "2"}) {
      // With no output file its output goes to ours, unread.
      ChildProcess child(shell(std::string("echo ") + run + " out; echo " + run + " err >&2"),
                         environmentWith({}),
                         {.outputFile = path(c.outputFile), .errorFile = path(c.errorFile)});
      ASSERT_EQ(child.waitFor(5s), 0);
    }
    EXPECT_EQ(*c.outputFile ? test_support::readFile(path(c.outputFile)) : "", c.output);
    EXPECT_EQ(test_support::readFile(path(c.errorFile)), c.error);
  }
}

}  // namespace
}  // namespace pressomat::e2e
