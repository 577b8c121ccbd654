#include "desktop/x11/pointer_grab_plan.h"

#include <algorithm>

namespace pressomat::x11 {

void PointerGrabPlan::setArmed(const std::vector<int>& logicalButtons) { armed_ = logicalButtons; }

void PointerGrabPlan::userPress(int device, int logicalButton) {
  pressedBy_[logicalButton] = device;
  // A new press is a new chance: whatever held the device may be gone.
  std::erase(refused_, device);
}

void PointerGrabPlan::userRelease(int logicalButton) { pressedBy_.erase(logicalButton); }

void PointerGrabPlan::grabTaken(int device, const Buttons& deviceButtonsDown) {
  grabbed_ = device;
  deviceDown_ = deviceButtonsDown;
}

void PointerGrabPlan::grabRefused(int device) { refused_.push_back(device); }

PointerGrabPlan::Steps PointerGrabPlan::grabbedButton(int physicalButton, int logicalButton,
                                                      bool press) {
  if (!grabbed_ || physicalButton < 1 || physicalButton > kMaxButton) return {};
  const auto bit = static_cast<std::size_t>(physicalButton);
  deviceDown_[bit] = press;
  xtestDown_[bit] = press;
  if (press) {
    pressedBy_[logicalButton] = *grabbed_;
  } else if (auto it = pressedBy_.find(logicalButton);
             it != pressedBy_.end() && it->second == *grabbed_) {
    pressedBy_.erase(it);
  }
  // A release is relayed even for a button the device did not show down
  // when grabbed: the user let go in between, and the core pointer, cut off
  // from the device, still holds it.
  return {{press ? Step::relayPress : Step::relayRelease, physicalButton}};
}

void PointerGrabPlan::sentThroughXTest(int physicalButton, bool press) {
  if (physicalButton < 1 || physicalButton > kMaxButton) return;
  xtestDown_[static_cast<std::size_t>(physicalButton)] = press;
}

PointerGrabPlan::Steps PointerGrabPlan::deviceRemoved(int device) {
  forgetPressesBy(device);
  std::erase(refused_, device);
  Steps steps;
  if (grabbed_ == device) {
    grabbed_.reset();
    deviceDown_.reset();
    letGoAll(steps);
  }
  return steps;
}

PointerGrabPlan::Steps PointerGrabPlan::settle() {
  if (grabbed_) {
    if (armed_.empty()) return ungrabAndLetGo();
    if (deviceDown_.none()) {
      forgetPressesBy(*grabbed_);
      return ungrabAndLetGo();
    }
    return {};
  }
  for (const int button : armed_) {
    const auto it = pressedBy_.find(button);
    if (it == pressedBy_.end()) continue;
    if (std::find(refused_.begin(), refused_.end(), it->second) != refused_.end()) continue;
    return {{Step::grab, it->second}};
  }
  return {};
}

PointerGrabPlan::Steps PointerGrabPlan::end() {
  if (grabbed_) return ungrabAndLetGo();
  Steps steps;
  letGoAll(steps);
  return steps;
}

PointerGrabPlan::Steps PointerGrabPlan::ungrabAndLetGo() {
  // The grab first: back on the core pointer, a button the user still holds
  // on the device keeps it down against our release, as it should.
  Steps steps{{Step::ungrab, *grabbed_}};
  grabbed_.reset();
  deviceDown_.reset();
  letGoAll(steps);
  return steps;
}

void PointerGrabPlan::letGoAll(Steps& steps) {
  for (int button = 1; button <= kMaxButton; ++button) {
    if (xtestDown_[static_cast<std::size_t>(button)]) steps.push_back({Step::letGo, button});
  }
  xtestDown_.reset();
}

void PointerGrabPlan::forgetPressesBy(int device) {
  std::erase_if(pressedBy_, [device](const auto& entry) { return entry.second == device; });
}

}  // namespace pressomat::x11
