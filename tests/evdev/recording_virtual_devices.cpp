#include "tests/evdev/recording_virtual_devices.h"

#include <libevdev/libevdev.h>

namespace pressomat::evdev::testing {
namespace {

class RecordingDevice final : public VirtualDevice {
 public:
  RecordingDevice(std::string name, std::string node, std::shared_ptr<VirtualDeviceLog> log)
      : name_(std::move(name)), node_(std::move(node)), log_(std::move(log)) {
    log_->made.push_back(name_);
  }
  ~RecordingDevice() override {
    log_->destroyed.push_back(name_);
    log_->written.push_back({name_, Written::kDestroyed, 0, 0});
    log_->writtenAt.push_back(std::chrono::steady_clock::now());
  }
  RecordingDevice(const RecordingDevice&) = delete;
  RecordingDevice& operator=(const RecordingDevice&) = delete;

  bool write(std::uint16_t type, std::uint16_t code, std::int32_t value) override {
    log_->written.push_back({name_, type, code, value});
    log_->writtenAt.push_back(std::chrono::steady_clock::now());
    return true;
  }
  std::string node() const override { return node_; }
  bool takenIn() override { return log_->takenIn; }
  void waitUntilTakenIn() override {}

 private:
  std::string name_;
  std::string node_;
  std::shared_ptr<VirtualDeviceLog> log_;
};

}  // namespace

std::vector<std::pair<int, int>> VirtualDeviceLog::keys(const std::string& device) const {
  std::vector<std::pair<int, int>> keys;
  for (const Written& w : written) {
    if (w.device == device && w.type == EV_KEY) keys.emplace_back(w.code, w.value);
  }
  return keys;
}

std::string RecordingDeviceMaker::nextNode() {
  if (log_->nodes.empty()) return "/dev/input/event" + std::to_string(madeUpNode_++);
  std::string node = log_->nodes.front();
  log_->nodes.erase(log_->nodes.begin());
  return node;
}

VirtualDeviceMaker::Made RecordingDeviceMaker::makeMouse() {
  if (log_->mouseError != 0) return {nullptr, log_->mouseError};
  return {std::make_unique<RecordingDevice>("virtual mouse", nextNode(), log_), 0};
}

VirtualDeviceMaker::Made RecordingDeviceMaker::makeCopyOf(const libevdev& original) {
  if (log_->copyError != 0) return {nullptr, log_->copyError};
  return {std::make_unique<RecordingDevice>(std::string("copy of ") + libevdev_get_name(&original),
                                            nextNode(), log_),
          0};
}

}  // namespace pressomat::evdev::testing
