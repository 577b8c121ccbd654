#include "main_window/number_format.h"

namespace pressomat {

std::string formatGrouped(std::int64_t value, std::string_view separator) {
  // The magnitude as unsigned, so the most negative value has one too.
  const auto magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                   : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string text = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}

}  // namespace pressomat
