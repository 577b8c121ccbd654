#include "linux_program/process/backend_choice.h"

#include <string_view>

namespace pressomat {

InputBackend chooseInputBackend(std::optional<InputBackend> forced, const char* waylandDisplay,
                                const char* sessionType) {
  if (forced) return *forced;
  const bool wayland = (waylandDisplay && *waylandDisplay) ||
                       (sessionType && std::string_view(sessionType) == "wayland");
  return wayland ? InputBackend::evdev : InputBackend::x11;
}

}  // namespace pressomat
