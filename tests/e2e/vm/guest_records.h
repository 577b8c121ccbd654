// What the test guest recorded in one scenario, read back: the Wayland
// client's pointer events (wev's output), the button events of the
// program's own devices, and the steps of the user's hands. All times are
// the guest kernel's monotonic clock, in microseconds (the client's in whole
// milliseconds, as Wayland gives them).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pressomat::vm {

inline constexpr long long kNever = 0x7fffffffffffffffLL;

struct ButtonEvent {
  long long timeUs = 0;
  int code = 0;  // evdev code: 272 left, 273 right, 274 middle
  bool pressed = false;
  std::string device;  // the node, for the program's devices
  friend bool operator==(const ButtonEvent&, const ButtonEvent&) = default;
};

struct ClientRecord {
  std::vector<ButtonEvent> buttons;
  std::vector<long long> motionUs;
};
ClientRecord parseClientRecord(const std::string& wevOutput);

struct ProgramDevicesRecord {
  std::vector<ButtonEvent> buttons;
  std::vector<std::string> droppedOn;    // nodes that reported SYN_DROPPED
  std::vector<std::string> virtualMice;  // nodes of the program's virtual mouse
};
ProgramDevicesRecord parseProgramDevicesRecord(const std::string& recorderLog);

// A button held from `fromUs` until `untilUs` (kNever when never let go).
struct Hold {
  long long fromUs = 0, untilUs = kNever;
  friend bool operator==(const Hold&, const Hold&) = default;
};

struct HandStep {
  long long timeUs = 0;  // when the step was done
  std::string command;   // as the script wrote it
};
struct HandsRecord {
  std::vector<HandStep> steps;
  // When "mark NAME" was reached.
  std::optional<long long> markUs(const std::string& name) const;
  // The presses of `code` ("left", "right"...) from `fromUs` until before
  // `untilUs`.
  int presses(const std::string& code, long long fromUs, long long untilUs) const;
  // The spans `code` was held, from each press to the release after it.
  std::vector<Hold> holds(const std::string& code) const;
};
HandsRecord parseHandsRecord(const std::string& handsLog);

// The spans each device held `code`.
std::vector<Hold> holds(const std::vector<ButtonEvent>& events, int code);

// The holds that began from `fromUs` until before `untilUs`.
std::vector<Hold> holdsWithin(std::vector<Hold> holds, long long fromUs, long long untilUs);

// The holds as a seat sees them where libinput holds a release back until
// `us` after its press (its debouncing of a device).
std::vector<Hold> lastingAtLeast(std::vector<Hold> holds, long long us);

// How many presses the compositor passed on as none of their own, where the
// user's hand and the program held the same button on different devices:
// of two holds that overlap, the later press meets a seat that holds the
// button already. None of the program's clicks may begin inside the user's
// hold, so an overlap counts only where ours began first, or within
// `raceUs` after the user's press (ours was on its way before the program
// could know of it).
// The hands log a press as they begin it, and the kernel stamps it a little
// later: an overlap where ours ended within `raceUs` after that logged time
// may have been none at the seat, and so is unsure rather than merged.
struct Overlaps {
  int merged = 0;  // surely one press at the client for the two
  int unsure = 0;  // one or two presses at the client
  friend bool operator==(const Overlaps&, const Overlaps&) = default;
};
Overlaps pressesMerged(const std::vector<Hold>& user, const std::vector<Hold>& ours,
                       long long raceUs);

// The presses (or releases) of `code` from `fromUs` until before `untilUs`.
int countPresses(const std::vector<ButtonEvent>& events, int code, bool pressed = true,
                 long long fromUs = 0, long long untilUs = kNever);

// The same at the client, whose times are whole milliseconds cut down: an
// event in a bound's own millisecond may have come just before the bound or
// just after it. The hands mark a stretch before they act in it, so such an
// event is taken to belong to the stretch that begins there.
int countClientPresses(const ClientRecord& client, int code, bool pressed, long long fromUs,
                       long long untilUs);

// The user's `holds` as the program learned of their ends: at the first
// press of `probeCode` on its devices from each release on. The hands press
// the probe button on the same mouse at once after letting go, and the
// program reads a mouse's events in order, passing each on as it reads it:
// from that press on it knew of the release. A hold whose probe never came
// ends at kNever.
std::vector<Hold> holdsEndingAtProbes(std::vector<Hold> holds,
                                      const std::vector<ButtonEvent>& programEvents, int probeCode);

