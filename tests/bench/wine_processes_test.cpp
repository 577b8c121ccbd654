// Finding a Wine prefix's processes by the WINEPREFIX in their environment,
// and telling the program measured, the wineserver and the recorder from the
// rest.
// Stand-ins play them: copies of sleep under their names.
#include "bench/wine_processes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace pressomat::bench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class WineProcesses : public ::testing::Test {
 protected:
  // Starts a copy of sleep named `name` with WINEPREFIX set to `prefix`, and
  // waits until it runs as that program.
  pid_t start(const std::string& name, const fs::path& prefix) {
    const fs::path program = folder_.path() / name;
    if (!fs::exists(program)) fs::copy_file("/bin/sleep", program);
    children_.push_back(std::make_unique<e2e::ChildProcess>(
        std::vector<std::string>{program.string(), "30"},
        e2e::environmentWith({{"WINEPREFIX", prefix.string()}})));
    const pid_t pid = children_.back()->pid();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline && !runsAs(pid, program)) {
      std::this_thread::sleep_for(10ms);
    }
    return pid;
  }

  // posix_spawn returns once the exec is past its point of no return, when
  // /proc already names the new program but the kernel may not have laid out
  // its environment yet; on a busy machine the child can wait there long
  // enough to be missed. An environment that reads back means the exec is done.
  static bool runsAs(pid_t pid, const fs::path& program) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::error_code error;
    if (fs::read_symlink(proc + "/exe", error) != program) return false;
    std::ifstream environment(proc + "/environ", std::ios::binary);
    return environment.peek() != std::ifstream::traits_type::eof();
  }

  test_support::TempFolder folder_{"pressomat-wine-processes-"};
  fs::path prefix_ = folder_.path() / "prefix";
  std::vector<std::unique_ptr<e2e::ChildProcess>> children_;
};

TEST_F(WineProcesses, FindsThePrefixsOwnAndTellsTheirRoles) {
  const pid_t ours = start("pressomat.exe", prefix_);
  const pid_t peer = start("winver.exe", prefix_);
  const pid_t server = start("wineserver64", prefix_);
  const pid_t recorder = start("click_recorder.exe", prefix_);
  const pid_t explorer = start("explorer.exe", prefix_);
  // Another prefix, even one whose path begins with this one's, is not this one.
  start("pressomat.exe", folder_.path() / "prefix2");
  start("wineserver64", folder_.path() / "prefix" / "inner");

  // The program measured is the one asked for: ours, or the idle peer.
  const struct {
    const char* program;
    pid_t measured, notMeasured;
  } cases[] = {{"pressomat.exe", ours, peer}, {"winver.exe", peer, ours}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const std::map<pid_t, WineRole> expected{
        {c.measured, WineRole::program}, {c.notMeasured, WineRole::other},
        {server, WineRole::server},      {recorder, WineRole::recorder},
        {explorer, WineRole::other},
    };
    std::map<pid_t, WineRole> found;
    for (const WineProcess& p : processesOfPrefix(prefix_.string(), c.program))
      found[p.pid] = p.role;
    EXPECT_EQ(found, expected);
  }
}

}  // namespace
}  // namespace pressomat::bench
