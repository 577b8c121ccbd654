// The Linux program against faults a user can run into: killed while it
// saves, a save that finds no room, many starts at the same moment.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "tests/e2e/linux/program_fixture.h"

namespace pressomat::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using Robustness = LinuxProgramFixture;

std::string flipped(const std::string& value) { return value == "0" ? "1" : "0"; }

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class SaveKiller : public Robustness {
 protected:
  // The values a round's program saves: Left and Right Click flipped by the
  // user, the first and the third key written.
  SixValues startChangeAndClose(const SixValues& values) {
    window_ = startAndWaitForWindow();
    clickControl(window_, "chkButton(0)");
    clickControl(window_, "chkButton(2)");
    SixValues next = values;
    next[0] = flipped(next[0]);
    next[2] = flipped(next[2]);
    // The clicks reach the program before the request to close: the server
    // queues its events in order.
    client_->closeWindow(window_);
    return next;
  }

  Window window_ = 0;
};

TEST_F(SaveKiller, AKillAtAnyPointOfASaveLeavesTheOldOrTheNewSixValuesWhole) {
  SixValues current{"0", "1", "1", "1", "777", "0"};
  writeFile(settingsFile(), settingsText(current));

  // A first save left alone shows how long closing takes.
  SixValues next = startChangeAndClose(current);
  const auto closed = std::chrono::steady_clock::now();
  ASSERT_EQ(programs_.back()->waitFor(5s), 0);
  const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - closed);
  ASSERT_EQ(readFile(settingsFile()), settingsText(next));
  current = next;
  programs_.clear();

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  // Kills spread from before the close is read to after the program ended,
  // most of them early, where the writing is.
  std::uniform_real_distribution<double> share(0, 1);
  const auto killDelay = [&] {
    const double u = share(random);
    return std::chrono::microseconds(long(u * u * double(saveTime.count() + 2000)));
  };
  int killedBefore = 0, killedAfter = 0, endedFirst = 0;
  constexpr int kRounds = 30;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + " (seed " + std::to_string(seed) + ")");
    next = startChangeAndClose(current);
    std::this_thread::sleep_for(killDelay());
    const bool ended = !programs_.back()->running();
    kill(programs_.back()->pid(), SIGKILL);
    ASSERT_TRUE(programs_.back()->waitFor(5s).has_value());

    const std::string text = readFile(settingsFile());
    if (text == settingsText(current)) {
      ++killedBefore;
    } else if (text == settingsText(next)) {
      (ended ? endedFirst : killedAfter) += 1;
      current = next;
    } else {
      FAIL() << "neither the old nor the new values, whole:\n" << text;
    }
    programs_.clear();
  }
  // What the rounds hit, for whoever reads the log; the file is what counts.
  std::cout << "save takes " << saveTime.count() << " us; of " << kRounds << " kills, "
            << killedBefore << " kept the old file, " << killedAfter
            << " came after the new one was in place, " << endedFirst
            << " came after the program had ended; killed while writing (temporary files left): "
            << filesIn(settingsFile().parent_path()).size() - 1 << "\n";
}

TEST_F(Robustness, ASaveThatFindsNoRoomKeepsTheOldFileAndEndsNormally) {
  const std::string old = settingsText({"0", "0", "1", "0", "250", "0"});
  // None, and less than the new text: a write that fails at once, and one
  // that fails halfway.
  for (const rlim_t limit : {rlim_t{0}, rlim_t{40}}) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    writeFile(settingsFile(), old);
    const Window window = startAndWaitForWindow();
    clickControl(window, "chkButton(0)");  // something to save
    // The user's limit, lowered under the running program as `ulimit -f`
    // would before it started.
    const rlimit lowered{limit, limit};
    ASSERT_EQ(prlimit(programs_.back()->pid(), RLIMIT_FSIZE, &lowered, nullptr), 0);
    client_->closeWindow(window);
    EXPECT_EQ(programs_.back()->waitFor(5s), 0) << "ends normally, not by SIGXFSZ";
    EXPECT_EQ(readFile(settingsFile()), old);
    EXPECT_EQ(filesIn(settingsFile().parent_path()), std::vector<std::string>{"settings.ini"})
        << "no half-written file left behind";
    programs_.clear();
  }
}

TEST_F(Robustness, ASaveIntoAReadOnlyFolderKeepsTheOldFileAndEndsNormally) {
  const std::string old = settingsText({"1", "0", "0", "0", "250", "0"});
  writeFile(settingsFile(), old);
  const fs::path folder = settingsFile().parent_path();
  // Permission bits do not hold root back: as root, the program runs as
  // nobody, over a home that nobody owns.
  std::vector<std::string> launcher;
  if (geteuid() == 0) {
    constexpr uid_t kNobody = 65534;
    for (const auto& entry : fs::recursive_directory_iterator(home_)) {
      ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
    }
    ASSERT_EQ(chown(home_.c_str(), kNobody, kNobody), 0);
    launcher = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  }
  ASSERT_EQ(chmod(folder.c_str(), 0500), 0);

  startProgram(launcher);
  const auto window = client_->waitForWindowOfClass(kProgramClass, 15s);
  ASSERT_TRUE(window) << "the program's window did not show";
  clickControl(*window, "chkButton(0)");
  client_->closeWindow(*window);
  EXPECT_EQ(programs_.back()->waitFor(5s), 0);
  EXPECT_EQ(readFile(settingsFile()), old);
  EXPECT_EQ(filesIn(folder), std::vector<std::string>{"settings.ini"});
  chmod(folder.c_str(), 0700);
}

// The program's windows on the screen.
std::size_t shownWindows(XTestClient& client) {
  const auto windows = client.windowsOfClass(kProgramClass);
  return std::size_t(std::count_if(windows.begin(), windows.end(),
                                   [&client](Window w) { return client.isViewable(w); }));
}

TEST_F(Robustness, TenStartsAtOnceLeaveOneRunningAndTheOthersTouchNothing) {
  writeFile(settingsFile(), settingsText({"1", "1", "0", "0", "40", "0"}));
  struct stat before {};
  ASSERT_EQ(stat(settingsFile().c_str(), &before), 0);
  const std::string text = readFile(settingsFile());

  constexpr int kStarts = 10;
  for (int i = 0; i < kStarts; ++i) startProgram();

  // Until all but one have ended: none may show a window meanwhile.
  std::size_t mostWindows = 0;
  int ended = 0;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  do {
    mostWindows = std::max(mostWindows, shownWindows(*client_));
    ended = 0;
    for (auto& program : programs_) ended += program->running() ? 0 : 1;
  } while (ended < kStarts - 1 && std::chrono::steady_clock::now() < deadline);
  ASSERT_EQ(ended, kStarts - 1);
  for (auto& program : programs_) {
    if (!program->running()) {
      EXPECT_EQ(program->waitFor(0ms), 0) << "a loser ends normally";
    }
  }

  const auto window = client_->waitForWindowOfClass(kProgramClass, 15s);
  ASSERT_TRUE(window) << "the one left shows its window";
  std::this_thread::sleep_for(500ms);
  mostWindows = std::max(mostWindows, shownWindows(*client_));
  EXPECT_EQ(mostWindows, 1u);
  EXPECT_EQ(std::count_if(programs_.begin(), programs_.end(),
                          [](const auto& program) { return program->running(); }),
            1);

  struct stat after {};
  ASSERT_EQ(stat(settingsFile().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was not replaced";
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(readFile(settingsFile()), text);
  EXPECT_EQ(filesIn(settingsFile().parent_path()), std::vector<std::string>{"settings.ini"});
}

}  // namespace
}  // namespace pressomat::e2e
