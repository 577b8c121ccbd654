#include "tests/e2e/vm/guest_records.h"

#include <algorithm>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace pressomat::vm {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

ClientRecord parseClientRecord(const std::string& wevOutput) {
  static const std::regex button(
      R"(wl_pointer\] button: serial: (\d+); time: (\d+); button: (\d+) .*state: ([01]))");
  static const std::regex motion(R"(^\[(\d+): +wl_pointer\] motion: time: (\d+); (.*)$)");
  // wev binds a new pointer each time the seat gains one again, and keeps
  // the old: the compositor then sends each event to both. A button event's
  // serial, and a motion's time and place, tell the copies apart.
  std::set<std::string> serials;
  std::string lastMotion, lastMotionObject;
  ClientRecord record;
  for (const std::string& line : linesOf(wevOutput)) {
    std::smatch m;
    if (std::regex_search(line, m, button)) {
      if (!serials.insert(m[1]).second) continue;
      record.buttons.push_back({std::stoll(m[2]) * 1000, std::stoi(m[3]), m[4] == "1", {}});
    } else if (std::regex_search(line, m, motion)) {
      const std::string what = m[2].str() + " " + m[3].str();
      if (what == lastMotion && m[1] != lastMotionObject) continue;
      lastMotion = what;
      lastMotionObject = m[1];
      record.motionUs.push_back(std::stoll(m[2]) * 1000);
    }
  }
  return record;
}

ProgramDevicesRecord parseProgramDevicesRecord(const std::string& recorderLog) {
  ProgramDevicesRecord record;
  for (const std::string& line : linesOf(recorderLog)) {
    std::istringstream words(line);
    long long at = 0;
    std::string node, what;
    if (!(words >> at >> node >> what)) continue;
    if (what == "opened") {
      std::string name;
      std::getline(words >> std::ws, name);
      if (name == "Pressomat! virtual mouse") record.virtualMice.push_back(node);
    } else if (what == "dropped") {
      record.droppedOn.push_back(node);
    } else {
      int value = 0;
      words >> value;
      // Auto-repeat (2) never comes from a mouse button; take only 0 and 1.
      if (value == 0 || value == 1)
        record.buttons.push_back({at, std::stoi(what), value == 1, node});
    }
  }
  return record;
}

std::optional<long long> HandsRecord::markUs(const std::string& name) const {
  for (const HandStep& step : steps) {
    if (step.command == "mark " + name) return step.timeUs;
  }
  return std::nullopt;
}

int HandsRecord::presses(const std::string& code, long long fromUs, long long untilUs) const {
  static const std::regex press(R"(^press \S+ (\S+)$)");
  int count = 0;
  for (const HandStep& step : steps) {
    std::smatch m;
    if (step.timeUs >= fromUs && step.timeUs < untilUs &&
        std::regex_match(step.command, m, press) && m[1] == code)
      ++count;
  }
  return count;
}

std::vector<Hold> HandsRecord::holds(const std::string& code) const {
  static const std::regex step(R"(^(press|release) \S+ (\S+)$)");
  std::vector<Hold> found;
  for (const HandStep& s : steps) {
    std::smatch m;
    if (!std::regex_match(s.command, m, step) || m[2] != code) continue;
    if (m[1] == "press") {
      found.push_back({s.timeUs, kNever});
    } else if (!found.empty() && found.back().untilUs == kNever) {
      found.back().untilUs = s.timeUs;
    }
  }
  return found;
}

HandsRecord parseHandsRecord(const std::string& handsLog) {
  HandsRecord record;
  for (const std::string& line : linesOf(handsLog)) {
    const auto space = line.find(' ');
    if (space == std::string::npos) continue;
    record.steps.push_back({std::stoll(line.substr(0, space)), line.substr(space + 1)});
  }
  return record;
}

int countPresses(const std::vector<ButtonEvent>& events, int code, bool pressed, long long fromUs,
                 long long untilUs) {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const ButtonEvent& e) {
    return e.code == code && e.pressed == pressed && e.timeUs >= fromUs && e.timeUs < untilUs;
  }));
}

int countClientPresses(const ClientRecord& client, int code, bool pressed, long long fromUs,
                       long long untilUs) {
  const auto wholeMs = [](long long us) { return us / 1000 * 1000; };
  return countPresses(client.buttons, code, pressed, wholeMs(fromUs), wholeMs(untilUs));
}

std::vector<Hold> holds(const std::vector<ButtonEvent>& events, int code) {
  std::vector<Hold> found;
  std::map<std::string, std::size_t> down;  // device -> its open hold
  for (const ButtonEvent& e : events) {
    if (e.code != code) continue;
    if (e.pressed) {
      down[e.device] = found.size();
      found.push_back({e.timeUs, kNever});
    } else if (const auto open = down.find(e.device); open != down.end()) {
      found[open->second].untilUs = e.timeUs;
      down.erase(open);
    }
  }
  return found;
}

