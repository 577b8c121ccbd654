#include "tests/evdev/umockdev_testbed.h"

#include <umockdev.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace pressomat::evdev::testing {
namespace {

std::string pathOf(const std::string& name, const char* extension) {
  return std::string(PRESSOMAT_EVDEV_DEVICES) + "/" + name + extension;
}

// The value of the first line of the description that starts with `tag`.
std::string field(const std::string& device, const std::string& tag) {
  std::ifstream description(pathOf(device, ".umockdev"));
  for (std::string line; std::getline(description, line);) {
    if (line.rfind(tag, 0) == 0) return line.substr(tag.size());
  }
  throw std::runtime_error(device + " has no " + tag);
}

void check(gboolean done, GError* error, const std::string& what) {
  if (done) return;
  const std::string message = what + ": " + (error ? error->message : "failed");
  if (error) g_error_free(error);
  throw std::runtime_error(message);
}

}  // namespace

UmockdevTestbed::UmockdevTestbed() : testbed_(umockdev_testbed_new()) {
  if (!umockdev_in_mock_environment()) {
    throw std::runtime_error("run this test under umockdev-wrapper");
  }
}

UmockdevTestbed::~UmockdevTestbed() { g_object_unref(testbed_); }

std::string UmockdevTestbed::nodeOf(const std::string& device) {
  return "/dev/" + field(device, "N: ");
}

void UmockdevTestbed::add(const std::string& device, const std::string& ioctl,
                          const std::string& events) {
  GError* error = nullptr;
  check(umockdev_testbed_add_from_file(testbed_, pathOf(device, ".umockdev").c_str(), &error),
        error, device);
  const std::string node = nodeOf(device);
  check(
      umockdev_testbed_load_ioctl(testbed_, node.c_str(), pathOf(ioctl, ".ioctl").c_str(), &error),
      error, ioctl);
  if (!events.empty()) {
    check(umockdev_testbed_load_evemu_events(testbed_, node.c_str(),
                                             pathOf(events, ".events").c_str(), &error),
          error, events);
  }
}

void UmockdevTestbed::remove(const std::string& device) {
  umockdev_testbed_remove_device(testbed_, ("/sys" + field(device, "P: ")).c_str());
}

void UmockdevTestbed::send(const std::string& device, const std::vector<input_event>& events) {
  const int fd = umockdev_testbed_get_dev_fd(testbed_, nodeOf(device).c_str());
  if (fd < 0) throw std::runtime_error(device + " has no node to write to");
  const auto size = static_cast<ssize_t>(events.size() * sizeof(input_event));
  if (write(fd, events.data(), static_cast<std::size_t>(size)) != size) {
    throw std::runtime_error("writing to " + device);
  }
}

std::vector<input_event> keyFrame(int code, int value) {
  input_event key{};
  key.type = EV_KEY;
  key.code = static_cast<std::uint16_t>(code);
  key.value = value;
  input_event report{};
  report.type = EV_SYN;
  report.code = SYN_REPORT;
  return {key, report};
}

}  // namespace pressomat::evdev::testing
