// Plays the user's hands inside the test guest: makes uinput mice and
// keyboards and moves, presses and releases on them as a script says, one
// command a line, and logs each step with the kernel's monotonic time (the
// clock of the events the compositor receives): an input step when it
// began, a wait when it ended.
//
//   mouse NAME | keyboard NAME | unplug NAME
//   press NAME CODE | release NAME CODE      (left, right, middle, scrolllock, leftctrl)
//   move NAME DX DY
//   moves NAME DX DY COUNT PERIOD_MS         (steady motion, one step a period)
//   sleep MS | await FILE | mark TEXT
//
// Usage: vm_user_devices SCRIPT LOG OURS
// OURS gets the device node of each device made, so a recorder can leave
// them out.
#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <linux/input.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct DeviceDeleter {
  void operator()(libevdev_uinput* device) const { libevdev_uinput_destroy(device); }
};
using Device = std::unique_ptr<libevdev_uinput, DeviceDeleter>;

long long monotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

int codeNamed(const std::string& name) {
  static const std::map<std::string, int> codes = {
      {"left", BTN_LEFT},         {"right", BTN_RIGHT},
      {"middle", BTN_MIDDLE},     {"scrolllock", KEY_SCROLLLOCK},
      {"leftctrl", KEY_LEFTCTRL}, {"leftshift", KEY_LEFTSHIFT},
  };
  const auto found = codes.find(name);
  if (found == codes.end()) throw std::runtime_error("unknown code " + name);
  return found->second;
}

Device make(const std::string& name, bool mouse) {
  libevdev* model = libevdev_new();
  libevdev_set_name(model, name.c_str());
  libevdev_set_id_bustype(model, BUS_USB);
  libevdev_set_id_vendor(model, 0x1d6b);
  libevdev_set_id_product(model, mouse ? 0x7e01 : 0x7e02);
  if (mouse) {
    for (int code : {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE}) {
      libevdev_enable_event_code(model, EV_KEY, static_cast<unsigned>(code), nullptr);
    }
    for (int code : {REL_X, REL_Y, REL_WHEEL}) {
      libevdev_enable_event_code(model, EV_REL, static_cast<unsigned>(code), nullptr);
    }
  } else {
    for (unsigned code = KEY_ESC; code <= KEY_MICMUTE; ++code) {
      libevdev_enable_event_code(model, EV_KEY, code, nullptr);
    }
  }
  libevdev_uinput* device = nullptr;
  const int result =
      libevdev_uinput_create_from_device(model, LIBEVDEV_UINPUT_OPEN_MANAGED, &device);
  libevdev_free(model);
  if (result != 0) throw std::runtime_error("cannot make " + name);
  return Device(device);
}

class Hands {
 public:
  Hands(std::ostream& log, std::ostream& ours) : log_(log), ours_(ours) {}

  void run(const std::string& line) {
    std::istringstream words(line);
    std::string verb, name;
    words >> verb >> name;
    if (verb.empty() || verb[0] == '#') return;
    // An input step is logged with the time it began: the kernel stamps its
    // events at once, and logging after it could come late on a busy machine.
    // A wait is logged when it is over.
    const long long began = monotonicMicroseconds();
    if (verb == "mouse" || verb == "keyboard") {
      devices_[name] = make(name, verb == "mouse");
      ours_ << libevdev_uinput_get_devnode(devices_[name].get()) << std::endl;
    } else if (verb == "unplug") {
      devices_.erase(name);
    } else if (verb == "press" || verb == "release") {
      std::string code;
      words >> code;
      write(name, EV_KEY, codeNamed(code), verb == "press" ? 1 : 0);
    } else if (verb == "move") {
      int dx = 0, dy = 0;
      words >> dx >> dy;
      move(name, dx, dy);
    } else if (verb == "moves") {
      int dx = 0, dy = 0, count = 0, period = 0;
      words >> dx >> dy >> count >> period;
      steadyMoves(name, dx, dy, count, std::chrono::milliseconds(period));
    } else if (verb == "sleep") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(name)));
    } else if (verb == "await") {
      while (!std::filesystem::exists(name)) std::this_thread::sleep_for(20ms);
    } else if (verb != "mark") {
      throw std::runtime_error("unknown command " + verb);
    }
    const bool wait = verb == "sleep" || verb == "await";
    log_ << (wait ? monotonicMicroseconds() : began) << ' ' << line << std::endl;
  }

 private:
  libevdev_uinput* device(const std::string& name) {
    const auto found = devices_.find(name);
    if (found == devices_.end()) throw std::runtime_error("no device " + name);
    return found->second.get();
  }
  void write(const std::string& name, int type, int code, int value) {
    libevdev_uinput* d = device(name);
    libevdev_uinput_write_event(d, static_cast<unsigned>(type), static_cast<unsigned>(code), value);
    libevdev_uinput_write_event(d, EV_SYN, SYN_REPORT, 0);
  }
  void move(const std::string& name, int dx, int dy) {
    libevdev_uinput* d = device(name);
    libevdev_uinput_write_event(d, EV_REL, REL_X, dx);
    libevdev_uinput_write_event(d, EV_REL, REL_Y, dy);
    libevdev_uinput_write_event(d, EV_SYN, SYN_REPORT, 0);
  }
  // Each step at its own time from the start, so a late step does not
  // delay the rest.
  void steadyMoves(const std::string& name, int dx, int dy, int count,
                   std::chrono::milliseconds period) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
      std::this_thread::sleep_until(start + i * period);
      move(name, (i % 2 == 0) ? dx : -dx, (i % 2 == 0) ? dy : -dy);
    }
  }

  std::ostream& log_;
  std::ostream& ours_;
  std::map<std::string, Device> devices_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "Usage: vm_user_devices SCRIPT LOG OURS\n";
    return 2;
  }
  std::ifstream script(argv[1]);
  std::ofstream log(argv[2]);
  std::ofstream ours(argv[3], std::ios::app);
  Hands hands(log, ours);
  std::string line;
  try {
    while (std::getline(script, line)) hands.run(line);
  } catch (const std::exception& e) {
    std::cerr << "vm_user_devices: " << e.what() << " (at \"" << line << "\")\n";
    return 1;
  }
  return 0;
}
