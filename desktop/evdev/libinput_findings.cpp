#include "desktop/evdev/libinput_findings.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/evdev/virtual_mouse_name.h"

namespace pressomat::evdev {
namespace fs = std::filesystem;
using Time = LibinputFindings::Time;

namespace {

fs::path under(const fs::path& root, const fs::path& path) { return root / path.relative_path(); }

std::optional<std::string> readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

template <typename Number>
std::optional<Number> numberIn(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The names of a folder's entries that start with `prefix`.
std::vector<std::string> entriesStartingWith(const fs::path& folder, std::string_view prefix) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (name.starts_with(prefix)) names.push_back(std::move(name));
  }
  return names;
}

fs::path procOf(const fs::path& root, pid_t pid) { return root / "proc" / std::to_string(pid); }

std::optional<Time> startOf(const fs::path& root, pid_t pid) {
  const auto stat = readText(procOf(root, pid) / "stat");
  // The name in parentheses may hold spaces and parentheses of its own.
  const auto nameEnd = stat ? stat->rfind(')') : std::string::npos;
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(stat->substr(nameEnd + 1));
  // The start, in clock ticks after boot, is the 20th field after the name.
  std::string field;
  for (int i = 0; i < 20; ++i) fields >> field;
  const auto ticks = numberIn<long long>(field);
  std::optional<long long> bootSeconds;
  if (const auto procStat = readText(root / "proc" / "stat")) {
    for (const std::string& line : linesOf(*procStat)) {
      if (line.starts_with("btime ")) bootSeconds = numberIn<long long>(line.substr(6));
    }
  }
  const long hz = sysconf(_SC_CLK_TCK);
  if (!fields || !ticks || !bootSeconds || hz <= 0) return std::nullopt;
  return Time(std::chrono::seconds(*bootSeconds)) +
         std::chrono::duration_cast<Time::duration>(
             std::chrono::microseconds(*ticks * 1000000 / hz));
}

struct MappedLibrary {
  std::string path;
  unsigned long long inode = 0;
  bool replaced = false;  // the file was deleted or replaced since it was loaded
};

std::optional<MappedLibrary> mappedLibinput(const fs::path& root, pid_t pid) {
  const auto maps = readText(procOf(root, pid) / "maps");
  if (!maps) return std::nullopt;
  constexpr std::string_view kDeleted = " (deleted)";
  for (const std::string& line : linesOf(*maps)) {
    // address, permissions, offset, device, inode, then the path.
    std::istringstream fields(line);
    std::string skipped, inode, path;
    fields >> skipped >> skipped >> skipped >> skipped >> inode;
    std::getline(fields >> std::ws, path);
    if (!path.starts_with('/')) continue;
    MappedLibrary library{path, numberIn<unsigned long long>(inode).value_or(0), false};
    if (path.ends_with(kDeleted)) {
      library.path.resize(path.size() - kDeleted.size());
      library.replaced = true;
    }
    if (fs::path(library.path).filename().string().starts_with("libinput.so")) return library;
  }
  return std::nullopt;
}

std::vector<pid_t> childrenOf(const fs::path& root, pid_t pid) {
  std::vector<pid_t> children;
  const fs::path tasks = procOf(root, pid) / "task";
  for (const std::string& task : entriesStartingWith(tasks, "")) {
    std::istringstream listed(readText(tasks / task / "children").value_or(""));
    for (pid_t child; listed >> child;) children.push_back(child);
  }
  return children;
}

// The names a package database may list the file by: with a merged /usr,
// /lib is /usr/lib.
bool listsFile(const std::string& list, const std::string& path) {
  const std::string shortPath = path.starts_with("/usr/") ? path.substr(4) : path;
  for (const std::string& line : linesOf(list)) {
    if (line == path || line == shortPath) return true;
  }
  return false;
}

std::optional<std::string> fieldOf(const std::string& paragraph, std::string_view name) {
  for (const std::string& line : linesOf(paragraph)) {
    if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
      const auto value = line.find_first_not_of(' ', name.size() + 1);
      return value == std::string::npos ? std::string() : line.substr(value);
    }
  }
  return std::nullopt;
}

