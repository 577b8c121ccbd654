#include "linux_program/x11/desktop_dpi.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include "main_window/screen_units.h"

namespace pressomat::x11_window {
namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::optional<unsigned> dpiFromXftValue(std::string_view text) {
  const std::string_view number = trimmed(text);
  double value = 0;
  const char* end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, value, std::chars_format::fixed);
  if (number.empty() || error != std::errc() || stop != end) return std::nullopt;
  // Also false for NaN.
  if (!(value >= kLowestDpi - 0.5 && value < kHighestDpi + 0.5)) return std::nullopt;
  return static_cast<unsigned>(std::lround(value));
}

unsigned desktopDpi(Display* display) {
  const char* resources = display ? XResourceManagerString(display) : nullptr;
  if (!resources) return kDesignDpi;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (!database) return kDesignDpi;
  std::optional<unsigned> dpi;
  char* type = nullptr;
  XrmValue value{};
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    dpi = dpiFromXftValue(std::string_view(value.addr, strnlen(value.addr, value.size)));
  }
  XrmDestroyDatabase(database);
  return dpi.value_or(kDesignDpi);
}

}  // namespace pressomat::x11_window
