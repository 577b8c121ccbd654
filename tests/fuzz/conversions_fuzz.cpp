// Checks both conversions of stored texts against a reference: a regular
// expression of the accepted forms and the C library's strtod.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "settings/conversions.h"

namespace {

bool isAcceptedForm(const std::string& text) {
  static const std::regex form(
      R"(^[ \t]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t]*$)");
  return text.find('\0') == std::string::npos && std::regex_match(text, form);
}

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 128) return 0;  // longer texts only repeat what shorter ones exercise
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto asDouble = pressomat::toDouble(text);
  const auto asInt16 = pressomat::toInt16(text);

  if (isAcceptedForm(text)) {
    errno = 0;
    const double reference = std::strtod(text.c_str(), nullptr);
    // strtod also says ERANGE for the subnormal doubles, which are numbers
    // all the same; out of range are the values past the largest double and
    // those too small for any (read as zero).
    const bool underflow = errno == ERANGE && reference == 0.0;
    const bool inRange = std::isfinite(reference) && !underflow;
    check(asDouble.has_value() == inRange);
    if (asDouble) check(*asDouble == reference);
  } else {
    check(!asDouble.has_value());
  }

  const bool fitsInt16 = asDouble && std::nearbyint(*asDouble) >= -32768.0 &&
                         std::nearbyint(*asDouble) <= 32767.0;
  check(asInt16.has_value() == fitsInt16);
  if (asInt16) check(static_cast<double>(*asInt16) == std::nearbyint(*asDouble));
  return 0;
}
