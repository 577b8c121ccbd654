// Records, inside the test guest, the button events that the program's own
// devices (its virtual mouse and its copies of grabbed mice) send: every
// mouse in /dev/input that the test did not make. A node is opened only once
// it is over a second old, so this recorder is never the first to open it
// (the program waits for the compositor's first open before it writes).
//
// Usage: vm_device_recorder LOG OURS
// LOG gets "<event time µs> <node> <code> <value>" for each button event,
// and "<time> <node> dropped" for each SYN_DROPPED. Runs until SIGTERM.
#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t stopped = 0;

struct Opened {
  int fd;
  libevdev* device;
};

std::set<std::string> linesOf(const std::string& path) {
  std::set<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.insert(line);
  return lines;
}

double ageSeconds(const std::string& node) {
  struct stat status {};
  if (stat(node.c_str(), &status) != 0) return 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec - status.st_ctim.tv_sec) +
         static_cast<double>(now.tv_nsec - status.st_ctim.tv_nsec) / 1e9;
}

class Recorder {
 public:
  Recorder(std::ostream& log, std::string ours) : log_(log), ours_(std::move(ours)) {}
  ~Recorder() {
    for (auto& [node, opened] : open_) close(opened);
  }

  void scan() {
    const std::set<std::string> ours = linesOf(ours_);
    for (const auto& entry : std::filesystem::directory_iterator("/dev/input")) {
      const std::string node = entry.path().string();
      if (node.find("/event") == std::string::npos || ours.count(node) || seen_.count(node)) {
        continue;
      }
      if (ageSeconds(node) < 1.2) continue;
      seen_.insert(node);
      open(node);
    }
  }

  void readAll() {
    std::vector<pollfd> fds;
    for (auto& [node, opened] : open_) fds.push_back({opened.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), 100) <= 0) return;
    for (auto it = open_.begin(); it != open_.end();) {
      if (drain(it->first, it->second)) {
        ++it;
      } else {
        // The kernel gives a node's name to the next device made, and the
        // program makes a new copy of a mouse each time it grabs it again.
        close(it->second);
        seen_.erase(it->first);
        it = open_.erase(it);
      }
    }
  }

 private:
  void open(const std::string& node) {
    const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    // The clock of the compositor's event times and of the test's log.
    int clock = CLOCK_MONOTONIC;
    ioctl(fd, EVIOCSCLOCKID, &clock);
    libevdev* device = nullptr;
    if (libevdev_new_from_fd(fd, &device) != 0 ||
        !libevdev_has_event_code(device, EV_KEY, BTN_LEFT)) {
      if (device) libevdev_free(device);
      ::close(fd);
      return;
    }
    open_[node] = {fd, device};
    log_ << "0 " << node << " opened " << libevdev_get_name(device) << std::endl;
  }
  static void close(Opened& opened) {
    libevdev_free(opened.device);
    ::close(opened.fd);
  }
  // False once the device is gone.
  bool drain(const std::string& node, Opened& opened) {
    input_event event{};
    for (;;) {
      const int status = libevdev_next_event(
          opened.device, LIBEVDEV_READ_FLAG_NORMAL | LIBEVDEV_READ_FLAG_BLOCKING, &event);
      if (status == -EAGAIN) return true;
      if (status < 0) return false;
      const long long at = static_cast<long long>(event.input_event_sec) * 1000000 +
                           static_cast<long long>(event.input_event_usec);
      if (status == LIBEVDEV_READ_STATUS_SYNC) {
        log_ << at << ' ' << node << " dropped" << std::endl;
        while (libevdev_next_event(opened.device, LIBEVDEV_READ_FLAG_SYNC, &event) ==
               LIBEVDEV_READ_STATUS_SYNC) {
        }
        continue;
      }
      if (event.type == EV_KEY) {
        log_ << at << ' ' << node << ' ' << event.code << ' ' << event.value << std::endl;
      }
    }
  }

  std::ostream& log_;
  std::string ours_;
  std::set<std::string> seen_;
  std::map<std::string, Opened> open_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Usage: vm_device_recorder LOG OURS\n";
    return 2;
  }
  std::signal(SIGTERM, [](int) { stopped = 1; });
  std::ofstream log(argv[1]);
  Recorder recorder(log, argv[2]);
  while (!stopped) {
    recorder.scan();
    recorder.readAll();
  }
  return 0;
}
