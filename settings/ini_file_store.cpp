#include "settings/ini_file_store.h"

#include <cstdlib>

#include "settings/atomic_file.h"
#include "settings/ini_document.h"

namespace pressomat {
namespace {

IniDocument loadDocument(const std::filesystem::path& file) {
  const auto text = readWholeFile(file, IniFileStore::kMaxFileBytes);
  return text ? IniDocument::parse(*text) : IniDocument{};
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
  if (auto value = loadDocument(*file_).get(section, key)) return value;
  return std::to_string(defaultValue);
}

bool IniFileStore::writeSetting(const std::string& /*app*/, const std::string& section,
                                const std::string& key, const std::string& value) {
  if (!file_) return false;
  IniDocument doc = loadDocument(*file_);
  return doc.set(section, key, value) && makePrivateFolders(file_->parent_path()) &&
         replaceFileAtomically(*file_, doc.render());
}

}  // namespace pressomat
