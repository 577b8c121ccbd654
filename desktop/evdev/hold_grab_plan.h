// Hold mode ("Click while button is down") with the kernel's input devices.
//
// Compositors count a button as down while any device holds it, so while
// the user holds a button on a mouse, our release and press of it from
// another device are swallowed. So while hold mode is active, each physical
// mouse is grabbed (EVIOCGRAB: its events reach only us) and everything it
// sends is passed on through a uinput copy of it; our re-clicks of a button
// the mouse holds then go out through the same copy, where the compositor
// sees one device letting go and pressing again.
//
// A mouse is grabbed only while it holds nothing: a press the compositor saw
// from the mouse itself would otherwise stay down for it for the whole grab.
// A copy is used only once the compositor has taken it in, which takes a
// while, so it is kept when the mode is left or paused, and the next hold
// mode grabs at once; it goes when its mouse does and at the end. Leaving
// the mode, and the end of the program, release whatever our devices hold
// before the grabs are let go of; a button one of our devices holds while no mouse
// holds it (the user let go between our release and our press) is released
// at the next settle.
//
// This class only decides; the evdev desktop carries out its steps in order.
// Devices are the reader's ids; codes are evdev key codes.
#pragma once

#include <map>
#include <set>
#include <vector>

namespace pressomat::evdev {

class HoldGrabPlan {
 public:
  // The output that is not a copy: the virtual mouse made at start.
  static constexpr int kVirtualMouse = -1;

  struct Step {
    enum Kind {
      makeCopy,    // make the uinput copy of `device`
      grab,        // grab `device`
      endTouches,  // end every touch the copy of `device` has going (a touchpad)
      release,     // send a release of `code` through output `device` (no need to report it sent)
      ungrab,      // let go of the grab of `device`
      dropCopy,    // destroy the copy of `device`
    } kind;
    int device;
    int code = 0;
    friend bool operator==(const Step&, const Step&) = default;
  };
  using Steps = std::vector<Step>;

  // Whether some button is clicked while held right now.
  void setArmed(bool armed) { armed_ = armed; }

  // A device with mouse buttons was opened, holding `held`.
  void mouseOpened(int device, const std::set<int>& held);
  // It is going away: what its copy holds is released.
  Steps mouseClosing(int device);
  // A key event of such a device (value 0 release, 1 press, 2 repeat):
  // true when it is to be passed on through the device's copy.
  bool keyEvent(int device, int code, int value);
  // Whether the device's events go through its copy.
  bool grabbed(int device) const;

  // Answers to the steps.
  void copyMade(int device, bool made);
  void copyTakenIn(int device);
  // `heldNow` is what the device holds just after the grab: a press that
  // came just before it reached the compositor, so the grab is let go of
  // again until the device holds nothing.
  Steps grabTaken(int device, const std::set<int>& heldNow);
  void grabRefused(int device);
  // Copies made and not yet taken in.
  std::vector<int> copiesWaiting() const;

  // The output our click of `code` goes through: the copy of a grabbed
  // device that holds it, else the virtual mouse.
  int outputFor(int code) const;
  // Whether a user's mouse holds `code`.
  bool userHolds(int code) const { return anyMouseHolds(code); }
  // We sent a press or release of `code` through `output`.
  void sent(int output, int code, bool press);

  // What to do now that the events read so far are taken into account.
  Steps settle();
  // The program ends: nothing grabbed or held by us afterwards.
  Steps end();

 private:
  enum class Stage { plain, copyWaiting, copyReady, grabbed, refused };
  struct Mouse {
    std::set<int> held;  // what the device itself holds
    Stage stage = Stage::plain;
    std::set<int> copyHeld;  // what its copy holds
  };
  // With `keepCopy`, a copy made stays for the next hold mode.
  void letGo(int device, Mouse& mouse, Steps& steps, bool keepCopy);
  bool anyMouseHolds(int code) const;

  bool armed_ = false;
  std::map<int, Mouse> mice_;
  std::set<int> virtualHeld_;
};

}  // namespace pressomat::evdev