std::optional<LibinputVersion> dpkgVersion(const fs::path& root, const std::string& path) {
  const fs::path info = root / "var/lib/dpkg/info";
  std::string owner;
  for (const std::string& name : entriesStartingWith(info, "libinput")) {
    if (name.ends_with(".list") && listsFile(readText(info / name).value_or(""), path)) {
      owner = name.substr(0, name.size() - 5);
    }
  }
  if (owner.empty()) return std::nullopt;
  const auto colon = owner.find(':');
  const std::string package = owner.substr(0, colon);
  const std::string arch = colon == std::string::npos ? "" : owner.substr(colon + 1);
  const std::string status = readText(root / "var/lib/dpkg/status").value_or("");
  // Paragraphs, one a package, apart by an empty line.
  for (std::size_t start = 0; start < status.size();) {
    std::size_t end = status.find("\n\n", start);
    if (end == std::string::npos) end = status.size();
    const std::string paragraph = status.substr(start, end - start);
    start = end + 2;
    if (fieldOf(paragraph, "Package") != package) continue;
    if (!arch.empty() && fieldOf(paragraph, "Architecture") != arch) continue;
    if (!fieldOf(paragraph, "Status").value_or("").ends_with(" installed")) continue;
    if (const auto version = fieldOf(paragraph, "Version")) return upstreamVersion(*version);
  }
  return std::nullopt;
}

std::optional<LibinputVersion> pacmanVersion(const fs::path& root, const std::string& path) {
  const fs::path local = root / "var/lib/pacman/local";
  // pacman lists files without the leading slash.
  const std::string listed = fs::path(path).relative_path().string();
  for (const std::string& name : entriesStartingWith(local, "libinput")) {
    if (!listsFile(readText(local / name / "files").value_or(""), listed)) continue;
    const auto desc = linesOf(readText(local / name / "desc").value_or(""));
    for (std::size_t i = 0; i + 1 < desc.size(); ++i) {
      if (desc[i] == "%VERSION%") return upstreamVersion(desc[i + 1]);
    }
  }
  return std::nullopt;
}

// The version of the package the loaded library came from, if it is still
// the file the package put there.
std::optional<LibinputVersion> packagedVersion(const fs::path& root, const MappedLibrary& library) {
  struct stat info {};
  if (library.replaced || ::stat(under(root, library.path).c_str(), &info) != 0 ||
      info.st_ino != library.inode) {
    return std::nullopt;
  }
  if (const auto version = dpkgVersion(root, library.path)) return version;
  return pacmanVersion(root, library.path);
}

std::optional<Time> quirksSince(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  const std::string match = std::string("MatchName=") + kVirtualMouseName;
  const auto lines = linesOf(readText(file).value_or(""));
  if (std::find(lines.begin(), lines.end(), match) == lines.end()) return std::nullopt;
  // The change time: a package keeps the modification time the file had
  // when it was built, while putting it in place sets the change time.
  return Time(std::chrono::duration_cast<Time::duration>(
      std::chrono::seconds(info.st_ctim.tv_sec) + std::chrono::nanoseconds(info.st_ctim.tv_nsec)));
}

std::optional<pid_t> waylandCompositor(const char* display, const char* runtimeDir) {
  std::string path = display;
  if (!path.starts_with('/')) {
    if (!runtimeDir || runtimeDir[0] != '/') return std::nullopt;
    path = std::string(runtimeDir) + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // Non-blocking: a compositor that does not take connections must not hold
  // the start up.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::optional<pid_t> pid;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    pid = peerProcess(fd);
  }
  close(fd);
  return pid;
}

}  // namespace

std::optional<pid_t> peerProcess(int socketFd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0) {
    return std::nullopt;
  }
  return peer.pid;
}

std::optional<pid_t> desktopServer(const char* waylandDisplay, const char* runtimeDir,
                                   int xConnection) {
  if (waylandDisplay && waylandDisplay[0] != '\0') {
    return waylandCompositor(waylandDisplay, runtimeDir);
  }
  if (xConnection >= 0) return peerProcess(xConnection);
  return std::nullopt;
}

LibinputFindings findLibinput(std::optional<pid_t> server, const fs::path& quirksFile,
                              const fs::path& root) {
  LibinputFindings found;
  found.quirksSince = quirksSince(under(root, quirksFile));
  if (!server) return found;
  pid_t reader = *server;
  auto library = mappedLibinput(root, reader);
  if (!library) {
    for (pid_t child : childrenOf(root, reader)) {
      library = mappedLibinput(root, child);
      if (library) {
        reader = child;
        break;
      }
    }
  }
  if (!library) return found;
  found.runsLibinput = true;
  found.version = packagedVersion(root, *library);
  found.started = startOf(root, reader);
  return found;
}

}  // namespace pressomat::evdev
