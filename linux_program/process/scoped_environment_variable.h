// An environment variable set for a stretch of code and put back as it was
// afterwards, so that what the program starts later still sees the user's
// own value.
#pragma once

#include <optional>
#include <string>

namespace pressomat {

class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(std::string name, const std::string& value);
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;
  // Restores the earlier value, or removes the variable if it had none.
  ~ScopedEnvironmentVariable();

 private:
  std::string name_;
  std::optional<std::string> earlier_;
};

}  // namespace pressomat
