#include "desktop/evdev/input_devices.h"

#include <dirent.h>
#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>
#include <vector>

namespace pressomat::evdev {
namespace {

// epoll's tag for the inotify descriptor; devices have ids from 1.
constexpr std::uint64_t kChangesTag = 0;
constexpr std::uint64_t kAlsoWatchedTag = UINT64_MAX;

bool isEventNode(const std::string& name) { return name.rfind("event", 0) == 0; }

bool isRefusal(int error) { return error == EACCES || error == EPERM; }

std::string parentOf(const std::string& folder) {
  const auto slash = folder.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? "/" : folder.substr(0, slash);
}

std::string leafOf(const std::string& folder) {
  const auto slash = folder.find_last_of('/');
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

}  // namespace

InputDevices::InputDevices(std::string folder, InputDeviceListener& listener, NodeOpener opener)
    : folder_(std::move(folder)),
      listener_(listener),
      opener_(std::move(opener)),
      epoll_(epoll_create1(EPOLL_CLOEXEC)),
      inotify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (epoll_ < 0 || inotify_ < 0) {
    const int error = errno;
    if (epoll_ >= 0) ::close(epoll_);
    if (inotify_ >= 0) ::close(inotify_);
    throw std::system_error(error, std::generic_category(), "epoll or inotify");
  }
  epoll_event watch{};
  watch.events = EPOLLIN;
  watch.data.u64 = kChangesTag;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, inotify_, &watch);
  // The folder goes away with its last device on some systems.
  parentWatch_ = inotify_add_watch(inotify_, parentOf(folder_).c_str(), IN_CREATE | IN_MOVED_TO);
  watchFolder();
}

InputDevices::~InputDevices() {
  closeAll();
  ::close(inotify_);
  ::close(epoll_);
}

void InputDevices::watchFolder() {
  folderWatch_ = inotify_add_watch(inotify_, folder_.c_str(),
                                   IN_CREATE | IN_ATTRIB | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM);
}

std::vector<std::string> InputDevices::nodesIn() const {
  std::vector<std::string> names;
  DIR* folder = opendir(folder_.c_str());
  if (!folder) return names;
  while (const dirent* entry = readdir(folder)) {
    if (isEventNode(entry->d_name)) names.emplace_back(entry->d_name);
  }
  closedir(folder);
  return names;
}

void InputDevices::openLater(const std::string& name) {
  if (isRefusal(open(name))) listener_.nodeRefused(folder_ + "/" + name);
}

InputDevices::Opened InputDevices::openAll() {
  if (access(folder_.c_str(), F_OK) != 0 && errno == ENOENT) return {0, true};
  Opened opened;
  for (const std::string& name : nodesIn()) {
    if (isRefusal(open(name))) ++opened.denied;
  }
  return opened;
}

int InputDevices::open(const std::string& name) {
  const std::string node = folder_ + "/" + name;
  if (skipped_.count(node) != 0 || unwanted_.count(node) != 0 || byNode(node) != devices_.end()) {
    return 0;
  }
  const int fd = opener_ ? opener_(node) : ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  libevdev* device = nullptr;
  if (const int result = libevdev_new_from_fd(fd, &device); result < 0) {
    ::close(fd);
    return -result;
  }
  const DeviceRoles roles = rolesOf([device](int code) {
    return libevdev_has_event_code(device, EV_KEY, static_cast<unsigned int>(code)) == 1;
  });
  if (!roles.wanted()) {
    unwanted_.insert(node);
    libevdev_free(device);
    ::close(fd);
    return 0;
  }
  const int id = nextId_++;
  epoll_event watch{};
  watch.events = EPOLLIN;
  watch.data.u64 = static_cast<std::uint64_t>(id);
  epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &watch);
  const InputDevice& opened =
      devices_.emplace(id, InputDevice{id, node, fd, device, roles}).first->second;
  listener_.deviceOpened(opened);
  // Events that came before we watched it.
  readDevice(id);
  return 0;
}

void InputDevices::close(std::map<int, InputDevice>::iterator it) {
  listener_.deviceClosing(it->second);
  epoll_ctl(epoll_, EPOLL_CTL_DEL, it->second.fd, nullptr);
  libevdev_free(it->second.device);
  ::close(it->second.fd);
  devices_.erase(it);
}

void InputDevices::closeAll() {
  while (!devices_.empty()) close(devices_.begin());
}

std::map<int, InputDevice>::iterator InputDevices::byNode(const std::string& node) {
  for (auto it = devices_.begin(); it != devices_.end(); ++it) {
    if (it->second.node == node) return it;
  }
  return devices_.end();
}

