#include "settings/win32/all_or_nothing_save.h"

namespace pressomat::win32 {

SaveOutcome saveAllOrNothing(SaveSlots& slots) {
  // Every value is read before any is written: what cannot be read could
  // not be put back.
  std::vector<EarlierValue> earlier;
  for (std::size_t slot = 0; slot < slots.count(); ++slot) {
    std::optional<EarlierValue> value = slots.read(slot);
    if (!value) return SaveOutcome::noneChanged;
    earlier.push_back(std::move(*value));
  }
  for (std::size_t slot = 0; slot < slots.count(); ++slot) {
    if (slots.write(slot)) continue;
    // The refused write changed nothing; those before it are undone, the
    // last first.
    bool restored = true;
    for (std::size_t back = slot; back-- > 0;)
      restored = slots.restore(back, earlier[back]) && restored;
    return restored ? SaveOutcome::noneChanged : SaveOutcome::mixed;
  }
  return SaveOutcome::allWritten;
}

}  // namespace pressomat::win32
