// A settings store in memory, for tests. It records every write in order
// and can make reads or writes of chosen keys fail.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "settings/settings_store.h"

namespace pressomat {

class MemorySettingsStore final : public SettingsStore {
 public:
  struct Write {
    std::string key;
    std::string value;
    friend bool operator==(const Write&, const Write&) = default;
  };

  // Stores under the program's own application and section.
  void put(const std::string& key, const std::string& value);
  // What is stored under the program's application and section.
  std::optional<std::string> get(const std::string& key) const;
  std::size_t size() const { return values_.size(); }

  std::set<std::string> failingReads;
  std::set<std::string> failingWrites;
  // finishWrites() fails, as a file that cannot be replaced does.
  bool finishFails = false;
  // What nextStartChoices() answers.
  NextStartChoices nextStart = NextStartChoices::savedBefore;
  int finishes() const { return finishes_; }
  const std::vector<Write>& writes() const { return writes_; }
  int reads() const { return reads_; }

  std::optional<std::string> readSetting(const std::string& app, const std::string& section,
                                         const std::string& key, int defaultValue) override;
  bool writeSetting(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& value) override;
  bool finishWrites() override;
  std::string lastProblem() const override { return lastProblem_; }
  NextStartChoices nextStartChoices() const override { return nextStart; }

 private:
  using Address = std::tuple<std::string, std::string, std::string>;
  std::map<Address, std::string> values_;
  std::vector<Write> writes_;
  int reads_ = 0;
  int finishes_ = 0;
  std::string lastProblem_;
};

}  // namespace pressomat
