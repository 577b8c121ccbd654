// The buttons of one grabbed mouse debounced as libinput debounces a
// physical mouse's, for a copy that libinput leaves alone (1.29.2 and later
// debounce no virtual device): a worn mouse's contact bounce would otherwise
// reach the desktop as clicks nobody made.
//
// - A press goes on at once. A release within 25 ms of it waits until those
//   25 ms are over, and a press meanwhile drops them both: the contact
//   bounced as it closed.
// - A release after that goes on at once. A press within 25 ms of it waits
//   until those 25 ms are over, and a release meanwhile drops them both: the
//   contact bounced as it opened.
// - A press within 12 ms of a release that went on is a button letting go
//   for an instant while held: the press goes on 12 ms after the release,
//   and from then on each release of the mouse waits 12 ms and is dropped
//   with a press that comes meanwhile.
//
// One button is followed at a time: an event of another button first sends
// on what the last one held back, so the order of the mouse's events stays.
// The caller passes on what each call returns, and calls due() once
// nextDue() has come.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

namespace pressomat::evdev {

class ButtonDebounce {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kBounce{25};
  static constexpr std::chrono::milliseconds kSpurious{12};

  struct Key {
    int code;
    bool press;
    friend bool operator==(const Key&, const Key&) = default;
  };
  using Keys = std::vector<Key>;

  // When the kernel stamped an event, on this clock: its stamps are the
  // wall clock's. One that does not fit (a stamp made up, or the wall clock
  // set meanwhile) counts as made `now`.
  static Clock::time_point stampedAt(std::chrono::system_clock::time_point stamp,
                                     std::chrono::system_clock::time_point wallNow,
                                     Clock::time_point now);

  // A press or release the mouse made at `at`: what goes on now, in order.
  Keys event(int code, bool press, Clock::time_point at);
  // What goes on by `now`.
  Keys due(Clock::time_point now);
  // When what is held back goes on; nullopt when nothing is.
  std::optional<Clock::time_point> nextDue() const;
  // What is held back goes on now (the grab ends).
  Keys flush();

 private:
  enum class Stage {
    settled,         // no window open
    afterPress,      // a press went on at since_
    afterRelease,    // a release went on at since_
    releaseDelayed,  // a release at since_ waits (once the mouse was seen to let go while held)
  };
  // Ends what the time up to `now` ends; what goes on is added to `out`.
  void advance(Clock::time_point now, Keys& out);
  void settle() {
    stage_ = Stage::settled;
    held_ = false;
  }

  int code_ = -1;
  Stage stage_ = Stage::settled;
  Clock::time_point since_{};
  // An event waits: a release after a press, or a press after a release.
  bool held_ = false;
  Clock::time_point heldAt_{};
  bool spurious_ = false;
};

}  // namespace pressomat::evdev
