#include "desktop/x11/pointer_mapping.h"

namespace pressomat::x11 {

int PointerMapping::logical(int physical) const {
  if (physical < 1 || physical > static_cast<int>(map_.size())) return 0;
  return map_[static_cast<std::size_t>(physical - 1)];
}

int PointerMapping::physical(int logical) const {
  for (std::size_t i = 0; i < map_.size(); ++i) {
    if (map_[i] == logical) return static_cast<int>(i) + 1;
  }
  return logical;
}

}  // namespace pressomat::x11
