// When to grab the user's own pointer device, and what to do while it is
// grabbed, for "Click while button is down" with a real mouse.
//
// The X server keeps a button of the core pointer down while any device
// attached to it holds that button, so our release/press pairs of a button
// the user holds on a mouse never reach the window under the pointer. An
// XInput2 grab of that mouse floats it off the core pointer for the grab's
// life: then only our XTest device drives the core pointer's buttons, and we
// relay the mouse's own buttons through it. The grab ends when the mouse
// holds no button any more, or at once when the clicker stops clicking
// while down; then we let go of whatever our XTest device still holds.
//
// This class only decides; the X11 desktop carries out its steps in order.
// Buttons of the device are physical numbers, armed buttons logical ones.
#pragma once

#include <bitset>
#include <map>
#include <optional>
#include <vector>

namespace pressomat::x11 {

class PointerGrabPlan {
 public:
  static constexpr int kMaxButton = 255;
  using Buttons = std::bitset<kMaxButton + 1>;

  struct Step {
    enum Kind {
      grab,          // take the grab of device `value`
      ungrab,        // let go of the grab of device `value`
      relayPress,    // the user's press of physical button `value`, relayed
      relayRelease,  // the user's release of physical button `value`, relayed
      letGo,         // release physical button `value` that our XTest device holds
    } kind;
    int value;
    friend bool operator==(const Step&, const Step&) = default;
  };
  using Steps = std::vector<Step>;

  // The logical buttons (1..3) that are clicked while held right now: none
  // while paused or in another mode.
  void setArmed(const std::vector<int>& logicalButtons);
  // A press or release that came through the core pointer from `device`, one
  // of the user's own devices (never an XTest one).
  void userPress(int device, int logicalButton);
  void userRelease(int logicalButton);

  // The answer to a grab step: the buttons the device held once grabbed.
  void grabTaken(int device, const Buttons& deviceButtonsDown);
  // Refused (another client holds it, or it is gone): not tried again for
  // that device before its next press.
  void grabRefused(int device);
  // A button event of the grabbed device; `logicalButton` is what the
  // pointer mapping makes of it.
  Steps grabbedButton(int physicalButton, int logicalButton, bool press);
  // A press or release we sent through XTest ourselves (re-clicks).
  void sentThroughXTest(int physicalButton, bool press);
  // The device was unplugged or removed.
  Steps deviceRemoved(int device);

  // What to do now that the events read so far are taken into account.
  Steps settle();
  // The program ends: no grab and nothing of ours pressed afterwards.
  Steps end();

  std::optional<int> grabbedDevice() const { return grabbed_; }

 private:
  Steps ungrabAndLetGo();
  void letGoAll(Steps& steps);
  void forgetPressesBy(int device);

  std::vector<int> armed_;
  // The device that last pressed each logical button and still holds it.
  std::map<int, int> pressedBy_;
  std::vector<int> refused_;
  std::optional<int> grabbed_;
  Buttons deviceDown_;
  // What our XTest device holds: our re-clicks' presses and the relays.
  Buttons xtestDown_;
};

}  // namespace pressomat::x11
