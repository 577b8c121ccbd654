// Loaded into the program under test (LD_PRELOAD), it breaks the program's
// X connections at the moment the program itself (not a library it uses)
// sets Xlib's lost-connection handler: the display goes away just after
// the program is ready to notice it and while its window is being built,
// before the load step has run. Each X connection is shut down as a dying
// server would drop it; the next request meets the broken connection.
#include <X11/Xlib.h>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

bool isXConnection(int fd) {
  sockaddr_un peer{};
  socklen_t size = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return false;
  if (peer.sun_family != AF_UNIX || size <= offsetof(sockaddr_un, sun_path)) return false;
  // An abstract address starts with a null byte; either kind names the
  // X11-unix folder.
  const std::size_t length = size - offsetof(sockaddr_un, sun_path);
  return std::string_view(peer.sun_path, length).find(".X11-unix") != std::string_view::npos;
}

void breakXConnections() {
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) std::abort();
  while (const dirent* entry = readdir(fds)) {
    const int fd = std::atoi(entry->d_name);
    if (fd != dirfd(fds) && isXConnection(fd)) shutdown(fd, SHUT_RDWR);
  }
  closedir(fds);
}

// Whether `handler` lies in the program's own file rather than in a shared
// library (FLTK sets a handler of its own when it opens the display).
bool inTheProgram(XIOErrorHandler handler) {
  Dl_info where{};
  if (!handler || !dladdr(reinterpret_cast<void*>(handler), &where)) return false;
  return !where.dli_fname || std::strstr(where.dli_fname, ".so") == nullptr;
}

}  // namespace

extern "C" XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler) {
  using Real = XIOErrorHandler (*)(XIOErrorHandler);
  static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "XSetIOErrorHandler"));
  const XIOErrorHandler previous = real(handler);
  if (inTheProgram(handler)) breakXConnections();
  return previous;
}
