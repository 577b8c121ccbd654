// Starting programs for the tests: in the background, or to the end with
// their output, always with a bound on the wait.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace pressomat::e2e {

using Environment = std::vector<std::string>;  // "NAME=value" entries

// The current environment with `overrides` put in place of same-named entries.
Environment environmentWith(const Environment& overrides);

// Starts `argv` in the background, its output going to `outputPath`.
pid_t spawnProgram(const std::vector<std::string>& argv, const Environment& environment,
                   const std::string& outputPath = "/dev/null");

struct RunResult {
  bool finished = false;  // false: it was killed at the time limit
  int exitCode = -1;
  std::string output;  // standard output and error, interleaved
};
RunResult runProgram(const std::vector<std::string>& argv, const Environment& environment,
                     std::chrono::milliseconds limit);

// The exit code once the program has ended, nullopt if it still runs when
// `limit` has passed.
std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds limit);
void killAndReap(pid_t pid);

}  // namespace pressomat::e2e
