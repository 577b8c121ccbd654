// A save of several registry values that leaves either all of them written
// or every one as it stood before. The registry writes each value on its
// own (its transactions are not there on every Windows), so the values are
// read first, and on a refusal those already written are put back.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace pressomat::win32 {

// A value as it stood before the save.
struct EarlierValue {
  bool present = false;
  unsigned long type = 0;
  std::vector<unsigned char> bytes;
  friend bool operator==(const EarlierValue&, const EarlierValue&) = default;
};

// The values of one save, by their place in it: the registry calls.
class SaveSlots {
 public:
  virtual ~SaveSlots() = default;
  virtual std::size_t count() const = 0;
  // nullopt when the value cannot be read.
  virtual std::optional<EarlierValue> read(std::size_t slot) = 0;
  virtual bool write(std::size_t slot) = 0;
  // Puts the value back as it was, absent included.
  virtual bool restore(std::size_t slot, const EarlierValue& earlier) = 0;
};

enum class SaveOutcome {
  allWritten,
  noneChanged,  // every value as it stood before
  mixed,        // some written values could not be put back
};

SaveOutcome saveAllOrNothing(SaveSlots& slots);

}  // namespace pressomat::win32
