// DesktopInput on X11, on a display connection of its own.
//
// Key and button state is global: it comes from the server (keymap and
// pointer queries) plus XInput2 raw events selected on the root window, so
// it works whatever window has the focus and while ours is minimised. Clicks
// are XTest button events at the pointer, which never move it.
//
// While buttons are clicked as long as they are held, a user's press of one
// of them on a real mouse grabs that mouse (see PointerGrabPlan), so that
// our re-clicks reach the window under the pointer.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <bitset>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/posix/desktop_backend.h"
#include "desktop/x11/pointer_grab_plan.h"
#include "desktop/x11/user_button_tracker.h"

namespace pressomat {

class X11DesktopInput final : public DesktopBackend {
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

  int eventDescriptor() const override;
  void processEvents() override;
  bool hasQueuedEvents() const override;
  void onInput(std::function<void()> listener) override { onInput_ = std::move(listener); }
  // Lets go of a grab at once when the buttons' clicking ends.
  void setClickWhileHeldButtons(const std::vector<int>& logicalButtons) override;
  // Safe to call when the program's other display connection has broken.
  void letGoOfEverything() override;

  Display* display() const { return display_; }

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
  void onRawEvent(int evtype, int detail, int sourceDevice);
  void onGrabbedDeviceEvent(int evtype, const void* data);
  void onHierarchyChanged(const void* data);
  void releaseButtonsLeftDownByUs();
  bool sendButton(int logicalButton, bool press);
  bool xtestButton(int physicalButton, bool press);
  int physicalButton(int logicalButton) const;
  // 0 for a button outside the mapping.
  int logicalButton(int physicalButton) const;
  bool isXTestDevice(int device);
  void carryOut(const PointerGrabPlan::Steps& steps);
  void takeGrab(int device);
  PointerGrabPlan::Buttons buttonsDownOn(int device);
  void relayMotion();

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
  PointerGrabPlan grabPlan_;
  // Whether a device is one of the server's XTest devices, by id.
  std::map<int, bool> xtestDevices_;
  // The grabbed mouse's latest position, not yet given to the core pointer.
  std::optional<std::pair<int, int>> pendingMotion_;
  std::function<void()> onInput_;
};

}  // namespace pressomat
