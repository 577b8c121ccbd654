// The per-user store of texts addressed by application, section and key.
#pragma once

#include <optional>
#include <string>

namespace pressomat {

// What a start reads after a save that failed.
enum class NextStartChoices {
  savedBefore,  // every value stored before, as it was
  mixed,        // some of the values of the failed save beside earlier ones
  firstStart,   // nothing it can read: the choices of a first start
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The stored text, or the decimal text of `defaultValue` when nothing is
  // stored there; nullopt when the read failed.
  virtual std::optional<std::string> readSetting(const std::string& app,
                                                 const std::string& section,
                                                 const std::string& key,
                                                 int defaultValue) = 0;
  // Stores `value`, replacing any earlier one and creating the application
  // and section as needed; false when the write failed.
  virtual bool writeSetting(const std::string& app, const std::string& section,
                            const std::string& key, const std::string& value) = 0;
  // Puts the writes made so far where they outlive the program, for a store
  // that gathers them first; false when that failed.
  virtual bool finishWrites() { return true; }
  // Why the last write or finish failed, in a few words for the user
  // ("cannot replace /path: Permission denied"); empty when not known.
  virtual std::string lastProblem() const { return {}; }
  // After a failed finish: what the next start will read.
  virtual NextStartChoices nextStartChoices() const { return NextStartChoices::savedBefore; }
};

}  // namespace pressomat
