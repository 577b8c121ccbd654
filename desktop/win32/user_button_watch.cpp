#include "desktop/win32/user_button_watch.h"

#include <windows.h>

#include <array>
#include <optional>

#include "desktop/mouse_buttons.h"
#include "desktop/win32/hand_hold.h"
#include "desktop/win32/re_press_guard.h"

namespace pressomat::win32 {
namespace {

struct ButtonFlags {
  std::atomic<HandHold> hold{HandHold::up};
  std::atomic<bool> pressedSinceQuery{false};
};

// A hook procedure gets no context pointer, so the flags it keeps and whom
// it tells live here. One watch per process; the program makes exactly one.
std::array<ButtonFlags, kButtonCount> userButtons;
const std::function<void()>* userButtonListener = nullptr;

ButtonFlags& flagsOf(ButtonIndex button) { return userButtons[static_cast<std::size_t>(button)]; }

void noteUserButton(ButtonIndex button, bool down) {
  if (down) flagsOf(button).pressedSinceQuery = true;
  if (userButtonListener != nullptr && *userButtonListener) (*userButtonListener)();
}

// Called on the hook's thread before its first event: whatever the system
// has not taken in by now passes through the hook and is followed there.
void seedFromSystemState() {
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    userButtons[i].hold = holdAtStart(::GetAsyncKeyState(kMouseButtons[i].virtualKey) < 0);
    userButtons[i].pressedSinceQuery = false;
  }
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
      ButtonFlags& flags = flagsOf(button->button);
      const HookedButtonEvent seen{button->press, injected, event->dwExtraInfo == kReClickTag};
      flags.hold = holdAfter(flags.hold, seen);
      if (!injected) noteUserButton(button->button, button->press);
      const bool userHolds = isHeld(flags.hold);
      // A re-click of ours that the user's release overtook: dropped here,
      // before any window sees it.
      if (holdsBack(injected, event->dwExtraInfo, userHolds)) return 1;
    }
  }
  return CallNextHookEx(nullptr, code, message, data);
}

}  // namespace

void* UserButtonWatch::installMouseHook(unsigned long& error) {
  HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, onLowLevelMouse, GetModuleHandleW(nullptr), 0);
  error = hook == nullptr ? GetLastError() : 0;
  return hook;
}

std::optional<unsigned long> UserButtonWatch::start() {
  if (active_) return std::nullopt;
  // A hook the system refused leaves its thread finished but not joined.
  if (thread_.joinable()) thread_.join();
  userButtonListener = &listener_;
  // A plain event rather than std::promise, whose error machinery costs the
  // program more than the whole window.
  const HANDLE settled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (settled == nullptr) return GetLastError();
  std::atomic<bool> hooked{false};
  std::atomic<unsigned long> refusal{0};
  thread_ = std::thread([this, settled, &hooked, &refusal] {
    MSG message;
    // Creates this thread's message queue before anyone may post to it.
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    threadId_ = GetCurrentThreadId();
    // A slow hook delays every mouse event of the desktop.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    unsigned long error = 0;
    auto* hook = static_cast<HHOOK>(install_(error));
    // The hook is called only from this thread's message loop below, so
    // no event reaches it before the seed is in place.
    if (hook != nullptr) seedFromSystemState();
    hooked = hook != nullptr;
    refusal = error;
    SetEvent(settled);
    if (hook == nullptr) return;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    }
    UnhookWindowsHookEx(hook);
  });
  WaitForSingleObject(settled, INFINITE);
  CloseHandle(settled);
  active_ = hooked;
  if (active_) return std::nullopt;
  return refusal.load();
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
  return key_state::make(isHeld(flags.hold), pressed);
}

bool UserButtonWatch::held(std::int32_t virtualKey) const {
  const std::optional<ButtonIndex> button = buttonOfKey(virtualKey);
  return button && isHeld(flagsOf(*button).hold);
}

}  // namespace pressomat::win32
