#include "settings/posix/ini_file_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace pressomat {
namespace {

namespace fs = std::filesystem;

using test_support::readFile;
using test_support::TempFolder;
using test_support::writeFile;

std::optional<std::string> read(IniFileStore& store, const char* key, int defaultValue) {
  return store.readSetting("Pressomat!", "Settings", key, defaultValue);
}

bool write(IniFileStore& store, const char* key, const char* value) {
  return store.writeSetting("Pressomat!", "Settings", key, value);
}

TEST(SettingsFilePath, FollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<fs::path> expected;
  } cases[] = {
      {"/cfg", "/home/u", fs::path("/cfg/pressomat/settings.ini")},
      {nullptr, "/home/u", fs::path("/home/u/.config/pressomat/settings.ini")},
      {"", "/home/u", fs::path("/home/u/.config/pressomat/settings.ini")},
      {"relative/cfg", "/home/u", fs::path("/home/u/.config/pressomat/settings.ini")},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "relative", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(settingsFilePath(c.xdg, c.home), c.expected);
  }
}

TEST(SettingsFilePath, WithoutHomeTheAccountsHomeStandsIn) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* accountHome;
    std::optional<fs::path> expected;
  } cases[] = {
      {nullptr, nullptr, "/home/acct", fs::path("/home/acct/.config/pressomat/settings.ini")},
      {nullptr, "", "/home/acct", fs::path("/home/acct/.config/pressomat/settings.ini")},
      {"/cfg", nullptr, "/home/acct", fs::path("/cfg/pressomat/settings.ini")},
      {nullptr, "/home/u", "/home/acct", fs::path("/home/u/.config/pressomat/settings.ini")},
      // A HOME that is set but useless is the user's choice: no guessing.
      {nullptr, "relative", "/home/acct", std::nullopt},
      {nullptr, nullptr, "relative", std::nullopt},
      {nullptr, nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + " " +
                 (c.accountHome ? c.accountHome : "(none)"));
    EXPECT_EQ(settingsFilePath(c.xdg, c.home, c.accountHome), c.expected);
  }
}

TEST(IniFileStore, MissingFileAndMissingKeysReadAsTheDefault) {
  TempFolder temp;
  IniFileStore store(temp.path() / "pressomat" / "settings.ini");
  EXPECT_EQ(read(store, "Delay", 1), "1");
  EXPECT_EQ(read(store, "Option", 0), "0");
  EXPECT_FALSE(fs::exists(temp.path() / "pressomat")) << "reading creates nothing";
}

