// Starting the programs a test or a benchmark drives: in the background, or
// to their end with their output, every wait bounded.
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

// How a background child starts. Its standard input is always empty.
struct ChildOptions {
  // Where its standard output goes, appended; empty: to ours.
  std::string outputFile;
  // Where its standard error goes, likewise; it may be the same file.
  std::string errorFile;
  // It leads a process group of its own, so that ending it ends what it
  // started too (Wine starts a process for each Windows program). Left
  // off, it stays in ours and so ends with us on Ctrl+C.
  bool ownProcessGroup = false;
};

struct RunResult {
  std::optional<int> exitCode;  // nullopt: still running at the time limit, and killed
  std::string output;           // standard output and error, interleaved
};

// Runs `argv` to its end, in a process group of its own that is killed
// whole at the time limit.
RunResult runToEnd(const std::vector<std::string>& argv, const Environment& env,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));

class ChildProcess {
 public:
  // Starts `argv[0]`, found on PATH. Throws std::runtime_error when it
  // cannot.
  ChildProcess(const std::vector<std::string>& argv, const Environment& env,
               const ChildOptions& options = {});
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ~ChildProcess();  // stops it if still running

  pid_t pid() const { return pid_; }
  // The exit status (128 + the signal's number when a signal ended it)
  // once it ended within `timeout`; nullopt while it runs.
  std::optional<int> waitFor(std::chrono::milliseconds timeout);
  bool running();
  // SIGTERM, then SIGKILL if it has not ended within a second.
  void stop();
  // SIGKILL at once, as a crash would.
  void kill();

 private:
  friend RunResult runToEnd(const std::vector<std::string>&, const Environment&,
                            std::chrono::milliseconds);
  ChildProcess(pid_t pid, bool ownProcessGroup) : pid_(pid), ownProcessGroup_(ownProcessGroup) {}
  void signal(int number);

  pid_t pid_ = -1;
  bool ownProcessGroup_ = false;
  std::optional<int> status_;
};

}  // namespace pressomat::e2e
