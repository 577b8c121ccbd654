// The Linux program against faults a user can run into: killed while it
// saves, a save that finds no room or no place, many starts at the same
// moment, a start while it runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>

#include "tests/e2e/linux/program_fixture.h"
#include "tests/support/bell_watch.h"
#include "tests/support/control_place.h"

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

// The program's window title over the message box that tells of a failed
// save (the main window's caption is "PressoMat!").
constexpr const char* kMessageBoxTitle = "Pressomat!";

// Permission bits do not hold root back: as root, the program runs as
// nobody, over a home that nobody owns. The command to start it with.
std::vector<std::string> asAnotherUserIfRoot(const fs::path& home) {
  if (geteuid() != 0) return {};
  constexpr uid_t kNobody = 65534;
  for (const auto& entry : fs::recursive_directory_iterator(home)) {
    if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) {
      throw std::runtime_error("cannot hand over " + entry.path().string());
    }
  }
  if (chown(home.c_str(), kNobody, kNobody) != 0) throw std::runtime_error("cannot hand over home");
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
}

// The message box that tells of a failed save, once it shows over the
// program's closed `window`; nullopt when none came before the program ended
// or 15 s passed.
std::optional<Window> waitForMessageBox(XTestClient& client, Window window, ChildProcess& program) {
  std::optional<Window> box;
  eventually(
      [&] {
        for (Window w : client.viewableWindowsNamed(kMessageBoxTitle)) {
          if (w != window) box = w;
        }
        return box.has_value() || !program.running();
      },
      15s);
  return box;
}

// Closes the program's window and answers the message box the close brings
// up, if any; returns whether one came up.
bool closeAndAnswer(XTestClient& client, Window window, ChildProcess& program) {
  client.closeWindow(window);
  const std::optional<Window> box = waitForMessageBox(client, window, program);
  if (box) client.closeWindow(*box);
  return box.has_value();
}

// The lines of a text file.
std::vector<std::string> linesOf(const fs::path& file) {
  std::vector<std::string> lines;
  std::string text = readFile(file);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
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
    EXPECT_TRUE(closeAndAnswer(*client_, window, *programs_.back())) << "the user is told";
    EXPECT_EQ(programs_.back()->waitFor(15s), 0) << "ends normally, not by SIGXFSZ";
    EXPECT_EQ(readFile(settingsFile()), old);
    EXPECT_EQ(filesIn(settingsFile().parent_path()), std::vector<std::string>{"settings.ini"})
        << "no half-written file left behind";
    programs_.clear();
  }
}