TEST(IniFileStore, WriteCreatesAPrivateFolderAndKeepsOtherContent) {
  TempFolder temp;
  const fs::path file = temp.path() / "config" / "pressomat" / "settings.ini";
  IniFileStore store(file);
  ASSERT_TRUE(write(store, "Delay", "1000"));
  ASSERT_TRUE(write(store, "Option", "2"));
  EXPECT_EQ(readFile(file), "[Settings]\nDelay=1000\nOption=2\n");
  struct stat info {};
  ASSERT_EQ(stat(file.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  writeFile(file, "[Other]\nKeep=yes\n\n[Settings]\nDelay=5\n");
  ASSERT_TRUE(write(store, "Delay", "7"));
  EXPECT_EQ(readFile(file), "[Other]\nKeep=yes\n\n[Settings]\nDelay=7\n");
  EXPECT_EQ(read(store, "Delay", 1), "7");
}

TEST(IniFileStore, TheFileIsReadOnceForAllTheReadsOfAStart) {
  TempFolder temp;
  const fs::path file = temp.path() / "settings.ini";
  writeFile(file, "[Settings]\nDelay=5\nOption=2\n");
  IniFileStore store(file);
  ASSERT_EQ(read(store, "Delay", 1), "5");

  // Changed, then gone, behind the store's back: the first read served all.
  writeFile(file, "[Settings]\nDelay=9\nOption=3\n");
  EXPECT_EQ(read(store, "Option", 0), "2");
  fs::remove(file);
  EXPECT_EQ(read(store, "Delay", 1), "5");
  EXPECT_EQ(read(store, "Mode", 4), "4") << "a key the file lacks still reads as the default";

  // The next start reads the file as it is then.
  writeFile(file, "[Settings]\nDelay=9\n");
  IniFileStore nextStart(file);
  EXPECT_EQ(read(nextStart, "Delay", 1), "9");
}

TEST(IniFileStore, AReadAfterAWriteSeesTheFileAsWritten) {
  TempFolder temp;
  const fs::path file = temp.path() / "settings.ini";
  writeFile(file, "[Settings]\nDelay=5\n");
  IniFileStore store(file);
  ASSERT_EQ(read(store, "Delay", 1), "5");

  // An edit made while the program ran is kept by the write and seen after.
  writeFile(file, "[Settings]\nDelay=8\n");
  ASSERT_TRUE(write(store, "Option", "3"));
  EXPECT_EQ(read(store, "Delay", 1), "8");
  EXPECT_EQ(read(store, "Option", 0), "3");

  store.holdWrites();
  ASSERT_TRUE(write(store, "Delay", "1000"));
  ASSERT_TRUE(store.commitHeldWrites());
  fs::remove(file);
  EXPECT_EQ(read(store, "Delay", 1), "1000") << "the committed text is what the store knows";
  EXPECT_EQ(read(store, "Option", 0), "3");
}

TEST(IniFileStore, HeldWritesReachTheFileTogetherAtTheCommit) {
  TempFolder temp;
  const fs::path file = temp.path() / "pressomat" / "settings.ini";
  IniFileStore store(file);

  store.holdWrites();
  EXPECT_TRUE(store.commitHeldWrites());
  EXPECT_FALSE(fs::exists(file.parent_path())) << "nothing held, nothing written";

  store.holdWrites();
  ASSERT_TRUE(write(store, "Delay", "1000"));
  // Written behind the held ones' back, say by a text editor.
  fs::create_directories(file.parent_path());
  writeFile(file, "[Other]\nKeep=yes\n");
  ASSERT_TRUE(write(store, "Option", "2"));
  EXPECT_EQ(read(store, "Delay", 1), "1000") << "reads see the held writes";
  EXPECT_EQ(readFile(file), "[Other]\nKeep=yes\n") << "the file waits for the commit";

  EXPECT_TRUE(store.commitHeldWrites());
  // The file as it was at the first held write, plus both values.
  EXPECT_EQ(readFile(file), "[Settings]\nDelay=1000\nOption=2\n");

  ASSERT_TRUE(write(store, "Delay", "3"));
  EXPECT_EQ(readFile(file), "[Settings]\nDelay=3\nOption=2\n") << "after the commit, at once";
}

TEST(IniFileStore, AHeldWriteThatFailsFailsTheCommit) {
  TempFolder temp;
  const fs::path file = temp.path() / "settings.ini";
  writeFile(file, "[Settings]\nDelay=5\n");
  IniFileStore store(file);
  store.holdWrites();
  EXPECT_FALSE(write(store, "Delay", "1\n[Evil]"));
  EXPECT_TRUE(write(store, "Option", "1"));
  EXPECT_FALSE(store.commitHeldWrites());
  EXPECT_EQ(readFile(file), "[Settings]\nDelay=5\nOption=1\n") << "the good writes still land";
}

TEST(IniFileStore, ReplacesTheFileWholeAndLeavesNoTemporaryFiles) {
  TempFolder temp;
  const fs::path file = temp.path() / "settings.ini";
  writeFile(file, "[Settings]\nDelay=5\n");
  chmod(file.c_str(), 0640);
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);

  IniFileStore store(file);
  ASSERT_TRUE(write(store, "Delay", "6"));
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino) << "a new file renamed over the old one";
  EXPECT_EQ(after.st_mode & 0777, 0640u) << "the file's mode is kept";
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(temp.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(IniFileStore, AWriteClearsTemporariesLeftByAKilledWriter) {
  TempFolder temp;
  const fs::path file = temp.path() / "settings.ini";
  writeFile(temp.path() / ".settings.ini.Ab12Cd", "[Settings]\nDel");
  writeFile(temp.path() / ".settings.ini.notours", "kept");
  writeFile(temp.path() / "other.ini", "kept");
  IniFileStore store(file);
  ASSERT_TRUE(write(store, "Delay", "6"));
  EXPECT_FALSE(fs::exists(temp.path() / ".settings.ini.Ab12Cd"));
  EXPECT_TRUE(fs::exists(temp.path() / ".settings.ini.notours"));
  EXPECT_TRUE(fs::exists(temp.path() / "other.ini"));
  EXPECT_EQ(readFile(file), "[Settings]\nDelay=6\n");
}

TEST(IniFileStore, GarbledFileReadsAsDefaultsAndIsWrittenClean) {
  TempFolder temp;
  const fs::path file = temp.path() / "settings.ini";
  std::string junk("\x00\xff\xfe\x01=\x02\n", 7);
  junk += std::string(100000, 'Z') + "\nOption=2\n[Settings\nDelay=9\n";
  writeFile(file, junk);

  IniFileStore store(file);
  EXPECT_EQ(read(store, "Option", 0), "0");
  EXPECT_EQ(read(store, "Delay", 1), "1");
  ASSERT_TRUE(write(store, "Delay", "1"));
  // Well-formed lines outside any section stay; they are not ours to drop.
  EXPECT_EQ(readFile(file), "Option=2\nDelay=9\n\n[Settings]\nDelay=1\n");
}

TEST(IniFileStore, AFileTooBigToBeOursReadsAsNothingStored) {
  TempFolder temp;
  const fs::path file = temp.path() / "settings.ini";
  std::string text = "[Settings]\nDelay=5\n";
  while (text.size() <= IniFileStore::kMaxFileBytes) text += "; padding padding padding\n";
  writeFile(file, text);
  IniFileStore store(file);
  EXPECT_EQ(read(store, "Delay", 1), "1");
}

TEST(IniFileStore, AFileThatCannotBeReadWholeAtASaveIsLeftAsItIs) {
  // What the file holds besides our keys is unknown then: a save over it
  // would keep our keys alone. Both ways of writing fail and say why.
  std::string big = "[Other]\nKeep=yes\n\n[Settings]\nDelay=5\n";
  while (big.size() <= IniFileStore::kMaxFileBytes) big += "; padding padding padding\n";
  struct Case {
    const char* name;
    std::string text;
    mode_t modeAtSave;
    const char* problem;
    bool permissionsHoldRootBack;
  };
  const Case cases[] = {
      {"over 1 MiB", big, 0600, "File too large", false},
      {"not readable", "[Other]\nKeep=yes\n\n[Settings]\nDelay=5\n", 0200, "Permission denied",
       true},
  };
  for (const Case& c : cases) {
    if (c.permissionsHoldRootBack && geteuid() == 0) {
      std::cout << "skipped \"" << c.name << "\" as root; the end-to-end tests play it\n";
      continue;
    }
    for (const bool held : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (held ? ", held writes" : ", a single write"));
      TempFolder temp;
      const fs::path file = temp.path() / "settings.ini";
      writeFile(file, c.text);
      IniFileStore store(file);
      read(store, "Delay", 1);  // the start read it as it was then
      chmod(file.c_str(), c.modeAtSave);
      if (held) {
        store.holdWrites();
        EXPECT_FALSE(write(store, "Delay", "7"));
        EXPECT_FALSE(store.finishWrites());
      } else {
        EXPECT_FALSE(write(store, "Delay", "7"));
      }
      EXPECT_NE(store.lastProblem().find(c.problem), std::string::npos) << store.lastProblem();
      EXPECT_NE(store.lastProblem().find(file.string()), std::string::npos) << "names the file";
      EXPECT_EQ(store.nextStartChoices(), NextStartChoices::firstStart)
          << "the next start cannot read it either";
      chmod(file.c_str(), 0600);
      EXPECT_EQ(readFile(file), c.text) << "byte for byte as it was";
      int entries = 0;
      for ([[maybe_unused]] const auto& e : fs::directory_iterator(temp.path())) ++entries;
      EXPECT_EQ(entries, 1) << "nothing left behind";
    }
  }
}

TEST(IniFileStore, AFolderThatCannotBeMadeLosesTheWriteQuietly) {
  TempFolder temp;
  writeFile(temp.path() / "blocker", "a file where a folder should be");
  IniFileStore store(temp.path() / "blocker" / "pressomat" / "settings.ini");
  EXPECT_FALSE(write(store, "Delay", "5"));
  EXPECT_EQ(read(store, "Delay", 1), "1");

  IniFileStore nowhere(std::nullopt);
  EXPECT_FALSE(write(nowhere, "Delay", "5"));
  EXPECT_EQ(read(nowhere, "Delay", 1), std::nullopt);
}

TEST(IniFileStore, AFinishThatCannotWriteSaysWhyAndLeavesTheFileAsItWas) {
  // Failures that hold for root too; the folders closed by permissions are
  // played by the end-to-end tests, as another user.
  struct Case {
    const char* name;
    std::function<std::optional<fs::path>(const fs::path&)> prepare;  // the file to use
    const char* problem;
    std::optional<std::string> delayAfter;  // what a read of Delay gives after the failure
    NextStartChoices nextStart;
  };
  const Case cases[] = {
      {"settings.ini is a folder",
       [](const fs::path& home) {
         fs::create_directories(home / "pressomat" / "settings.ini" / "inside");
         return std::optional(home / "pressomat" / "settings.ini");
       },
       "Is a directory", "1", NextStartChoices::firstStart},
      {"a file where the config folder should be",
       [](const fs::path& home) {
         writeFile(home / "pressomat", "kept");
         return std::optional(home / "pressomat" / "settings.ini");
       },
       "Not a directory", "1", NextStartChoices::firstStart},
      {"no place known", [](const fs::path&) { return std::optional<fs::path>(); },
       "no home folder", std::nullopt, NextStartChoices::firstStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    IniFileStore store(c.prepare(temp.path()));
    const auto before = fs::recursive_directory_iterator(temp.path());
    std::vector<fs::path> entriesBefore(fs::begin(before), fs::end(before));
    store.holdWrites();
    write(store, "Delay", "5");
    EXPECT_FALSE(store.finishWrites());
    EXPECT_NE(store.lastProblem().find(c.problem), std::string::npos) << store.lastProblem();
    const auto after = fs::recursive_directory_iterator(temp.path());
    EXPECT_EQ(std::vector<fs::path>(fs::begin(after), fs::end(after)), entriesBefore)
        << "nothing made, nothing left behind";
    EXPECT_EQ(read(store, "Delay", 1), c.delayAfter) << "a write that was lost is not read back";
    EXPECT_EQ(store.nextStartChoices(), c.nextStart);
  }
}

TEST(IniFileStore, AFinishWithNothingHeldWritesNothing) {
  TempFolder temp;
  const fs::path file = temp.path() / "settings.ini";
  IniFileStore store(file);
  EXPECT_TRUE(store.finishWrites());
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace pressomat