std::vector<Hold> holdsWithin(std::vector<Hold> holds, long long fromUs, long long untilUs) {
  std::erase_if(holds, [&](const Hold& h) { return h.fromUs < fromUs || h.fromUs >= untilUs; });
  return holds;
}

std::vector<Hold> lastingAtLeast(std::vector<Hold> holds, long long us) {
  for (Hold& h : holds) h.untilUs = std::max(h.untilUs, h.fromUs + us);
  return holds;
}

Overlaps pressesMerged(const std::vector<Hold>& user, const std::vector<Hold>& ours,
                       long long raceUs) {
  Overlaps found;
  for (const Hold& hand : user) {
    for (const Hold& our : ours) {
      const bool overlap = hand.fromUs < our.untilUs && our.fromUs < hand.untilUs;
      if (!overlap || our.fromUs > hand.fromUs + raceUs) continue;
      ++(our.untilUs > hand.fromUs + raceUs ? found.merged : found.unsure);
    }
  }
  return found;
}

std::vector<Hold> holdsEndingAtProbes(std::vector<Hold> holds,
                                      const std::vector<ButtonEvent>& programEvents,
                                      int probeCode) {
  for (Hold& h : holds) {
    const auto probe =
        std::find_if(programEvents.begin(), programEvents.end(), [&](const ButtonEvent& e) {
          return e.code == probeCode && e.pressed && e.timeUs >= h.untilUs;
        });
    h.untilUs = probe == programEvents.end() ? kNever : probe->timeUs;
  }
  return holds;
}

namespace {

// The presses after each let-go; `cut` gives the bound an event's time is
// compared with.
template <typename Cut>
std::vector<long long> pressesBetweenHolds(const std::vector<ButtonEvent>& events, int code,
                                           const std::vector<Hold>& holds, long long raceUs,
                                           long long untilUs, Cut cut) {
  std::vector<long long> found;
  for (std::size_t i = 0; i < holds.size(); ++i) {
    if (holds[i].untilUs == kNever) continue;
    const long long from = holds[i].untilUs + raceUs;
    const long long until = cut(i + 1 < holds.size() ? holds[i + 1].fromUs : untilUs);
    for (const ButtonEvent& e : events) {
      if (e.code == code && e.pressed && e.timeUs >= from && e.timeUs < until)
        found.push_back(e.timeUs);
    }
  }
  return found;
}

std::vector<long long> pressTimes(const std::vector<ButtonEvent>& events, int code,
                                  long long fromUs, long long untilUs) {
  std::vector<long long> times;
  for (const ButtonEvent& e : events) {
    if (e.code == code && e.pressed && e.timeUs >= fromUs && e.timeUs < untilUs)
      times.push_back(e.timeUs);
  }
  std::sort(times.begin(), times.end());
  return times;
}

}  // namespace

std::vector<long long> pressesAfterLetGo(const std::vector<ButtonEvent>& events, int code,
                                         const std::vector<Hold>& holds, long long raceUs,
                                         long long untilUs) {
  return pressesBetweenHolds(events, code, holds, raceUs, untilUs, [](long long us) { return us; });
}

std::vector<long long> clientPressesAfterLetGo(const ClientRecord& client, int code,
                                               const std::vector<Hold>& holds, long long raceUs,
                                               long long untilUs) {
  // The client's times are whole milliseconds cut down.
  return pressesBetweenHolds(client.buttons, code, holds, raceUs, untilUs,
                             [](long long us) { return us == kNever ? us : us / 1000 * 1000; });
}

int mostPressesWithin(const std::vector<ButtonEvent>& events, int code, long long windowUs,
                      long long fromUs, long long untilUs) {
  const std::vector<long long> times = pressTimes(events, code, fromUs, untilUs);
  std::size_t most = 0;
  for (std::size_t first = 0, last = 0; first < times.size(); ++first) {
    while (last < times.size() && times[last] - times[first] < windowUs) ++last;
    most = std::max(most, last - first);
  }
  return static_cast<int>(most);
}

double pressesPerSecond(const std::vector<ButtonEvent>& events, int code, long long fromUs,
                        long long untilUs, long long longestGapUs) {
  const std::vector<long long> times = pressTimes(events, code, fromUs, untilUs);
  long long span = 0;
  int gaps = 0;
  for (std::size_t i = 1; i < times.size(); ++i) {
    const long long gap = times[i] - times[i - 1];
    if (gap > longestGapUs) continue;
    span += gap;
    ++gaps;
  }
  if (gaps == 0) return 0;
  if (span == 0) return std::numeric_limits<double>::infinity();
  return gaps * 1e6 / static_cast<double>(span);
}

