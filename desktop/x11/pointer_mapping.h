// The pointer mapping: the logical button (what the rest of the program and
// the core pointer's state speak of) of each physical one (what devices,
// raw events and XTest speak of).
#pragma once

#include <utility>
#include <vector>

namespace pressomat::x11 {

class PointerMapping {
 public:
  PointerMapping() = default;
  // map[physical - 1] is the logical button; 0 turns that button off.
  explicit PointerMapping(std::vector<int> map) : map_(std::move(map)) {}

  // 0 for a button outside the mapping.
  int logical(int physical) const;
  // The first physical button that gives `logical`; the same number when
  // none does, as an unmapped server would.
  int physical(int logical) const;

 private:
  std::vector<int> map_;
};

}  // namespace pressomat::x11
