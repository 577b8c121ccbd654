// SettingsStore in the current user's registry: each value is a string
// under HKEY_CURRENT_USER\Software\<application>\<section>.
#pragma once

#include <string>

#include "settings/settings_store.h"

namespace pressomat::win32 {

class RegistrySettingsStore final : public SettingsStore {
 public:
  std::optional<std::string> readSetting(const std::string& app, const std::string& section,
                                         const std::string& key, int defaultValue) override;
  bool writeSetting(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& value) override;
  std::string lastProblem() const override { return lastProblem_; }

 private:
  std::string lastProblem_;
};

}  // namespace pressomat::win32
