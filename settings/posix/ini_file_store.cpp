#include "settings/posix/ini_file_store.h"

#include <cstdlib>

#include "settings/ini_document.h"
#include "settings/posix/atomic_file.h"

namespace pressomat {
namespace {

IniDocument loadDocument(const std::filesystem::path& file) {
  const auto text = readWholeFile(file, IniFileStore::kMaxFileBytes);
  return text ? IniDocument::parse(*text) : IniDocument{};
}

bool save(const std::filesystem::path& file, const IniDocument& doc) {
  return makePrivateFolders(file.parent_path()) && replaceFileAtomically(file, doc.render());
}

}  // namespace

std::optional<std::filesystem::path> settingsFilePath(const char* xdgConfigHome, const char* home) {
  std::filesystem::path config;
  if (xdgConfigHome && xdgConfigHome[0] == '/') {
    config = xdgConfigHome;
  } else if (home && home[0] == '/') {
    config = std::filesystem::path(home) / ".config";
  } else {
    return std::nullopt;
  }
  return config / "pressomat" / "settings.ini";
}

std::optional<std::filesystem::path> settingsFilePath() {
  return settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::optional<std::string> IniFileStore::readSetting(const std::string& /*app*/,
                                                     const std::string& section,
                                                     const std::string& key, int defaultValue) {
  if (!file_) return std::nullopt;
  const IniDocument doc = held_ ? *held_ : loadDocument(*file_);
  if (auto value = doc.get(section, key)) return value;
  return std::to_string(defaultValue);
}

bool IniFileStore::writeSetting(const std::string& /*app*/, const std::string& section,
                                const std::string& key, const std::string& value) {
  if (!file_) return false;
  if (holding_) {
    // The file is read at the first held write, so edits made to it while
    // the program ran are kept.
    if (!held_) held_ = loadDocument(*file_);
    const bool ok = held_->set(section, key, value);
    heldWriteFailed_ = heldWriteFailed_ || !ok;
    return ok;
  }
  IniDocument doc = loadDocument(*file_);
  return doc.set(section, key, value) && save(*file_, doc);
}

void IniFileStore::holdWrites() { holding_ = true; }

bool IniFileStore::commitHeldWrites() {
  holding_ = false;
  // The writes that worked are saved even when another one failed.
  const bool saved = !held_ || save(*file_, *held_);
  const bool ok = saved && !heldWriteFailed_;
  held_.reset();
  heldWriteFailed_ = false;
  return ok;
}

}  // namespace pressomat
