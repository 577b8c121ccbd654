#include "tests/e2e/windows/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

extern char** environ;

namespace pressomat::e2e {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<char*> pointers(const std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (const std::string& s : strings) result.push_back(const_cast<char*>(s.c_str()));
  result.push_back(nullptr);
  return result;
}

std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

pid_t spawnWith(const std::vector<std::string>& argv, const Environment& environment,
                posix_spawn_file_actions_t* actions) {
  std::vector<char*> args = pointers(argv);
  std::vector<char*> env = pointers(environment);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own process group, so killAndReap ends its children too.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, args[0], actions, &attributes, args.data(), env.data());
  posix_spawnattr_destroy(&attributes);
  if (error != 0) throw std::runtime_error("cannot start " + argv[0]);
  return pid;
}

}  // namespace

Environment environmentWith(const Environment& overrides) {
  Environment result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    for (const std::string& override : overrides) replaced |= nameOf(override) == nameOf(text);
    if (!replaced) result.push_back(text);
  }
  result.insert(result.end(), overrides.begin(), overrides.end());
  return result;
}

pid_t spawnProgram(const std::vector<std::string>& argv, const Environment& environment,
                   const std::string& outputPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const pid_t pid = spawnWith(argv, environment, &actions);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

RunResult runProgram(const std::vector<std::string>& argv, const Environment& environment,
                     std::chrono::milliseconds limit) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  const pid_t pid = spawnWith(argv, environment, &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);

  RunResult result;
  const auto deadline = Clock::now() + limit;
  // Read until the output closes; a program that leaves a child holding the
  // pipe (wine does, with wineserver) is judged by its own exit instead.
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd readable{pipeEnds[0], POLLIN, 0};
    const int ready = poll(&readable, 1, static_cast<int>(std::min<long>(left.count(), 50)));
    if (ready > 0) {
      char buffer[4096];
      const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      result.output.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // Take what is still in the pipe, then stop.
      char buffer[4096];
      ssize_t got = 0;
      while (poll(&readable, 1, 0) > 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(got));
      close(pipeEnds[0]);
      result.finished = true;
      result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return result;
    }
  }
  close(pipeEnds[0]);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (const auto code = waitForExit(pid, std::max(left, std::chrono::milliseconds(0)))) {
    result.finished = true;
    result.exitCode = *code;
  } else {
    killAndReap(pid);
  }
  return result;
}

std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void killAndReap(pid_t pid) {
  if (pid <= 0) return;
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  waitForExit(pid, std::chrono::seconds(5));
}

}  // namespace pressomat::e2e
