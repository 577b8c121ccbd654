#include "desktop/evdev/access_report.h"

#include <cerrno>
#include <cstring>

#include "desktop/evdev/uinput_rule.h"

namespace pressomat::evdev {
namespace {

std::string uinputProblem(int error) {
  switch (error) {
    case 0: return {};
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return "Pressomat! cannot click: the kernel's uinput module is not loaded.\n"
             "Fix: sudo modprobe uinput\n";
    case EACCES:
    case EPERM:
      return std::string(
                 "Pressomat! cannot click: /dev/uinput is for root only.\n"
                 "Fix: echo '") +
             kUinputRule +
             "' | sudo tee /etc/udev/rules.d/70-pressomat-uinput.rules && "
             "sudo udevadm control --reload && sudo udevadm trigger --name-match=uinput\n";
    default:
      return std::string(
                 "Pressomat! cannot click: making a virtual mouse through /dev/uinput failed (") +
             std::strerror(error) + ").\n";
  }
}

}  // namespace

std::string refusedLater(const std::string& node) {
  return "pressomat: cannot read " + node +
         ", plugged in just now: permission denied; reading input devices needs the input group: "
         "sudo usermod -aG input \"$USER\" (then log out and in again)\n";
}

std::string accessMessage(const AccessReport& report) {
  std::string message;
  if (report.inputFolderMissing) {
    message +=
        "Pressomat! cannot see your keys and mouse buttons: there is no /dev/input.\n"
        "Fix: sudo modprobe evdev\n";
  }
  if (report.devicesDenied > 0) {
    message +=
        "Pressomat! cannot see your keys and mouse buttons: reading /dev/input needs the "
        "input group.\n"
        "Fix: sudo usermod -aG input \"$USER\" (then log out and in again)\n";
  }
  const std::string uinput = uinputProblem(report.uinputError);
  if (!message.empty() && !uinput.empty()) message += "\n";
  return message + uinput;
}

}  // namespace pressomat::evdev
