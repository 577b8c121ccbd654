// DesktopInput on X11, on a display connection of its own.
//
// Key and button state is global: it comes from the server (keymap and
// pointer queries) plus XInput2 raw events selected on the root window, so
// it works whatever window has the focus and while ours is minimised. Clicks
// are XTest button events at the pointer, which never move it.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <bitset>
#include <chrono>
#include <memory>
#include <vector>

#include "desktop/desktop_input.h"
#include "desktop/x11/user_button_tracker.h"

namespace pressomat {

class X11DesktopInput final : public DesktopInput {
 public:
  // nullptr when the display cannot be opened or lacks XInput 2.2 or XTest.
  static std::unique_ptr<X11DesktopInput> open();
  ~X11DesktopInput() override;
  X11DesktopInput(const X11DesktopInput&) = delete;
  X11DesktopInput& operator=(const X11DesktopInput&) = delete;

  std::optional<KeyState> GetAsyncKeyState(std::int32_t virtualKey) override;
  std::optional<ScreenPoint> GetCursorPos() override;
  bool mouse_event(std::int32_t flags, std::int32_t dx, std::int32_t dy, std::int32_t data,
                   std::uintptr_t extraInfo) override;
  bool Sleep(std::int32_t milliseconds) override;
  bool ShellExecuteA(const std::string& file, std::int32_t showCommand) override;

  // The connection the key and button events come on: readable when one
  // arrives. Events already read but not yet taken by a query are queued.
  int connectionFd() const;
  bool hasQueuedEvents() const;

 private:
  // The keys we answer for, each standing for all keycodes of its keysyms.
  enum HotKey { scrollLock, control, shift, kHotKeyCount };

  X11DesktopInput(Display* display, int xiOpcode);
  void loadKeycodes();
  void loadPointerMapping();
  // Takes a snapshot of the keymap and the pointer's buttons.
  bool queryServer();
  // Reads every event that has arrived, updating keys and buttons.
  void drainEvents();
  void onRawEvent(int evtype, int detail);
  void releaseButtonsLeftDownByUs();
  bool sendButton(int logicalButton, bool press);
  int physicalButton(int logicalButton) const;

  Display* display_;
  int xiOpcode_;
  std::array<std::vector<int>, kHotKeyCount> keycodes_;
  std::array<bool, kHotKeyCount> keyPressed_{};
  std::bitset<256> keyDown_;
  unsigned int pointerMask_ = 0;
  // pointerMap_[physical - 1] is the logical button.
  std::vector<unsigned char> pointerMap_;
  UserButtonTracker buttons_;
  // When the server was last asked for the keymap and the buttons.
  static constexpr std::chrono::milliseconds kSnapshotLife{2};
  std::chrono::steady_clock::time_point snapshotAt_{};
};

}  // namespace pressomat
