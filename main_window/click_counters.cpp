#include "main_window/click_counters.h"

#include <cstdint>

#include "settings/conversions.h"

namespace pressomat {

std::optional<std::string> counterText(double count) {
  constexpr double kExactLimit = 9007199254740992.0;  // 2^53
  if (!(count >= -kExactLimit && count <= kExactLimit)) return std::nullopt;
  const auto whole = static_cast<std::int64_t>(count);
  if (static_cast<double>(whole) != count) return std::nullopt;
  return std::to_string(whole);
}

void addToCounters(WindowModel& form, const std::array<int, kButtonCount>& clicks) {
  for (Index i = 0; i < kButtonCount; ++i) {
    const int added = clicks[static_cast<std::size_t>(i)];
    Label* counter = form.lblStat(i);
    if (added == 0 || counter == nullptr) continue;
    const auto count = toDouble(counter->caption());
    if (!count) continue;
    if (const auto text = counterText(*count + added)) counter->setCaption(*text);
  }
}

}  // namespace pressomat
