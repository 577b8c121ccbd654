#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace pressomat::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// posix_spawn's file actions, freed with their owner.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;

  void emptyInput() { posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0); }
  // Appends what goes to `descriptor` (1 or 2) to `file`.
  void appendTo(int descriptor, const std::string& file) {
    posix_spawn_file_actions_addopen(&actions_, descriptor, file.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
  }
  void errorWithOutput() { posix_spawn_file_actions_adddup2(&actions_, 1, 2); }
  void outputTo(int descriptor) {
    posix_spawn_file_actions_adddup2(&actions_, descriptor, 1);
    posix_spawn_file_actions_adddup2(&actions_, descriptor, 2);
  }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

pid_t spawn(const std::vector<std::string>& argv, const Environment& env, FileActions& actions,
            bool ownProcessGroup) {
  std::vector<std::string> args(argv), vars;
  for (const auto& [name, value] : env) vars.push_back(name + "=" + value);
  std::vector<char*> argp, envp;
  for (auto& a : args) argp.push_back(a.data());
  for (auto& v : vars) envp.push_back(v.data());
  argp.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (ownProcessGroup) {
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  }
  pid_t pid = -1;
  const int result = posix_spawnp(&pid, argp[0], actions.get(), &attributes, argp.data(),
                                  envp.data());
  posix_spawnattr_destroy(&attributes);
  if (result != 0) throw std::runtime_error("cannot start " + argv.at(0));
  return pid;
}

// Reads whatever `descriptor` holds now, without waiting; false once it
// is closed.
bool drain(int descriptor, std::string& into) {
  pollfd readable{descriptor, POLLIN, 0};
  while (poll(&readable, 1, 0) > 0) {
    char buffer[4096];
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

}  // namespace

Environment environmentWith(const Environment& changes) {
  Environment env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value.empty()) {
      env.erase(name);
    } else {
      env[name] = value;
    }
  }
  return env;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Environment& env,
                           const ChildOptions& options)
    : ownProcessGroup_(options.ownProcessGroup) {
  FileActions actions;
  actions.emptyInput();
  if (!options.outputFile.empty()) actions.appendTo(1, options.outputFile);
  if (!options.errorFile.empty() && options.errorFile == options.outputFile) {
    actions.errorWithOutput();  // one stream of both, in the order written
  } else if (!options.errorFile.empty()) {
    actions.appendTo(2, options.errorFile);
  }
  pid_ = spawn(argv, env, actions, ownProcessGroup_);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), ownProcessGroup_(other.ownProcessGroup_), status_(other.status_) {
  other.pid_ = -1;
}

ChildProcess::~ChildProcess() { stop(); }

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
  if (status_ || pid_ < 0) return status_;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return status_;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool ChildProcess::running() { return pid_ >= 0 && !waitFor(std::chrono::milliseconds(0)); }

void ChildProcess::signal(int number) {
  if (ownProcessGroup_) ::kill(-pid_, number);
  ::kill(pid_, number);
}

void ChildProcess::stop() {
  if (!running()) return;
  signal(SIGTERM);
  if (waitFor(std::chrono::seconds(1))) return;
  kill();
}

void ChildProcess::kill() {
  if (!running()) return;
  signal(SIGKILL);
  waitFor(std::chrono::seconds(5));
}

RunResult runToEnd(const std::vector<std::string>& argv, const Environment& env,
                   std::chrono::milliseconds limit) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  FileActions actions;
  actions.emptyInput();
  actions.outputTo(ends[1]);
  pid_t pid = -1;
  try {
    pid = spawn(argv, env, actions, true);
  } catch (...) {
    close(ends[0]);
    close(ends[1]);
    throw;
  }
  close(ends[1]);
  ChildProcess child(pid, true);

  // Read until the output closes or the tool has ended: a tool that leaves
  // a child holding the pipe (wine does, with wineserver) is judged by its
  // own exit.
  RunResult result;
  const auto deadline = Clock::now() + limit;
  bool open = true;
  while (Clock::now() < deadline) {
    if (open) {
      pollfd readable{ends[0], POLLIN, 0};
      poll(&readable, 1, 20);
      open = drain(ends[0], result.output);
    }
    result.exitCode = child.waitFor(open ? std::chrono::milliseconds(0)
                                          : std::chrono::milliseconds(20));
    if (result.exitCode) break;
  }
  drain(ends[0], result.output);
  close(ends[0]);
  if (!result.exitCode) child.kill();
  return result;
}

}  // namespace pressomat::e2e
