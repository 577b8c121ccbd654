// Starting and ending the programs an end-to-end test drives, every wait
// bounded.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pressomat::e2e {

using Environment = std::map<std::string, std::string>;

// This process's environment with `changes` applied (an empty value removes
// the variable).
Environment environmentWith(const Environment& changes);

class ChildProcess {
 public:
  // Starts `argv[0]` found on PATH, its standard error into `stderrFile`
  // when one is given. Throws std::runtime_error when it cannot.
  ChildProcess(const std::vector<std::string>& argv, const Environment& env,
               const std::string& stderrFile = {});
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ~ChildProcess();  // ends it if still running

  pid_t pid() const { return pid_; }
  // The exit status once it ended within `timeout`; nullopt while running.
  std::optional<int> waitFor(std::chrono::milliseconds timeout);
  bool running();
  // SIGTERM, then SIGKILL if it has not ended within a second.
  void stop();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs a short tool to its end; its exit status, or nullopt on timeout.
std::optional<int> runTool(const std::vector<std::string>& argv, const Environment& env,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace pressomat::e2e
