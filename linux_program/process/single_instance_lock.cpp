#include "linux_program/process/single_instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace pressomat {

std::optional<std::filesystem::path> lockFolder(const char* runtimeDir,
                                                const std::filesystem::path& fallbackBase,
                                                uid_t uid) {
  if (runtimeDir && runtimeDir[0] == '/') return std::filesystem::path(runtimeDir);

  const std::filesystem::path folder = fallbackBase / ("pressomat-" + std::to_string(uid));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return std::nullopt;
  const bool safe = S_ISDIR(info.st_mode) && info.st_uid == uid && (info.st_mode & 022) == 0;
  if (!safe) return std::nullopt;
  return folder;
}

SingleInstanceLock::SingleInstanceLock(const std::filesystem::path& lockFile) {
  fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd_ < 0) return;
  int result;
  do {
    result = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    state_ = State::held;
  } else {
    state_ = errno == EWOULDBLOCK ? State::heldByAnother : State::failed;
  }
}

SingleInstanceLock::~SingleInstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace pressomat