std::optional<long long> medianPressGapUs(const std::vector<ButtonEvent>& events, int code,
                                          long long fromUs, long long untilUs) {
  const std::vector<long long> times = pressTimes(events, code, fromUs, untilUs);
  if (times.size() < 2) return std::nullopt;
  std::vector<long long> gaps;
  for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
  const auto middle = gaps.begin() + static_cast<long>(gaps.size() / 2);
  std::nth_element(gaps.begin(), middle, gaps.end());
  return *middle;
}

std::vector<ReClick> reClicks(const std::vector<ButtonEvent>& programEvents) {
  std::vector<ReClick> found;
  for (std::size_t i = 0; i + 1 < programEvents.size(); ++i) {
    const ButtonEvent& a = programEvents[i];
    // The next event of the same button on the same device: the user's
    // other buttons, passed on, may come between.
    for (std::size_t j = i + 1; j < programEvents.size(); ++j) {
      const ButtonEvent& b = programEvents[j];
      if (b.device != a.device || b.code != a.code) continue;
      if (!a.pressed && b.pressed && b.code == a.code) {
        found.push_back({a.timeUs, b.timeUs, a.code, a.device});
      }
      break;
    }
  }
  return found;
}

std::vector<ReClick> reClicksInHolds(const std::vector<ReClick>& all, int code,
                                     const std::vector<Hold>& holds, long long raceUs) {
  std::vector<ReClick> found;
  for (const ReClick& r : all) {
    // Its release too: the release that ended the hold before, followed by
    // the user's own press passed on, is no re-click.
    const bool held = std::any_of(holds.begin(), holds.end(), [&](const Hold& h) {
      return r.releaseUs >= h.fromUs && (h.untilUs == kNever || r.pressUs < h.untilUs + raceUs);
    });
    if (r.code == code && held) found.push_back(r);
  }
  return found;
}

bool doubledReClicksAddUp(const std::vector<ReClick>& reClicks, long long letGoUs,
                          long long pauseUs, long long slackUs) {
  if (reClicks.size() % 2 == 0) return true;
  const long long lastPress = reClicks.back().pressUs;
  return letGoUs >= lastPress - slackUs && letGoUs <= lastPress + pauseUs + slackUs;
}

std::string whyIncomplete(const ProgramDevicesRecord& record) {
  std::string why;
  const auto add = [&](const std::string& reason) { why += (why.empty() ? "" : "; ") + reason; };
  if (record.virtualMice.empty()) add("the recorder never opened the program's virtual mouse");
  for (const std::string& node : record.droppedOn) {
    add("the recorder lost events of " + node + " (SYN_DROPPED)");
  }
  return why;
}

std::optional<int> virtualMouseEvents(const ProgramDevicesRecord& record, long long fromUs,
                                      long long untilUs) {
  if (record.virtualMice.empty()) return std::nullopt;
  const std::set<std::string> mice(record.virtualMice.begin(), record.virtualMice.end());
  return static_cast<int>(
      std::count_if(record.buttons.begin(), record.buttons.end(), [&](const ButtonEvent& e) {
        return mice.count(e.device) && e.timeUs >= fromUs && e.timeUs < untilUs;
      }));
}

std::vector<DeviceQuirks> parseQuirksRecord(const std::string& record) {
  static const std::regex heading(R"(^== (\S+) (.*)$)");
  std::vector<DeviceQuirks> devices;
  for (const std::string& line : linesOf(record)) {
    std::smatch m;
    if (std::regex_match(line, m, heading)) {
      devices.push_back({m[1], m[2], {}});
    } else if (!devices.empty() && !line.empty()) {
      devices.back().quirks.push_back(line);
    }
  }
  return devices;
}

std::vector<LibinputEvent> parseLibinputEvents(const std::string& debugEvents) {
  static const std::regex device(
      R"(^[- ](event\d+) +DEVICE_(ADDED|REMOVED) +(.*?) +seat\S+ .* cap:(\S*))");
  static const std::regex button(
      R"(^[- ](event\d+) +POINTER_BUTTON +\S+\s+\S+ \((\d+)\) (pressed|released), seat count: (\d+))");
  std::vector<LibinputEvent> events;
  for (const std::string& line : linesOf(debugEvents)) {
    std::smatch m;
    if (std::regex_search(line, m, device)) {
      LibinputEvent e{m[2] == "ADDED" ? LibinputEvent::Kind::added : LibinputEvent::Kind::removed,
                      "/dev/input/" + m[1].str(), m[3]};
      e.pointer = m[4].str().find('p') != std::string::npos;
      events.push_back(e);
    } else if (std::regex_search(line, m, button)) {
      LibinputEvent e{LibinputEvent::Kind::button, "/dev/input/" + m[1].str(), {}};
      e.code = std::stoi(m[2]);
      e.pressed = m[3] == "pressed";
      e.seatCount = std::stoi(m[4]);
      events.push_back(e);
    }
  }
  return events;
}

}  // namespace pressomat::vm
