#include "linux_program/process/instance_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace pressomat {
namespace {

// The longest request read: a word and its newline fit well within it.
constexpr std::size_t kMaxLine = 32;
// How long a request may take to come whole. A later start writes its line
// at once, so this is room enough.
constexpr std::chrono::milliseconds kPatience{100};

std::optional<sockaddr_un> addressOf(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

bool fromOwnUser(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == ::getuid();
}

// Reads the request's line until its newline, kMaxLine bytes or the
// deadline, whichever comes first. The window waits meanwhile, so the
// deadline holds for the whole request: a sender that trickles its bytes
// gets no more time than one that sends nothing.
std::string readLine(int connection) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + kPatience;
  std::string text;
  char buffer[kMaxLine];
  while (text.size() < kMaxLine && !text.ends_with('\n')) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd readable{connection, POLLIN, 0};
    const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = ::read(connection, buffer, kMaxLine - text.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace

InstanceChannelListener::InstanceChannelListener(std::filesystem::path socketPath)
    : path_(std::move(socketPath)) {
  const auto address = addressOf(path_);
  if (!address) return;
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) return;
  ::unlink(path_.c_str());
  // The folder is the user's own already; the socket's mode says so again.
  const mode_t oldMask = ::umask(0177);
  const bool bound =
      ::bind(fd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
  ::umask(oldMask);
  if (!bound || ::listen(fd_, 8) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

InstanceChannelListener::~InstanceChannelListener() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(path_.c_str());
}

std::optional<InstanceCommand> InstanceChannelListener::takeCommand() {
  if (fd_ < 0) return std::nullopt;
  // Never blocking: each read waits only as long as the deadline leaves.
  const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (connection < 0) return std::nullopt;
  std::optional<InstanceCommand> command;
  if (fromOwnUser(connection)) command = parseInstanceCommand(readLine(connection));
  ::close(connection);
  return command;
}

bool sendInstanceCommand(const std::filesystem::path& socketPath, InstanceCommand command) {
  const auto address = addressOf(socketPath);
  if (!address) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // An instance that hangs, its queue full, must not keep this start from
  // ending: a Unix socket's connect and send wait at most this long.
  const timeval wait{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  const std::string line = instanceCommandLine(command);
  const bool sent =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
      ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
  ::close(fd);
  return sent;
}

}  // namespace pressomat
