#include "desktop/win32/user_button_watch.h"

#include <windows.h>

#include <array>

#include "desktop/win32/re_press_guard.h"

namespace pressomat::win32 {
namespace {

struct ButtonFlags {
  std::atomic<bool> down{false};
  std::atomic<bool> pressedSinceQuery{false};
};

// A hook procedure gets no context pointer, so the flags it keeps and whom
// it tells live here. One watch per process; the program makes exactly one.
std::array<ButtonFlags, 3> userButtons;
const std::function<void()>* userButtonListener = nullptr;

enum Slot { slotLeft = 0, slotMiddle = 1, slotRight = 2, slotNone = -1 };

int slotOfKey(std::int32_t virtualKey) {
  switch (virtualKey) {
    case vk::kLButton: return slotLeft;
    case vk::kMButton: return slotMiddle;
    case vk::kRButton: return slotRight;
    default: return slotNone;
  }
}

void noteButton(Slot slot, bool down) {
  ButtonFlags& flags = userButtons[static_cast<std::size_t>(slot)];
  flags.down = down;
  if (down) flags.pressedSinceQuery = true;
  if (userButtonListener != nullptr && *userButtonListener) (*userButtonListener)();
}

struct HookedButton {
  Slot slot;
  bool press;
};

HookedButton buttonOfMessage(WPARAM message) {
  switch (message) {
    case WM_LBUTTONDOWN: return {slotLeft, true};
    case WM_LBUTTONUP: return {slotLeft, false};
    case WM_MBUTTONDOWN: return {slotMiddle, true};
    case WM_MBUTTONUP: return {slotMiddle, false};
    case WM_RBUTTONDOWN: return {slotRight, true};
    case WM_RBUTTONUP: return {slotRight, false};
    default: return {slotNone, false};
  }
}

// Called in input order for the user's events and ours alike, so the hand
// it has followed is the hand at the moment each event takes effect.
LRESULT CALLBACK onLowLevelMouse(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION) {
    const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    const HookedButton button = buttonOfMessage(message);
    const bool injected = (event->flags & LLMHF_INJECTED) != 0;
    if (button.slot != slotNone) {
      if (!injected) noteButton(button.slot, button.press);
      const bool userHolds = userButtons[static_cast<std::size_t>(button.slot)].down;
      // A re-click of ours that the user's release overtook: dropped here,
      // before any window sees it.
      if (holdsBack(injected, event->dwExtraInfo, userHolds)) return 1;
    }
  }
  return CallNextHookEx(nullptr, code, message, data);
}

}  // namespace

void UserButtonWatch::start() {
  if (active_) return;
  for (ButtonFlags& flags : userButtons) {
    flags.down = false;
    flags.pressedSinceQuery = false;
  }
  userButtonListener = &listener_;
  // A plain event rather than std::promise, whose error machinery costs the
  // program more than the whole window.
  const HANDLE settled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (settled == nullptr) return;
  std::atomic<bool> hooked{false};
  thread_ = std::thread([this, settled, &hooked] {
    MSG message;
    // Creates this thread's message queue before anyone may post to it.
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    threadId_ = GetCurrentThreadId();
    // A slow hook delays every mouse event of the desktop.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, onLowLevelMouse, GetModuleHandleW(nullptr), 0);
    hooked = hook != nullptr;
    SetEvent(settled);
    if (hook == nullptr) return;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    }
    UnhookWindowsHookEx(hook);
  });
  WaitForSingleObject(settled, INFINITE);
  CloseHandle(settled);
  active_ = hooked;
}

void UserButtonWatch::stop() {
  if (active_) PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  if (thread_.joinable()) thread_.join();
  active_ = false;
  userButtonListener = nullptr;
}

bool UserButtonWatch::watches(std::int32_t virtualKey) { return slotOfKey(virtualKey) != slotNone; }

KeyState UserButtonWatch::query(std::int32_t virtualKey) {
  const int slot = slotOfKey(virtualKey);
  if (slot == slotNone) return key_state::kUp;
  ButtonFlags& flags = userButtons[static_cast<std::size_t>(slot)];
  const bool pressed = flags.pressedSinceQuery.exchange(false);
  return key_state::make(flags.down, pressed);
}

bool UserButtonWatch::held(std::int32_t virtualKey) const {
  const int slot = slotOfKey(virtualKey);
  return slot != slotNone && userButtons[static_cast<std::size_t>(slot)].down;
}

}  // namespace pressomat::win32
