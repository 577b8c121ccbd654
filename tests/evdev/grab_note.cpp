#include "tests/evdev/grab_note.h"

#include <dlfcn.h>
#include <libevdev/libevdev.h>

#include <set>

namespace pressomat::evdev::testing {
namespace {

std::set<std::string>& grabbed() {
  static std::set<std::string> names;
  return names;
}

}  // namespace

bool grabbedNow(const std::string& deviceName) { return grabbed().count(deviceName) != 0; }

}  // namespace pressomat::evdev::testing

// Defined in the test program, so that the desktop's calls come here before
// they go on to libevdev's own.
extern "C" int libevdev_grab(struct libevdev* dev, enum libevdev_grab_mode grab) {
  using Grab = int (*)(struct libevdev*, enum libevdev_grab_mode);
  static const auto libevdevsOwn = reinterpret_cast<Grab>(dlsym(RTLD_NEXT, "libevdev_grab"));
  const int result = libevdevsOwn(dev, grab);
  if (result == 0) {
    auto& names = pressomat::evdev::testing::grabbed();
    const std::string name = libevdev_get_name(dev);
    if (grab == LIBEVDEV_GRAB) {
      names.insert(name);
    } else {
      names.erase(name);
    }
  }
  return result;
}
