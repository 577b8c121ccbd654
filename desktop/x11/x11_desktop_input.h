// DesktopInput on X11, on a display connection of its own.
//
// Key and button state is global: it is kept from XInput2 raw events
// selected on the root windows (see InputState), so it works whatever
// window has the focus, while ours is minimised and while the pointer is on
// another screen, and a key query asks the server nothing. Clicks are XTest
// button events at the pointer, which never move it; a tick's clicks leave
// together at sendQueued(). Where the pointer is, is asked without waiting
// (see GetCursorPos).
//
// While buttons are clicked as long as they are held, a user's press of one
// of them on a real mouse grabs that mouse (see X11GrabRunner), so that
// our re-clicks reach the window under the pointer.
//
// The server passes a button on only while no other device holds it, so an
// auto-click of a button the user holds on a mouse not grabbed (the one that
// a latching press sets off) waits until the user lets go (see
// HeldBackClicks).
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/held_back_clicks.h"
#include "desktop/posix/desktop_backend.h"
#include "desktop/x11/input_state.h"
#include "desktop/x11/pointer_position.h"
#include "desktop/x11/x11_grab_runner.h"
#include "desktop/x11/xtest_injector.h"

namespace pressomat::x11 {

class X11DesktopInput final : public DesktopBackend {
 public:
  // On `displayName`, or on $DISPLAY when it is empty. nullptr when the
  // display cannot be opened or lacks XInput 2.2 or XTest.
  static std::unique_ptr<X11DesktopInput> open(const std::string& displayName = {});
  ~X11DesktopInput() override;
  X11DesktopInput(const X11DesktopInput&) = delete;
  X11DesktopInput& operator=(const X11DesktopInput&) = delete;

  std::optional<KeyState> GetAsyncKeyState(std::int32_t virtualKey) override;
  // Where the pointer was at the read before (see PointerPosition): our
  // clicks act where the pointer is whatever point they carry.
  std::optional<ScreenPoint> GetCursorPos() override;
  bool mouse_event(std::int32_t flags, std::int32_t dx, std::int32_t dy, std::int32_t data,
                   std::uintptr_t extraInfo) override;
  bool Sleep(std::int32_t milliseconds) override;
  bool ShellExecuteA(const std::string& file, std::int32_t showCommand) override;
  HeldBackTally takeHeldBackTally() override { return heldBack_.take(); }
  void dropHeldBackClick(std::size_t buttonIndex) override;

  int eventDescriptor() const override;
  void processEvents() override;
  bool hasQueuedEvents() const override;
  // Only while a grabbed mouse is passed on: otherwise the events are the
  // echo of our own clicks and the user's keys and buttons, which the next
  // tick reads.
  bool needsEventsBetweenTicks() const override { return grabs_.passingMouseOn(); }
  void sendQueued() override;
  void onInput(std::function<void()> listener) override { onInput_ = std::move(listener); }
  // Lets go of a grab at once when the buttons' clicking ends.
  void setClickWhileHeldButtons(const std::vector<int>& logicalButtons) override;
  // Safe to call when the program's other display connection has broken.
  void letGoOfEverything() override;

  Display* display() const { return display_; }

 private:
  X11DesktopInput(Display* display, int xiOpcode);
  void selectEvents();
  void loadKeyboardMapping();
  // Asks the server for the key and button state when events cannot tell.
  void askServerIfNeeded();
  // Reads every event that has arrived, updating keys and buttons.
  void drainEvents();
  // What a tick read off the connection is not the next tick's.
  void endTick();
  void onEvent(XEvent& event);
  void onMappingChanged(XMappingEvent& event);
  void onXInputEvent(int evtype, const void* data);
  void onRawButton(const XIRawEvent& event, bool press);
  void onHierarchyChanged(const XIHierarchyEvent& event);
  // What the events read so far call for: the grab's steps, and releasing
  // a button of ours that the user no longer holds.
  void settle();
  bool sendButton(int logicalButton, bool press);
  // The user's hand on a button, as the events read so far tell.
  HeldBackClicks::Hand handOn(ButtonIndex button) const;
  // Sends the waiting clicks of the buttons the user no longer holds.
  void sendHeldBack();

  Display* display_;
  int xiOpcode_;
  InputState state_;
  XTestInjector injector_;
  X11GrabRunner grabs_;
  std::function<void()> onInput_;
  PointerPosition pointer_;
  HeldBackClicks heldBack_;
  // Whether this tick's queries have read the connection.
  bool readThisTick_ = false;
};

}  // namespace pressomat::x11
