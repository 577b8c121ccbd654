#include "linux_program/process/scoped_environment_variable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pressomat {
namespace {

constexpr const char* kName = "PRESSOMAT_TEST_SCOPED_VARIABLE";

std::optional<std::string> current() {
  const char* value = std::getenv(kName);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(ScopedEnvironmentVariable, HoldsItsValueAndPutsBackWhatWasThereBefore) {
  struct Case {
    const char* what;
    std::optional<std::string> before;
  };
  const Case cases[] = {{"unset before", std::nullopt},
                        {"set before", "the user's own"},
                        {"set to nothing before", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.before) {
      setenv(kName, c.before->c_str(), 1);
    } else {
      unsetenv(kName);
    }
    {
      const ScopedEnvironmentVariable scoped(kName, "/dev/null");
      EXPECT_EQ(current(), "/dev/null");
    }
    EXPECT_EQ(current(), c.before);
  }
  unsetenv(kName);
}

}  // namespace
}  // namespace pressomat
