// One running program per user: an exclusive, non-blocking flock on a lock
// file. The kernel drops the lock when the holder ends, crash included, so a
// stale file never keeps the next start out.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>

namespace pressomat {

// The folder for the lock file: $XDG_RUNTIME_DIR when it is set to an
// absolute path, else "<fallbackBase>/pressomat-<uid>", created with mode
// 0700 when missing. nullopt when that folder is not a real folder of the
// user's own that only the user can write (a link, another owner, or open to
// others could let someone else hold or swap our lock).
std::optional<std::filesystem::path> lockFolder(const char* runtimeDir,
                                                const std::filesystem::path& fallbackBase,
                                                uid_t uid);

class SingleInstanceLock {
 public:
  enum class State { held, heldByAnother, failed };

  // Takes the lock at once or not at all. The descriptor is close-on-exec,
  // so a program we start (the web browser) never inherits the lock.
  explicit SingleInstanceLock(const std::filesystem::path& lockFile);
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
  ~SingleInstanceLock();

  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = State::failed;
};

}  // namespace pressomat
