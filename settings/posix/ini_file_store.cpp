#include "settings/posix/ini_file_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "settings/ini_document.h"
#include "settings/posix/atomic_file.h"

namespace pressomat {
namespace {

IniDocument loadDocument(const std::filesystem::path& file) {
  const auto text = readWholeFile(file, IniFileStore::kMaxFileBytes);
  return text ? IniDocument::parse(*text) : IniDocument{};
}

std::string because(const std::string& what, const std::filesystem::path& where, int error) {
  return what + " " + where.string() + ": " + std::strerror(error);
}

// The file as a save starts from; nullopt, with `problem` saying why, when
// a file is there that cannot be read whole (too big, or not ours to read):
// what it holds besides our keys is unknown, and a save over it would lose
// it. `readable` tells whether a start could read it as it is.
std::optional<IniDocument> loadForSave(const std::filesystem::path& file, std::string& problem,
                                       bool& readable) {
  const auto text = readWholeFile(file, IniFileStore::kMaxFileBytes);
  readable = text.has_value();
  if (text) return IniDocument::parse(*text);
  // Nothing there to lose; the save says why it cannot make the file, if
  // it cannot.
  if (errno == ENOENT || errno == ENOTDIR) return IniDocument{};
  problem = because("cannot read", file, errno);
  return std::nullopt;
}

// On failure `problem` says why, for the user.
bool save(const std::filesystem::path& file, const IniDocument& doc, std::string& problem) {
  if (!makePrivateFolders(file.parent_path())) {
    problem = because("cannot make the folder", file.parent_path(), errno);
    return false;
  }
  if (!replaceFileAtomically(file, doc.render())) {
    problem = because("cannot write", file, errno);
    return false;
  }
  return true;
}

constexpr const char* kNoPlace = "no home folder is known to keep them in";

// The home of the user's entry in the password database, for a session
// without HOME; null when there is none.
const char* passwdHome() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry ? entry->pw_dir : nullptr;
}

}  // namespace

std::optional<std::filesystem::path> settingsFilePath(const char* xdgConfigHome, const char* home,
                                                      const char* accountHome) {
  std::filesystem::path config;
  if (xdgConfigHome && xdgConfigHome[0] == '/') {
    config = xdgConfigHome;
  } else if (home && home[0] == '/') {
    config = std::filesystem::path(home) / ".config";
  } else if ((!home || !home[0]) && accountHome && accountHome[0] == '/') {
    config = std::filesystem::path(accountHome) / ".config";
  } else {
    return std::nullopt;
  }
  return config / "pressomat" / "settings.ini";
}

std::optional<std::filesystem::path> settingsFilePath() {
  const char* home = std::getenv("HOME");
  const bool noHome = !home || !home[0];
  return settingsFilePath(std::getenv("XDG_CONFIG_HOME"), home, noHome ? passwdHome() : nullptr);
}

std::optional<std::string> IniFileStore::readSetting(const std::string& /*app*/,
                                                     const std::string& section,
                                                     const std::string& key, int defaultValue) {
  if (!file_) return std::nullopt;
  const IniDocument& doc = held_ ? *held_ : known();
  if (auto value = doc.get(section, key)) return value;
  return std::to_string(defaultValue);
}

bool IniFileStore::writeSetting(const std::string& /*app*/, const std::string& section,
                                const std::string& key, const std::string& value) {
  if (!file_) {
    lastProblem_ = kNoPlace;
    return false;
  }
  if (holding_) {
    // The file is read at the first held write, so edits made to it while
    // the program ran are kept.
    if (!heldStarted_) {
      heldStarted_ = true;
      held_ = loadForSave(*file_, lastProblem_, readableBefore_);
    }
    if (!held_) {
      heldWriteFailed_ = true;
      return false;
    }
    const bool ok = held_->set(section, key, value);
    if (!ok) lastProblem_ = "cannot store " + key;
    heldWriteFailed_ = heldWriteFailed_ || !ok;
    return ok;
  }
  // Read afresh rather than from what is known, so edits made to the file
  // while the program ran are kept.
  std::optional<IniDocument> loaded = loadForSave(*file_, lastProblem_, readableBefore_);
  if (!loaded) return false;
  IniDocument doc = std::move(*loaded);
  if (!doc.set(section, key, value)) {
    lastProblem_ = "cannot store " + key;
    return false;
  }
  if (!save(*file_, doc, lastProblem_)) return false;
  known_ = std::move(doc);
  return true;
}

const IniDocument& IniFileStore::known() {
  if (!known_) known_ = loadDocument(*file_);
  return *known_;
}

void IniFileStore::holdWrites() { holding_ = true; }

bool IniFileStore::commitHeldWrites() {
  holding_ = false;
  // The writes that worked are saved even when another one failed.
  const bool saved = !held_ || save(*file_, *held_, lastProblem_);
  if (held_ && saved) known_ = std::move(held_);
  const bool ok = saved && !heldWriteFailed_;
  held_.reset();
  heldStarted_ = false;
  heldWriteFailed_ = false;
  return ok;
}

bool IniFileStore::finishWrites() {
  if (!file_) {
    lastProblem_ = kNoPlace;
    return false;
  }
  return commitHeldWrites();
}

}  // namespace pressomat
