#include "desktop/win32/user_button_watch.h"

#include <windows.h>

#include <array>
#include <optional>

#include "desktop/mouse_buttons.h"
#include "desktop/win32/re_press_guard.h"

namespace pressomat::win32 {
namespace {

struct ButtonFlags {
  std::atomic<bool> down{false};
  std::atomic<bool> pressedSinceQuery{false};
};

// A hook procedure gets no context pointer, so the flags it keeps and whom
// it tells live here. One watch per process; the program makes exactly one.
std::array<ButtonFlags, kButtonCount> userButtons;
const std::function<void()>* userButtonListener = nullptr;

ButtonFlags& flagsOf(ButtonIndex button) { return userButtons[static_cast<std::size_t>(button)]; }

void noteButton(ButtonIndex button, bool down) {
  ButtonFlags& flags = flagsOf(button);
  flags.down = down;
  if (down) flags.pressedSinceQuery = true;
  if (userButtonListener != nullptr && *userButtonListener) (*userButtonListener)();
}

std::optional<ButtonEvent> buttonOfMessage(WPARAM message) {
  switch (message) {
    case WM_LBUTTONDOWN: return ButtonEvent{buttonLeft, true};
    case WM_LBUTTONUP: return ButtonEvent{buttonLeft, false};
    case WM_MBUTTONDOWN: return ButtonEvent{buttonMiddle, true};
    case WM_MBUTTONUP: return ButtonEvent{buttonMiddle, false};
    case WM_RBUTTONDOWN: return ButtonEvent{buttonRight, true};
    case WM_RBUTTONUP: return ButtonEvent{buttonRight, false};
    default: return std::nullopt;
  }
}

// Called in input order for the user's events and ours alike, so the hand
// it has followed is the hand at the moment each event takes effect.
LRESULT CALLBACK onLowLevelMouse(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION) {
    const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    const std::optional<ButtonEvent> button = buttonOfMessage(message);
    const bool injected = (event->flags & LLMHF_INJECTED) != 0;
    if (button) {
      if (!injected) noteButton(button->button, button->press);
      const bool userHolds = flagsOf(button->button).down;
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

bool UserButtonWatch::watches(std::int32_t virtualKey) {
  return buttonOfKey(virtualKey).has_value();
}

KeyState UserButtonWatch::query(std::int32_t virtualKey) {
  const std::optional<ButtonIndex> button = buttonOfKey(virtualKey);
  if (!button) return key_state::kUp;
  ButtonFlags& flags = flagsOf(*button);
  const bool pressed = flags.pressedSinceQuery.exchange(false);
  return key_state::make(flags.down, pressed);
}

bool UserButtonWatch::held(std::int32_t virtualKey) const {
  const std::optional<ButtonIndex> button = buttonOfKey(virtualKey);
  return button && flagsOf(*button).down;
}

}  // namespace pressomat::win32
