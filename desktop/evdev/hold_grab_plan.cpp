#include "desktop/evdev/hold_grab_plan.h"

namespace pressomat::evdev {

void HoldGrabPlan::mouseOpened(int device, const std::set<int>& held) {
  mice_[device] = Mouse{held, Stage::plain, {}};
}

HoldGrabPlan::Steps HoldGrabPlan::mouseClosing(int device) {
  Steps steps;
  if (auto it = mice_.find(device); it != mice_.end()) {
    letGo(device, it->second, steps, false);
    mice_.erase(it);
  }
  return steps;
}

bool HoldGrabPlan::keyEvent(int device, int code, int value) {
  auto it = mice_.find(device);
  if (it == mice_.end()) return false;
  Mouse& mouse = it->second;
  if (value == 0) {
    mouse.held.erase(code);
  } else {
    mouse.held.insert(code);
  }
  if (mouse.stage != Stage::grabbed) return false;
  // Pass on only what changes the copy: our re-click may already have
  // pressed or released the same button through it.
  if (value == 0) return mouse.copyHeld.erase(code) != 0;
  if (value == 2) return mouse.copyHeld.count(code) != 0;
  return mouse.copyHeld.insert(code).second;
}

bool HoldGrabPlan::grabbed(int device) const {
  const auto it = mice_.find(device);
  return it != mice_.end() && it->second.stage == Stage::grabbed;
}

void HoldGrabPlan::copyMade(int device, bool made) {
  if (auto it = mice_.find(device); it != mice_.end()) {
    // Without a copy there is nothing to pass the mouse's events on to:
    // it stays as it is until hold mode starts again.
    it->second.stage = made ? Stage::copyWaiting : Stage::refused;
  }
}

void HoldGrabPlan::copyTakenIn(int device) {
  if (auto it = mice_.find(device); it != mice_.end() && it->second.stage == Stage::copyWaiting) {
    it->second.stage = Stage::copyReady;
  }
}

HoldGrabPlan::Steps HoldGrabPlan::grabTaken(int device, const std::set<int>& heldNow) {
  auto it = mice_.find(device);
  if (it == mice_.end()) return {};
  Mouse& mouse = it->second;
  mouse.held = heldNow;
  if (!heldNow.empty()) {
    mouse.stage = Stage::copyReady;
    return {{Step::ungrab, device}};
  }
  mouse.stage = Stage::grabbed;
  return {};
}

void HoldGrabPlan::grabRefused(int device) {
  // Another program holds it (a remapper): its events never reach us alone.
  // The copy goes; no new try until hold mode starts again.
  if (auto it = mice_.find(device); it != mice_.end()) it->second.stage = Stage::refused;
}

std::vector<int> HoldGrabPlan::copiesWaiting() const {
  std::vector<int> waiting;
  for (const auto& [device, mouse] : mice_) {
    if (mouse.stage == Stage::copyWaiting) waiting.push_back(device);
  }
  return waiting;
}

int HoldGrabPlan::outputFor(int code) const {
  for (const auto& [device, mouse] : mice_) {
    if (mouse.stage == Stage::grabbed && mouse.held.count(code) != 0) return device;
  }
  return kVirtualMouse;
}

void HoldGrabPlan::sent(int output, int code, bool press) {
  std::set<int>* held = &virtualHeld_;
  if (output != kVirtualMouse) {
    const auto it = mice_.find(output);
    if (it == mice_.end()) return;
    held = &it->second.copyHeld;
  }
  if (press) {
    held->insert(code);
  } else {
    held->erase(code);
  }
}

bool HoldGrabPlan::anyMouseHolds(int code) const {
  for (const auto& [device, mouse] : mice_) {
    if (mouse.held.count(code) != 0) return true;
  }
  return false;
}

void HoldGrabPlan::letGo(int device, Mouse& mouse, Steps& steps, bool keepCopy) {
  // A touch must end before the finger's keys are let go, or the desktop
  // keeps a touch that never lifts.
  if (mouse.stage == Stage::grabbed) steps.push_back({Step::endTouches, device});
  for (int code : mouse.copyHeld) steps.push_back({Step::release, device, code});
  mouse.copyHeld.clear();
  if (mouse.stage == Stage::grabbed) steps.push_back({Step::ungrab, device});
  const bool hasCopy = mouse.stage == Stage::copyWaiting || mouse.stage == Stage::copyReady ||
                       mouse.stage == Stage::grabbed;
  if (hasCopy && keepCopy) {
    // The desktop has taken the copy in: hold mode coming back (a resume)
    // grabs at once, before the user's next press.
    if (mouse.stage == Stage::grabbed) mouse.stage = Stage::copyReady;
    return;
  }
  if (hasCopy) steps.push_back({Step::dropCopy, device});
  mouse.stage = Stage::plain;
}

HoldGrabPlan::Steps HoldGrabPlan::settle() {
  Steps steps;
  for (auto& entry : mice_) {
    const int device = entry.first;
    Mouse& mouse = entry.second;
    if (!armed_) {
      letGo(device, mouse, steps, true);
      continue;
    }
    if (mouse.stage == Stage::plain) {
      steps.push_back({Step::makeCopy, device});
    } else if (mouse.stage == Stage::copyReady && mouse.held.empty()) {
      steps.push_back({Step::grab, device});
    } else if (mouse.stage == Stage::grabbed) {
      std::erase_if(mouse.copyHeld, [&](int code) {
        if (mouse.held.count(code) != 0) return false;
        steps.push_back({Step::release, device, code});
        return true;
      });
    }
  }
  std::erase_if(virtualHeld_, [&](int code) {
    if (anyMouseHolds(code)) return false;
    steps.push_back({Step::release, kVirtualMouse, code});
    return true;
  });
  return steps;
}

HoldGrabPlan::Steps HoldGrabPlan::end() {
  armed_ = false;
  Steps steps;
  for (auto& [device, mouse] : mice_) letGo(device, mouse, steps, false);
  for (int code : virtualHeld_) steps.push_back({Step::release, kVirtualMouse, code});
  virtualHeld_.clear();
  return steps;
}

}  // namespace pressomat::evdev
