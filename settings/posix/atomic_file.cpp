#include "settings/posix/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace pressomat {
namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // Keeps errno: it says why the work with the file failed, not how the
  // close went.
  ~Fd() {
    const int error = errno;
    close();
    errno = error;
  }
  int get() const { return fd_; }
  bool close() {
    if (fd_ < 0) return true;
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no
// reason to call the write failed.
void syncFolder(const std::filesystem::path& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

// A writer killed between creating its temporary file and the rename leaves
// that file behind. Only one instance writes, so once our own rename is done
// any other temporary of this file is such a leftover.
void removeLeftoverTemporaries(const std::filesystem::path& folder, const std::string& prefix) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
        entry.is_regular_file(error) && !entry.is_symlink(error)) {
      ::unlink(entry.path().c_str());
    }
  }
}

}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes) {
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return std::nullopt;
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) return text;
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      errno = EFBIG;
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

bool makePrivateFolders(const std::filesystem::path& folder) {
  std::filesystem::path partial;
  for (const auto& part : folder) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) return true;
  errno = ENOTDIR;  // so the caller can say why
  return false;
}

bool replaceFileAtomically(const std::filesystem::path& file, std::string_view contents) {
  const std::filesystem::path folder = file.parent_path();
  const std::string prefix = "." + file.filename().string() + ".";
  std::string name = (folder / (prefix + "XXXXXX")).string();
  std::vector<char> templ(name.begin(), name.end());
  templ.push_back('\0');

  Fd fd(::mkostemp(templ.data(), O_CLOEXEC));
  if (fd.get() < 0) return false;
  const std::string temporary(templ.data());

  struct stat old {};
  const bool kept = ::stat(file.c_str(), &old) != 0 || ::fchmod(fd.get(), old.st_mode & 07777) == 0;
  const bool ok = kept && writeAll(fd.get(), contents) && ::fsync(fd.get()) == 0 && fd.close() &&
                  ::rename(temporary.c_str(), file.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  const auto here = folder.empty() ? std::filesystem::path(".") : folder;
  removeLeftoverTemporaries(here, prefix);
  syncFolder(here);
  return true;
}

}  // namespace pressomat