TEST_F(Robustness, ASaveThatCannotBeMadeIsToldAndKeepsTheOldFile) {
  const std::string old = settingsText({"1", "0", "0", "0", "250", "0"});
  struct Case {
    const char* name;
    // Sets the place up; returns the environment's changes.
    std::function<Environment(const fs::path& home)> prepare;
    const char* reason;  // in the line on standard error
    // What the line says the next start brings: the old file, which stays
    // readable, or a first start's choices, where no file a start can read
    // was there.
    bool earlierComeBack;
    bool onlyAsRoot;  // played as nobody, whose home is not ours to write
    // Done while the window shows, before it is closed.
    std::function<void(const fs::path& home)> whileRunning = {};
  };
  const fs::path configFile = fs::path("config") / "pressomat" / "settings.ini";
  // More than the program reads, with a section of someone else's that the
  // save must not drop.
  std::string big = "[Other]\nKeep=yes\n\n" + old;
  while (big.size() <= (1u << 20)) big += "; padding padding padding padding\n";
  const Case cases[] = {
      {"settings.ini is a folder",
       [&](const fs::path& home) {
         fs::create_directories(home / configFile);
         writeFile(home / configFile / "inside", old);
         return Environment{};
       },
       "Is a directory", false, false},
      {"the config folder is read-only",
       [&](const fs::path& home) {
         writeFile(home / configFile, old);
         chmod((home / configFile).parent_path().c_str(), 0500);
         return Environment{};
       },
       "Permission denied", true, false},
      {"the home is read-only",
       [&](const fs::path& home) {
         fs::create_directories(home / "home");
         chmod((home / "home").c_str(), 0500);
         return Environment{{"HOME", (home / "home").string()}, {"XDG_CONFIG_HOME", ""}};
       },
       "Permission denied", false, false},
      {"HOME is unset: the account's home is tried",
       [&](const fs::path&) {
         return Environment{{"HOME", ""}, {"XDG_CONFIG_HOME", ""}};
       },
       "/.config/pressomat", false, true},
      {"settings.ini is over 1 MiB",
       [&](const fs::path& home) {
         fs::create_directories((home / configFile).parent_path());
         writeFile(home / configFile, big);
         return Environment{};
       },
       "File too large", false, false},
      {"settings.ini is unreadable at the save",
       [&](const fs::path& home) {
         fs::create_directories((home / configFile).parent_path());
         writeFile(home / configFile, old);
         return Environment{};
       },
       "Permission denied", false, false,
       [&](const fs::path& home) { chmod((home / configFile).c_str(), 0200); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.onlyAsRoot && geteuid() != 0) {
      std::cout << "skipped \"" << c.name << "\": it needs root to play another user\n";
      continue;
    }
    TearDown();
    SetUp();
    environmentChanges_ = c.prepare(home_);
    const fs::path errors = home_ / "stderr.txt";
    writeFile(errors, "");
    std::string before;
    if (fs::is_regular_file(settingsFile())) before = readFile(settingsFile());
    startProgram(asAnotherUserIfRoot(home_), errors.string());
    const auto window = client_->waitForWindowOfClass(kProgramClass, 15s);
    ASSERT_TRUE(window) << "the program's window did not show";
    clickControl(*window, "chkButton(0)");
    if (c.whileRunning) c.whileRunning(home_);
    EXPECT_TRUE(closeAndAnswer(*client_, *window, *programs_.back())) << "a message box";
    EXPECT_EQ(programs_.back()->waitFor(15s), 0);
    if (fs::is_regular_file(settingsFile())) chmod(settingsFile().c_str(), 0600);

    const auto lines = linesOf(errors);
    ASSERT_EQ(lines.size(), 1u) << readFile(errors);
    EXPECT_TRUE(lines[0].starts_with("pressomat: ")) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(c.earlierComeBack ? "brings back the choices saved before."
                                                     : "begins as a first start does."))
        << lines[0];
    if (fs::is_regular_file(settingsFile())) {
      EXPECT_EQ(readFile(settingsFile()), before) << "the old file stays, byte for byte";
    }
    if (fs::is_directory(settingsFile())) {
      EXPECT_EQ(filesIn(settingsFile()), std::vector<std::string>{"inside"});
      EXPECT_EQ(readFile(settingsFile() / "inside"), old);
    }
    if (fs::is_directory(settingsFile().parent_path())) {
      for (const auto& name : filesIn(settingsFile().parent_path())) {
        EXPECT_EQ(name, "settings.ini") << "no half-written file left behind";
      }
    }
    chmod(settingsFile().parent_path().c_str(), 0700);
    chmod((home_ / "home").c_str(), 0700);
  }
}

TEST_F(Robustness, ASaveAtASignalThatCannotBeMadeIsToldOnStandardErrorOnly) {
  fs::create_directories(settingsFile() / "inside");
  const fs::path errors = home_ / "stderr.txt";
  const Window window = startAndWaitForWindow(errors.string());
  clickControl(window, "chkButton(0)");
  kill(programs_.back()->pid(), SIGTERM);
  EXPECT_EQ(programs_.back()->waitFor(15s), 128 + SIGTERM) << "no message box holds it";
  const auto lines = linesOf(errors);
  ASSERT_EQ(lines.size(), 1u) << readFile(errors);
  EXPECT_TRUE(lines[0].starts_with("pressomat: ")) << lines[0];
  EXPECT_NE(lines[0].find("Is a directory"), std::string::npos) << lines[0];
}