void InputDevices::readAll() {
  std::array<epoll_event, 16> ready;
  for (;;) {
    const int count = epoll_wait(epoll_, ready.data(), static_cast<int>(ready.size()), 0);
    if (count <= 0) break;
    for (int i = 0; i < count; ++i) {
      const std::uint64_t tag = ready[static_cast<std::size_t>(i)].data.u64;
      if (tag == kChangesTag) {
        readChanges();
      } else if (tag == kAlsoWatchedTag) {
        drainAlsoWatched();
      } else {
        readDevice(static_cast<int>(tag));
      }
    }
  }
  listener_.allRead();
}

void InputDevices::alsoWatch(int fd) {
  epoll_event watch{};
  watch.events = EPOLLIN;
  watch.data.u64 = kAlsoWatchedTag;
  alsoWatched_ = fd;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &watch);
}

void InputDevices::drainAlsoWatched() {
  // Non-blocking, as a timerfd made with TFD_NONBLOCK is.
  std::uint64_t expirations;
  while (read(alsoWatched_, &expirations, sizeof expirations) > 0) {
  }
}

bool InputDevices::somethingWaits() const {
  epoll_event ready;
  return epoll_wait(epoll_, &ready, 1, 0) > 0;
}

void InputDevices::readDevice(int id) {
  const auto it = devices_.find(id);
  if (it == devices_.end()) return;
  const InputDevice& device = it->second;
  input_event event;
  for (;;) {
    int result = libevdev_next_event(device.device, LIBEVDEV_READ_FLAG_NORMAL, &event);
    if (result == LIBEVDEV_READ_STATUS_SYNC) {
      // Events were dropped: libevdev has read the device's state again and
      // hands over the differences, ending with a SYN_REPORT.
      while ((result = libevdev_next_event(device.device, LIBEVDEV_READ_FLAG_SYNC, &event)) ==
             LIBEVDEV_READ_STATUS_SYNC) {
        listener_.deviceEvent(device, event);
      }
      continue;
    }
    if (result == LIBEVDEV_READ_STATUS_SUCCESS) {
      listener_.deviceEvent(device, event);
      continue;
    }
    // Unplugged (ENODEV) or broken: it is gone for us.
    if (result != -EAGAIN) close(it);
    return;
  }
}

void InputDevices::readChanges() {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t length = read(inotify_, buffer, sizeof buffer);
    if (length <= 0) return;
    for (ssize_t at = 0; at < length;) {
      const auto* change = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + change->len);
      const std::string name = change->len > 0 ? change->name : "";
      if (change->wd == parentWatch_) {
        if (name == leafOf(folder_)) {
          watchFolder();
          // Whatever it holds came while we watched.
          for (const std::string& node : nodesIn()) openLater(node);
        }
        continue;
      }
      if (change->wd != folderWatch_) continue;
      if (change->mask & IN_IGNORED) {
        // The folder itself is gone, and with it every device.
        folderWatch_ = -1;
        closeAll();
        continue;
      }
      if (!isEventNode(name)) continue;
      const std::string node = folder_ + "/" + name;
      if (change->mask & (IN_DELETE | IN_MOVED_FROM)) {
        unwanted_.erase(node);
        if (const auto it = byNode(node); it != devices_.end()) close(it);
        listener_.nodeGone(node);
      } else {
        openLater(name);
      }
    }
  }
}

void InputDevices::skip(const std::string& node) {
  if (node.empty()) return;
  skipped_.insert(node);
  if (const auto it = byNode(node); it != devices_.end()) close(it);
}

void InputDevices::unskip(const std::string& node) { skipped_.erase(node); }

bool InputDevices::grab(int id, bool on) {
  const auto it = devices_.find(id);
  if (it == devices_.end()) return false;
  return libevdev_grab(it->second.device, on ? LIBEVDEV_GRAB : LIBEVDEV_UNGRAB) == 0;
}

const InputDevice* InputDevices::find(int id) const {
  const auto it = devices_.find(id);
  return it == devices_.end() ? nullptr : &it->second;
}

std::set<int> InputDevices::heldNow(int id) const {
  std::set<int> held;
  const InputDevice* device = find(id);
  if (!device) return held;
  std::array<unsigned char, KEY_CNT / 8 + 1> bits{};
  if (ioctl(device->fd, EVIOCGKEY(bits.size()), bits.data()) < 0) return held;
  for (int code = 0; code < KEY_CNT; ++code) {
    if (bits[static_cast<std::size_t>(code / 8)] & (1 << (code % 8))) held.insert(code);
  }
  return held;
}

}  // namespace pressomat::evdev
