#include "main_window/fake_platform_services.h"

#include "main_window/number_format.h"

namespace pressomat {

bool FakePlatformServices::beep() {
  ++beeps;
  return true;
}

std::optional<std::string> FakePlatformServices::formatNumber(std::int32_t value) {
  if (formatFails) return std::nullopt;
  return formatGrouped(value, groupSeparator);
}

}  // namespace pressomat
