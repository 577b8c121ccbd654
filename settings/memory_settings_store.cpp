#include "settings/memory_settings_store.h"

#include "settings/settings_keys.h"

namespace pressomat {

namespace {
std::tuple<std::string, std::string, std::string> ownAddress(const std::string& key) {
  return {std::string(settings_keys::kApp), std::string(settings_keys::kSection), key};
}
}  // namespace

void MemorySettingsStore::put(const std::string& key, const std::string& value) {
  values_[ownAddress(key)] = value;
}

std::optional<std::string> MemorySettingsStore::get(const std::string& key) const {
  const auto found = values_.find(ownAddress(key));
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> MemorySettingsStore::readSetting(const std::string& app,
                                                            const std::string& section,
                                                            const std::string& key,
                                                            int defaultValue) {
  ++reads_;
  if (failingReads.count(key) != 0) return std::nullopt;
  const auto found = values_.find({app, section, key});
  if (found == values_.end()) return std::to_string(defaultValue);
  return found->second;
}

bool MemorySettingsStore::writeSetting(const std::string& app, const std::string& section,
                                       const std::string& key, const std::string& value) {
  if (failingWrites.count(key) != 0) {
    lastProblem_ = "refused " + key;
    return false;
  }
  values_[{app, section, key}] = value;
  writes_.push_back({key, value});
  return true;
}

bool MemorySettingsStore::finishWrites() {
  ++finishes_;
  if (finishFails) lastProblem_ = "could not finish";
  return !finishFails;
}

}  // namespace pressomat
