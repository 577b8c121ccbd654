// DesktopInput on the kernel's input layer, for Wayland sessions (and any
// other): the user's keys and buttons read from every keyboard and mouse
// under /dev/input, clicks written through a uinput virtual mouse. It works
// whatever the compositor, since neither goes through it.
//
// Our own devices are never read, so our clicks never count as the user's.
// In hold mode each physical mouse is grabbed and passed on through a copy
// of it (see HoldGrabPlan). Our presses keep the pace the compositor's
// debouncing lets through (see ButtonPace) wherever it debounces them; while
// a press waits for it, and while the engine sleeps, the devices are still
// read and a grabbed mouse is still passed on, debounced by us where the
// compositor no longer debounces it (see LibinputOutlook).
//
// Compositors pass a button on only while no other device holds it, so an
// auto-click of a button a user's mouse holds (one not grabbed: the one that
// a latching press sets off) waits until that mouse lets go (see
// HeldBackClicks). A press of ours that waited for the pace goes only if the
// user's hand still wants it.
#pragma once

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "desktop/evdev/access_report.h"
#include "desktop/evdev/button_debounce.h"
#include "desktop/evdev/button_pace.h"
#include "desktop/evdev/hold_grab_plan.h"
#include "desktop/evdev/input_devices.h"
#include "desktop/evdev/libinput_outlook.h"
#include "desktop/evdev/refusal_watch.h"
#include "desktop/evdev/touch_slots.h"
#include "desktop/evdev/user_input_state.h"
#include "desktop/evdev/virtual_device.h"
#include "desktop/evdev/wake_timer.h"
#include "desktop/held_back_clicks.h"
#include "desktop/posix/desktop_backend.h"

namespace pressomat::evdev {

class EvdevDesktopInput final : public DesktopBackend, private InputDeviceListener {
 public:
  static constexpr const char* kInputFolder = "/dev/input";

  // Makes the virtual mouse and opens the devices in `folder`. What could
  // not be had is in accessReport(); the desktop works with what there is.
  // A device plugged in later that stays closed to us is told on `report`,
  // one line. `debouncing` says which outputs keep libinput's pace and
  // whether we debounce a grabbed mouse; by default all of it. Throws
  // std::system_error when the system gives no epoll, inotify or timerfd.
  EvdevDesktopInput(std::unique_ptr<VirtualDeviceMaker> maker,
                    const std::string& folder = kInputFolder, std::ostream& report = std::cerr,
                    NodeOpener opener = {}, const Debouncing& debouncing = {});
  ~EvdevDesktopInput() override;
  EvdevDesktopInput(const EvdevDesktopInput&) = delete;
  EvdevDesktopInput& operator=(const EvdevDesktopInput&) = delete;

  const AccessReport& accessReport() const { return access_; }

  std::optional<KeyState> GetAsyncKeyState(std::int32_t virtualKey) override;
  std::optional<ScreenPoint> GetCursorPos() override;
  bool mouse_event(std::int32_t flags, std::int32_t dx, std::int32_t dy, std::int32_t data,
                   std::uintptr_t extraInfo) override;
  bool Sleep(std::int32_t milliseconds) override;
  bool ShellExecuteA(const std::string& file, std::int32_t showCommand) override;

  int eventDescriptor() const override { return devices_.descriptor(); }
  void processEvents() override;
  bool hasQueuedEvents() const override { return devices_.somethingWaits(); }
  void onInput(std::function<void()> listener) override { onInput_ = std::move(listener); }
  void setClickWhileHeldButtons(const std::vector<int>& logicalButtons) override;
  void letGoOfEverything() override;
  HeldBackTally takeHeldBackTally() override { return heldBack_.take(); }
  void dropHeldBackClick(std::size_t buttonIndex) override;

 private:
  void deviceOpened(const InputDevice& device) override;
  void deviceEvent(const InputDevice& device, const input_event& event) override;
  void deviceClosing(const InputDevice& device) override;
  void nodeRefused(const std::string& node) override;
  void nodeGone(const std::string& node) override;
  void allRead() override;
  // Tells of the refused nodes whose time has come, and sets the wake for
  // what waits next.
  void reportAndWake();

  // Whether a key event of `device` goes through its debouncer.
  bool debounces(const InputDevice& device, const input_event& event) const;
  void debounceAndPassOn(int device, const input_event& event);
  // A key event of a mouse: the hold plan takes it in and says whether its
  // copy passes it on. With `ownFrame`, it is not part of the frame being
  // read (the debouncer held it back) and ends one of its own.
  void passOnKey(int device, int code, int value, bool ownFrame);
  void passOn(int device, std::uint16_t type, std::uint16_t code, std::int32_t value);
  // Passes on what the debouncers held back: what is due by now, or with
  // `all` everything (a grab is let go of).
  void passOnDebounced(bool all);

  // Reads what waits and carries out what the hold plan then wants.
  void catchUp();
  void settle();
  void carryOut(const HoldGrabPlan::Steps& steps);
  void makeCopy(int device);
  void grab(int device);
  void followTouches(int device);
  void endTouches(int device);
  void dropCopy(int device);
  VirtualDevice* output(int id);
  bool sendKey(int output, int code, bool press);
  // Reads and passes on the devices' events as they come until `until`.
  void readUntil(ButtonPace::Clock::time_point until);
  // The output a press or release of `code` goes through now.
  int outputFor(int code, bool press) const;
  // The output a press of `code` goes through, once the pace lets it.
  int awaitPressTurn(int code);
  // The user's hand on a button, as the events read so far tell.
  HeldBackClicks::Hand handOn(ButtonIndex button) const;
  HeldBackClicks::Hands hands() const;
  // One button event of ours, now.
  bool sendButton(int code, bool press);
  // Sends the waiting clicks of the buttons no user's mouse holds now.
  void sendHeldBack();

  std::unique_ptr<VirtualDeviceMaker> maker_;
  std::unique_ptr<VirtualDevice> mouse_;
  std::map<int, std::unique_ptr<VirtualDevice>> copies_;
  UserInputState state_;
  HoldGrabPlan plan_;
  AccessReport access_;
  ButtonPace pace_;
  bool debounceCopies_;
  // The debouncing of each grabbed mouse that has one.
  std::map<int, ButtonDebounce> debounced_;
  TouchSlots touches_;
  std::ostream& report_;
  RefusalWatch refusals_;
  HeldBackClicks heldBack_;
  // The copy our last release of a button went through, until our press.
  std::map<int, int> reClickOutput_;
  WakeTimer wake_;
  bool inputChanged_ = false;
  std::function<void()> onInput_;
  // Last: its destructor tells us of every device it closes.
  InputDevices devices_;
};

}  // namespace pressomat::evdev
