// The settings store of the Linux program: an INI file of the user's,
// ${XDG_CONFIG_HOME:-$HOME/.config}/pressomat/settings.ini. The file belongs
// to this one program, so the application name picks nothing; sections and
// keys are those of the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "settings/ini_document.h"
#include "settings/settings_store.h"

namespace pressomat {

// Where the file lives, from the values of XDG_CONFIG_HOME and HOME (any
// may be null). A relative XDG_CONFIG_HOME is ignored, as the XDG base
// directory rules ask. Without HOME, or with it empty, `accountHome` (the
// home of the user's password entry) stands in; nullopt when no absolute
// folder is known.
std::optional<std::filesystem::path> settingsFilePath(const char* xdgConfigHome, const char* home,
                                                      const char* accountHome = nullptr);
// The same from this process's environment and the user's password entry.
std::optional<std::filesystem::path> settingsFilePath();

class IniFileStore final : public SettingsStore {
 public:
  // A file bigger than this is not a settings file of ours: it reads as
  // nothing stored, and a save leaves it as it is and fails.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // Without a path every read and write fails.
  explicit IniFileStore(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}

  // A missing, unreadable or garbled file, or a key it does not hold, reads
  // as the default. The file is read and parsed at the first read only: the
  // reads of a start all see it as it was then, and later ones see it as
  // this store last wrote it.
  std::optional<std::string> readSetting(const std::string& app, const std::string& section,
                                         const std::string& key, int defaultValue) override;
  // Rewrites the whole file atomically, keeping what it held besides;
  // while writes are held, changes the held text only. Fails, leaving the
  // file as it is, when a file is there that cannot be read whole: what it
  // holds besides would be lost.
  bool writeSetting(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& value) override;

  // Holds the writes that follow in memory until commitHeldWrites(), which
  // puts them in the file in one atomic replacement: the six values of a
  // save go in together, and a crash or a full disk halfway leaves the old
  // file whole rather than some keys new and some old. Reads see the held
  // writes.
  void holdWrites();
  // False when a held write failed or the file could not be replaced; true
  // with nothing held, and then the file is not touched.
  bool commitHeldWrites();
  // Commits what is held; false, too, when there is no file to write.
  bool finishWrites() override;
  std::string lastProblem() const override { return lastProblem_; }
  // A save that fails leaves the file as it was: the next start reads what
  // the save found, and begins afresh where that was no file it could read.
  NextStartChoices nextStartChoices() const override {
    return readableBefore_ ? NextStartChoices::savedBefore : NextStartChoices::firstStart;
  }

 private:
  // The file as last read or successfully written, read on first use.
  const IniDocument& known();

  std::optional<std::filesystem::path> file_;
  std::optional<IniDocument> known_;
  bool holding_ = false;
  // The file's text with the held writes, from the first of them on; none
  // when the file could not be read then, and nothing is saved.
  std::optional<IniDocument> held_;
  bool heldStarted_ = false;
  bool heldWriteFailed_ = false;
  std::string lastProblem_;
  // Whether the last save found a file a start could read.
  bool readableBefore_ = false;
};

}  // namespace pressomat
