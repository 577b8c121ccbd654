// The program's only way to the operating system's input and shell: five
// operations named after the Win32 functions they stand for, and two about
// clicks a desktop had to keep back. Every one of them may fail; callers
// skip a failed call and go on.
//
// What each means beyond Windows:
// - GetAsyncKeyState: the same encoding everywhere, kept per key from the
//   input events (X11: XInput2 raw events on the root window; evdev: every
//   keyboard and mouse under /dev/input). Only the keys in vk::kAll answer.
// - GetCursorPos: X11 tells where the pointer is; a Wayland session tells
//   no client, so evdev answers 0,0. Nothing but mouse_event uses it.
// - mouse_event: a button press or release where the pointer is (X11:
//   XTest; evdev: a uinput virtual mouse, or the copy of a mouse grabbed in
//   hold mode). dx, dy, data and extraInfo are ignored everywhere: no event
//   moves the pointer.
// - Sleep: a pause on the calling thread; the Linux desktops go on reading
//   and passing on a grabbed mouse meanwhile.
// - ShellExecuteA: the desktop's opener for an address (xdg-open on
//   Linux); the show command is ignored there.
// - takeHeldBackTally, dropHeldBackClick: only the Linux desktops keep
//   clicks back (see HeldBackClicks); Windows passes every click on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pressomat {

// Result of a key-state query: bit 15 (the sign) while the key is down,
// bit 0 when it was pressed since the previous query of that key.
using KeyState = std::int16_t;

namespace key_state {
inline constexpr KeyState kUp = 0;
inline constexpr KeyState kTapped = 1;          // pressed and released since the last query
inline constexpr KeyState kDown = -32768;       // held, already reported
inline constexpr KeyState kFreshPress = -32767; // held and newly pressed

constexpr KeyState make(bool down, bool pressedSinceLastQuery) {
  return static_cast<KeyState>((down ? 0x8000 : 0) | (pressedSinceLastQuery ? 1 : 0));
}
// Down, whether or not pressed since the last query: the two values that
// hold bit 15 and nothing but bit 0 besides.
constexpr bool isHeld(KeyState state) { return state <= kFreshPress; }
}  // namespace key_state

// Virtual-key codes. Named in a namespace of their own so they never meet
// the Windows header macros of the same meaning.
namespace vk {
inline constexpr std::int32_t kLButton = 0x01;
inline constexpr std::int32_t kRButton = 0x02;
inline constexpr std::int32_t kMButton = 0x04;
inline constexpr std::int32_t kShift = 0x10;    // either Shift key
inline constexpr std::int32_t kControl = 0x11;  // either Ctrl key
inline constexpr std::int32_t kScroll = 0x91;
// The keys the program asks for: a desktop answers for these.
inline constexpr std::int32_t kAll[] = {kLButton, kRButton, kMButton, kShift, kControl, kScroll};
}  // namespace vk

// Event flags of mouse_event, one per call.
namespace mouse_flag {
inline constexpr std::int32_t kLeftDown = 0x0002;
inline constexpr std::int32_t kLeftUp = 0x0004;
inline constexpr std::int32_t kRightDown = 0x0008;
inline constexpr std::int32_t kRightUp = 0x0010;
inline constexpr std::int32_t kMiddleDown = 0x0020;
inline constexpr std::int32_t kMiddleUp = 0x0040;
// The flags the program sends: a desktop takes these, one at a time.
inline constexpr std::int32_t kAll[] = {kLeftDown,  kLeftUp,   kRightDown,
                                        kRightUp,   kMiddleDown, kMiddleUp};
}  // namespace mouse_flag

inline constexpr std::int32_t kShowNormal = 1;  // SW_SHOWNORMAL

struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// What came of auto-clicks that a desktop could not send when asked, by
// ButtonIndex (see DesktopInput::takeHeldBackTally).
struct HeldBackTally {
  // Clicks whose press was not sent when asked: each waits, or was dropped.
  std::array<int, 3> notSent{};
  // Waiting clicks that went out since.
  std::array<int, 3> sentLater{};
};

class DesktopInput {
 public:
  virtual ~DesktopInput() = default;

  // nullopt when the query failed.
  virtual std::optional<KeyState> GetAsyncKeyState(std::int32_t virtualKey) = 0;
  // nullopt when the position could not be read.
  virtual std::optional<ScreenPoint> GetCursorPos() = 0;
  // Sends one button event where the pointer is; dx and dy never move it.
  virtual bool mouse_event(std::int32_t flags, std::int32_t dx, std::int32_t dy,
                           std::int32_t data, std::uintptr_t extraInfo) = 0;
  virtual bool Sleep(std::int32_t milliseconds) = 0;
  // Opens `file` with the desktop's default action. The other arguments of
  // the Win32 call are always null, except the show command.
  virtual bool ShellExecuteA(const std::string& file, std::int32_t showCommand) = 0;

  // An X server or a Wayland compositor swallows a click of ours of a
  // button the user holds on a mouse of their own. Desktops like those keep
  // such an auto-click back, one a button, and send it when the user lets
  // go. The engine asks what came of its clicks, to count only those sent
  // and to start the beat again from a late one; and it drops the waiting
  // click of a button that no longer auto-clicks. A desktop that passes
  // every click on at once keeps these as they are.
  virtual HeldBackTally takeHeldBackTally() { return {}; }
  virtual void dropHeldBackClick(std::size_t /*buttonIndex*/) {}
};

}  // namespace pressomat
