#include "desktop/evdev/access_report.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "desktop/evdev/uinput_rule.h"

namespace pressomat::evdev {
namespace {

constexpr const char* kRuleName = "70-pressomat-uinput.rules";

// The rule is there but has not given the user the node: udev has not
// applied it yet, or the user is not the one at the seat (uaccess).
std::string ruleNotApplied(const std::string& rule) {
  return "Cannot click: /dev/uinput is for root only, although " + rule +
         " gives it to the user at the seat once udev has applied it.\n"
         "Fix: sudo udevadm control --reload && sudo udevadm trigger --name-match=uinput "
         "(or restart the computer)\n";
}

std::string uinputProblem(int error, const std::string& installedRule) {
  switch (error) {
    case 0: return {};
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return "Cannot click: the kernel's uinput module is not loaded.\n"
             "Fix: sudo modprobe uinput\n";
    case EACCES:
    case EPERM:
      // Never a second copy of a rule the package has put in place.
      if (!installedRule.empty()) return ruleNotApplied(installedRule);
      return std::string(
                 "Cannot click: /dev/uinput is for root only.\n"
                 "Fix: echo '") +
             kUinputRule + "' | sudo tee /etc/udev/rules.d/" + kRuleName +
             " && "
             "sudo udevadm control --reload && sudo udevadm trigger --name-match=uinput\n";
    default:
      return std::string(
                 "Cannot click: making a virtual mouse through /dev/uinput failed (") +
             std::strerror(error) + ").\n";
  }
}

}  // namespace

std::vector<std::string> udevRuleFolders() {
  return {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};
}

std::string findInstalledRule(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    const std::filesystem::path rule = std::filesystem::path(folder) / kRuleName;
    std::error_code error;
    if (std::filesystem::is_regular_file(rule, error)) return rule.string();
  }
  return {};
}

std::string refusedLater(const std::string& node) {
  return "pressomat: cannot read " + node +
         ", plugged in just now: permission denied; reading input devices needs the input group: "
         "sudo usermod -aG input \"$USER\" (then log out and in again)\n";
}

std::string accessMessage(const AccessReport& report) {
  std::string message;
  if (report.inputFolderMissing) {
    message +=
        "Cannot see your keys and mouse buttons: there is no /dev/input.\n"
        "Fix: sudo modprobe evdev\n";
  }
  if (report.devicesDenied > 0) {
    message +=
        "Cannot see your keys and mouse buttons: reading /dev/input needs the "
        "input group.\n"
        "Fix: sudo usermod -aG input \"$USER\" (then log out and in again)\n";
  }
  const std::string uinput = uinputProblem(report.uinputError, report.installedRule);
  if (!message.empty() && !uinput.empty()) message += "\n";
  return message + uinput;
}

}  // namespace pressomat::evdev
