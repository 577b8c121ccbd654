// How soon a press may follow a release of the same button on the same
// device, so that the compositor's libinput takes both for a real click.
//
// libinput debounces the buttons of every pointer device. A release that
// comes within 25 ms of its press is held back until 25 ms after the
// release itself, and a press in that time is taken for contact bounce and
// dropped with it ("bounce"). A press within 12 ms of a release makes
// libinput drop every such quick release and press of that device from then
// on ("spurious"). A press 25 ms or more after the previous release meets
// neither: each of our clicks then arrives as one click. Releases are never
// held back, nor are the first press of a button or one through another
// device, nor any press through an output libinput does not debounce (see
// LibinputOutlook).
#pragma once

#include <chrono>
#include <map>
#include <utility>

namespace pressomat::evdev {

class ButtonPace {
 public:
  using Clock = std::chrono::steady_clock;
  // libinput's 25 ms, and a millisecond for its timer to have run.
  static constexpr std::chrono::milliseconds kReleaseToPress{26};

  // Whether the presses through an output wait: `byDefault` for every
  // output not told otherwise. When in doubt, libinput debounces it.
  explicit ButtonPace(bool byDefault = true) : pacedByDefault_(byDefault) {}
  void setPaced(int output, bool paced) { paced_[output] = paced; }
  // The earliest time a press of `code` may go out through `output`.
  Clock::time_point pressDue(int output, int code) const;
  // A press or release of `code` went out through `output` at `at`: ours or
  // one passed on from a grabbed device.
  void sent(int output, int code, bool press, Clock::time_point at);
  // The output is gone; a new one of the same id starts afresh.
  void forget(int output);

 private:
  bool paced(int output) const;

  bool pacedByDefault_;
  std::map<int, bool> paced_;
  std::map<std::pair<int, int>, Clock::time_point> lastRelease_;
};

}  // namespace pressomat::evdev
