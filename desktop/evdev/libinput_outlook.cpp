#include "desktop/evdev/libinput_outlook.h"

#include <cctype>

namespace pressomat::evdev {
namespace {

// The number at the front of `text`, taken off it; nullopt when none is.
std::optional<int> takeNumber(std::string_view& text) {
  std::size_t digits = 0;
  while (digits < text.size() && digits < 6 &&
         std::isdigit(static_cast<unsigned char>(text[digits]))) {
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) value = value * 10 + (text[i] - '0');
  text.remove_prefix(digits);
  return value;
}

bool takeDot(std::string_view& text) {
  if (text.empty() || text.front() != '.') return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::optional<LibinputVersion> upstreamVersion(std::string_view packageVersion) {
  // An epoch ("1:") only orders a package's versions; it is not libinput's.
  if (const auto colon = packageVersion.find(':'); colon != std::string_view::npos) {
    packageVersion.remove_prefix(colon + 1);
  }
  std::string_view text = packageVersion;
  const auto major = takeNumber(text);
  if (!major || !takeDot(text)) return std::nullopt;
  const auto minor = takeNumber(text);
  if (!minor) return std::nullopt;
  // libinput has always had three numbers; a fourth or a revision follows.
  std::optional<int> micro = 0;
  if (takeDot(text)) micro = takeNumber(text);
  if (!micro) return std::nullopt;
  return LibinputVersion{*major, *minor, *micro};
}

bool LibinputOutlook::quirksRead(const LibinputFindings& found) {
  // The start time errs early (the boot time it counts from is cut to the
  // second), never late: a file older than it was there.
  if (!found.runsLibinput || !found.started || !found.quirksSince) return false;
  if (found.version && *found.version < kReadsQuirksFiles) return false;
  return *found.quirksSince < *found.started;
}

LibinputOutlook::LibinputOutlook(const LibinputFindings& found) {
  if (found.runsLibinput && found.version) {
    const bool leavesVirtualAlone = *found.version >= kLeavesVirtualDevicesAlone;
    copies_ = leavesVirtualAlone ? Debounces::no : Debounces::yes;
    if (leavesVirtualAlone || quirksRead(found)) {
      virtualMouse_ = Debounces::no;
    } else {
      virtualMouse_ = Debounces::yes;
    }
    return;
  }
  // Whichever version it is, a libinput that read our quirks leaves the
  // virtual mouse alone; the copies may go either way.
  if (quirksRead(found)) virtualMouse_ = Debounces::no;
}

Debouncing LibinputOutlook::debouncing() const {
  return {.paceVirtualMouse = virtualMouse_ != Debounces::no,
          .paceCopies = copies_ != Debounces::no,
          .debounceCopies = copies_ != Debounces::yes};
}

}  // namespace pressomat::evdev
