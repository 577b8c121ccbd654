// A save of several values ends with all of them written or each as it
// was, whichever of its steps the registry refuses; only where putting a
// value back is refused too does it end mixed, and says so.
#include "settings/win32/all_or_nothing_save.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pressomat::win32 {

// A failing case shows the values as text.
void PrintTo(const EarlierValue& value, std::ostream* out) {
  if (!value.present) {
    *out << "absent";
    return;
  }
  *out << "type " << value.type << " \"" << std::string(value.bytes.begin(), value.bytes.end())
       << "\"";
}

namespace {

EarlierValue text(const std::string& value) {
  return EarlierValue{true, 1, std::vector<unsigned char>(value.begin(), value.end())};
}

// Values in memory that refuse the steps a case names.
class FakeSlots final : public SaveSlots {
 public:
  std::vector<EarlierValue> stored;
  std::vector<EarlierValue> wanted;
  std::optional<std::size_t> unreadable, refusedWrite, refusedRestore;

  std::size_t count() const override { return wanted.size(); }
  std::optional<EarlierValue> read(std::size_t slot) override {
    if (slot == unreadable) return std::nullopt;
    return stored[slot];
  }
  bool write(std::size_t slot) override {
    if (slot == refusedWrite) return false;
    stored[slot] = wanted[slot];
    return true;
  }
  bool restore(std::size_t slot, const EarlierValue& earlier) override {
    if (slot == refusedRestore) return false;
    stored[slot] = earlier;
    return true;
  }
};

TEST(SaveAllOrNothing, EndsWithAllWrittenOrEachAsItWas) {
  const std::vector<EarlierValue> before = {text("old"), EarlierValue{}, {true, 4, {7, 0, 0, 0}}};
  const std::vector<EarlierValue> after = {text("new 1"), text("new 2"), text("new 3")};
  const std::vector<EarlierValue> mixed = {text("new 1"), EarlierValue{}, before[2]};
  struct Case {
    const char* what;
    std::optional<std::size_t> unreadable, refusedWrite, refusedRestore;
    SaveOutcome outcome;
    const std::vector<EarlierValue>& ends;
  };
  const Case cases[] = {
      {"nothing refused", {}, {}, {}, SaveOutcome::allWritten, after},
      {"the first write refused", {}, 0, {}, SaveOutcome::noneChanged, before},
      {"the last write refused", {}, 2, {}, SaveOutcome::noneChanged, before},
      {"a value that cannot be read", 2, {}, {}, SaveOutcome::noneChanged, before},
      {"a write and a putting back refused", {}, 2, 0, SaveOutcome::mixed, mixed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSlots slots;
    slots.stored = before;
    slots.wanted = after;
    slots.unreadable = c.unreadable;
    slots.refusedWrite = c.refusedWrite;
    slots.refusedRestore = c.refusedRestore;
    EXPECT_EQ(saveAllOrNothing(slots), c.outcome);
    EXPECT_EQ(slots.stored, c.ends);
  }
}

}  // namespace
}  // namespace pressomat::win32
