// The Windows end-to-end tests' program: besides the tests, it makes the
// run's template Wine prefix and runs a Windows test program in a prefix of
// its own, for the steps CTest runs before and beside them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/e2e/windows/wine_session.h"

int main(int argc, char** argv) {
  // The test run's one template prefix, which every scenario copies.
  if (argc == 3 && std::string(argv[1]) == "--make-wine-prefix-template")
    return pressomat::e2e::makeWinePrefixTemplate(argv[2]);
  // A Windows test program (the core's unit tests) in a prefix of its own.
  if (argc == 3 && std::string(argv[1]) == "--run-under-wine") {
    pressomat::e2e::WineSession session;
    const auto run = session.wine({argv[2]}, std::chrono::minutes(2));
    std::fputs(run.output.c_str(), stdout);
    return run.exitCode.value_or(1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