// The presses of `code` in `events` that came after one of the user's
// `holds` ended, more than `raceUs` after its release, and before the next
// hold's press (or `untilUs`): presses nobody asked for. Their times.
std::vector<long long> pressesAfterLetGo(const std::vector<ButtonEvent>& events, int code,
                                         const std::vector<Hold>& holds, long long raceUs,
                                         long long untilUs = kNever);
// The same at the client: a press in the millisecond of the user's next
// press may be that press itself.
std::vector<long long> clientPressesAfterLetGo(const ClientRecord& client, int code,
                                               const std::vector<Hold>& holds, long long raceUs,
                                               long long untilUs = kNever);

// The most presses of `code` within any `windowUs` from `fromUs` until
// before `untilUs`.
int mostPressesWithin(const std::vector<ButtonEvent>& events, int code, long long windowUs,
                      long long fromUs = 0, long long untilUs = kNever);

// Presses of `code` a second, from the first press from `fromUs` to the
// last before `untilUs`; 0 with fewer than two. Gaps between presses longer
// than `longestGapUs` (where the machine stopped the program) are left out.
double pressesPerSecond(const std::vector<ButtonEvent>& events, int code, long long fromUs,
                        long long untilUs, long long longestGapUs = kNever);

// The median time between presses of `code` from `fromUs` until before
// `untilUs`; nullopt with fewer than two.
std::optional<long long> medianPressGapUs(const std::vector<ButtonEvent>& events, int code,
                                          long long fromUs, long long untilUs);

// The program's re-clicks on its copies of grabbed mice: a release of a
// button followed by its press on the same device, with no other event of
// that button between.
struct ReClick {
  long long releaseUs, pressUs;
  int code;
  std::string device;
};
std::vector<ReClick> reClicks(const std::vector<ButtonEvent>& programEvents);

// The re-clicks of `code` made while the user held it, in one of `holds`:
// from its press (the user's own press, passed on after the release that
// ended the hold before, is none) until `raceUs` after its release (a press
// on its way before the program could know of the release).
std::vector<ReClick> reClicksInHolds(const std::vector<ReClick>& all, int code,
                                     const std::vector<Hold>& holds, long long raceUs);

// Double Click makes each re-click two, with `pauseUs` between them: the
// count is odd only where the user let go in the pause after the last
// re-click's press (`slackUs` either side: that press may have been on its
// way, the pause may have ended late). Whether `reClicks`, of one hold let
// go at `letGoUs`, keep to that.
bool doubledReClicksAddUp(const std::vector<ReClick>& reClicks, long long letGoUs,
                          long long pauseUs, long long slackUs);

// Why the program's devices' record cannot be judged (the recorder lost
// events, or never saw the virtual mouse); empty when it can.
std::string whyIncomplete(const ProgramDevicesRecord& record);

// The button events on the program's virtual mouse from `fromUs` until
// before `untilUs`; nullopt when the record knows no virtual mouse.
std::optional<int> virtualMouseEvents(const ProgramDevicesRecord& record, long long fromUs,
                                      long long untilUs);

// libinput's quirks for some devices, as `libinput quirks list` gave them,
// each under a line "== NODE NAME".
struct DeviceQuirks {
  std::string node, name;
  std::vector<std::string> quirks;  // "Key=value", one each
  friend bool operator==(const DeviceQuirks&, const DeviceQuirks&) = default;
};
std::vector<DeviceQuirks> parseQuirksRecord(const std::string& record);

// What a libinput context of its own (`libinput debug-events`) saw, in
// order: devices added and removed, and pointer buttons with the seat's
// count of devices holding that button afterwards.
struct LibinputEvent {
  enum class Kind { added, removed, button } kind;
  std::string node;      // /dev/input/eventN
  std::string name;      // for added and removed
  bool pointer = false;  // for added and removed: the device has the pointer capability
  int code = 0;
  bool pressed = false;
  int seatCount = 0;
  friend bool operator==(const LibinputEvent&, const LibinputEvent&) = default;
};
std::vector<LibinputEvent> parseLibinputEvents(const std::string& debugEvents);

}  // namespace pressomat::vm