TEST_F(Robustness, BehindTheUnsavedChoicesMessageNothingClicksOrToggles) {
  // A latched left button clicks every 100 ms; then a folder takes the
  // file's place, so the save at the close fails and the message shows.
  const Window window = startClicking(settingsText({"1", "0", "0", "0", "100", "2"}));
  ASSERT_TRUE(latchButton(1)) << "the latched button clicks";
  fs::remove(settingsFile());
  fs::create_directories(settingsFile() / "inside");
  // FLTK puts the message under the pointer: away from the recorder, so
  // that the clicks, if any came, would reach the recorder and not the box.
  xdotool({"mousemove", std::to_string(XvfbServer::kWidth - 20),
           std::to_string(XvfbServer::kHeight - 20)});
  client_->closeWindow(window);
  const std::optional<Window> box = waitForMessageBox(*client_, window, *programs_.back());
  ASSERT_TRUE(box) << "the message shows";

  pointAtRecorder();
  BellWatch bells(xvfb_->display());
  const auto behind = recordPresses(1s);
  EXPECT_TRUE(behind.empty()) << behind.size() << " clicks of the latched button in 1 s";
  tapKey("Scroll_Lock");
  EXPECT_EQ(bells.waitForCount(1, 500ms), 0) << "Scroll Lock toggles nothing";
  EXPECT_TRUE(client_->isViewable(*box)) << "the message waits for the user";
  client_->closeWindow(*box);
  EXPECT_EQ(programs_.back()->waitFor(15s), 0);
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

TEST_F(Robustness, ASecondStartBringsTheRunningWindowBackOnTopAndTouchesNothing) {
  // A saved active mode starts clicking at once, minimised.
  writeFile(settingsFile(), settingsText({"1", "0", "0", "0", "250", "2"}));
  const Window window = startAndWaitForWindow();
  ASSERT_EQ(client_->waitForWindowName(window, kStarted, 15s), kStarted);
  ASSERT_TRUE(client_->askedToBeMinimised(window));
  // There is no window manager here: play its part, then cover the place.
  const auto place = client_->geometry(window);
  client_->minimiseAsAWindowManager(window);
  ASSERT_FALSE(client_->isViewable(window));
  const Window cover =
      client_->openCover(0, 0, place.x + place.width + 50, place.y + place.height + 50);

  struct stat before {};
  ASSERT_EQ(stat(settingsFile().c_str(), &before), 0);
  const std::string text = readFile(settingsFile());

  ChildProcess& second = startProgram();
  EXPECT_EQ(second.waitFor(15s), 0) << "the second start ends at once";
  EXPECT_TRUE(eventually([&] { return client_->isViewable(window); }, 15s))
      << "the running instance's window is back";
  EXPECT_TRUE(client_->isAbove(window, cover)) << "and above the window that covered it";
  EXPECT_EQ(client_->windowsOfClass(kProgramClass), std::vector<Window>{window})
      << "the second start made no window of its own";
  EXPECT_TRUE(programs_.front()->running());

  struct stat after {};
  ASSERT_EQ(stat(settingsFile().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was not replaced";
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(readFile(settingsFile()), text);
}

TEST_F(Robustness, ARunWritesNothingButItsOwnFilesInAFreshHome) {
  // The home as a new user's, with the config folder found through HOME.
  fs::remove_all(home_ / "config");
  environmentChanges_ = {{"HOME", home_.string()}, {"XDG_CONFIG_HOME", ""}};
  const Window window = startAndWaitForWindow();
  // The usual things: choices, a rest of the pointer over the labels with
  // tool-tips, Start and a pause, then closing.
  clickControl(window, "chkButton(0)");
  clickControl(window, "optSetting(2)");
  for (const char* label : {"Label2", "lblDelay", "lblStat(0)"}) {
    const auto origin = client_->geometry(window);
    const auto at = test_support::controlPlace(label);
    xdotool({"mousemove", std::to_string(origin.x + at.centreX()),
             std::to_string(origin.y + at.centreY())});
    std::this_thread::sleep_for(1500ms);  // long enough for a tool-tip to show
  }
  clickControl(window, "chkStart");
  ASSERT_EQ(client_->waitForWindowName(window, kStarted, 15s), kStarted);
  tapKey("Scroll_Lock");
  client_->closeWindow(window);
  ASSERT_EQ(programs_.back()->waitFor(15s), 0);

  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(home_)) {
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), home_).string());
  }
  std::sort(files.begin(), files.end());
  // The lock stays in the runtime folder: the kernel, not the file, holds it.
  EXPECT_EQ(files,
            (std::vector<std::string>{".config/pressomat/settings.ini", "runtime/pressomat.lock"}));
  EXPECT_FALSE(fs::exists(home_ / ".fltk")) << "FLTK's preferences are not ours to write";
}

}  // namespace
}  // namespace pressomat::e2e
