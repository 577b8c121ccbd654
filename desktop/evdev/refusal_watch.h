// Which input devices plugged in while the program runs stay closed to us.
//
// A new node is root's until udev gives it its group and mode, a moment
// later, so a refusal right after it appears says nothing yet. A node still
// refused a while after it first refused will stay so: the user is told
// once, until it is opened or goes away.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pressomat::evdev {

class RefusalWatch {
 public:
  using Clock = std::chrono::steady_clock;
  // udev sets a node up within milliseconds; a busy boot may take longer.
  static constexpr std::chrono::milliseconds kGrace{2000};

  // Opening `node` was refused for lack of permission.
  void refused(const std::string& node, Clock::time_point at);
  // It opened, or it is gone.
  void resolved(const std::string& node);
  // The nodes to report now; each is reported once.
  std::vector<std::string> dueReports(Clock::time_point now);
  // How long from `now` until dueReports() may have something; none when
  // nothing waits.
  std::optional<Clock::duration> nextCheck(Clock::time_point now) const;

 private:
  std::map<std::string, Clock::time_point> firstRefused_;
  std::set<std::string> reported_;
};

}  // namespace pressomat::evdev
