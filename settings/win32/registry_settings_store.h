// SettingsStore in the current user's registry: each value is a string
// under HKEY_CURRENT_USER\Software\<application>\<section>. The writes of a
// save are gathered and put in by finishWrites() all together or not at all
// (all_or_nothing_save.h), so a refused save leaves the choices saved
// before.
#pragma once

#include <string>
#include <vector>

#include "settings/settings_store.h"

namespace pressomat::win32 {

class RegistrySettingsStore final : public SettingsStore {
 public:
  std::optional<std::string> readSetting(const std::string& app, const std::string& section,
                                         const std::string& key, int defaultValue) override;
  // Gathers the write for finishWrites(); a later write of the same value
  // replaces it.
  bool writeSetting(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& value) override;
  bool finishWrites() override;
  std::string lastProblem() const override { return lastProblem_; }
  NextStartChoices nextStartChoices() const override { return nextStart_; }

  struct Write {
    std::string app, section, key, value;
  };

 private:
  std::vector<Write> gathered_;
  std::string lastProblem_;
  NextStartChoices nextStart_ = NextStartChoices::savedBefore;
};

}  // namespace pressomat::win32
