#include "tests/support/press_pace.h"

namespace pressomat::test_support {

std::optional<std::size_t> firstPressTooSoon(const std::vector<double>& receivedMs, double fromMs,
                                             double periodMs) {
  for (std::size_t k = 0; k < receivedMs.size(); ++k) {
    const double earliest = fromMs + static_cast<double>(k) * periodMs - kPaceAllowanceMs;
    if (receivedMs[k] < earliest) return k;
  }
  return std::nullopt;
}

}  // namespace pressomat::test_support
