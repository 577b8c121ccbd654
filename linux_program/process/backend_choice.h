// Which desktop backend the Linux program reads input and clicks through:
// the kernel's input devices in a Wayland session, where the X server sees
// only XWayland's windows, the X server in an X11 session, unless the
// command line says which.
#pragma once

#include <optional>

namespace pressomat {

enum class InputBackend { x11, evdev };

// `waylandDisplay` and `sessionType` are the values of WAYLAND_DISPLAY and
// XDG_SESSION_TYPE, null when unset.
InputBackend chooseInputBackend(std::optional<InputBackend> forced, const char* waylandDisplay,
                                const char* sessionType);

}  // namespace pressomat
