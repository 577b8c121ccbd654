// Starts the form with any texts stored under the six keys and checks that
// the window is always left in a state its controls allow.
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/form_rig.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pressomat;
  static const char* const kKeys[] = {"LeftButton", "MiddleButton", "RightButton",
                                      "DblClick",   "Delay",        "Option"};
  // The input is the six texts separated by newlines; missing ones stay unset.
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  testing::FormRig rig;
  for (const char* key : kKeys) {
    if (rest.empty()) break;
    const std::size_t end = rest.find('\n');
    rig.store.put(key, std::string(rest.substr(0, end)));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  rig.model().load();

  WindowModel& m = rig.model();
  int selected = 0;
  for (Index i = 0; i < 3; ++i) selected += m.optSetting(i)->isSelected() != kFalse ? 1 : 0;
  check(selected == 1);
  for (Index i = 0; i < 3; ++i) {
    check(m.chkButton(i)->value() >= 0 && m.chkButton(i)->value() <= 2);
    check(m.lblStat(i)->caption() == "0");
  }
  check(m.chkDblClick().value() >= 0 && m.chkDblClick().value() <= 2);
  check(m.hsDelay().value() >= 0 && m.hsDelay().value() <= 32000);
  check(m.chkStart().value() == 0 || m.chkStart().value() == 1);
  // Running and Disable never go together after a load.
  check(!(m.chkStart().value() == 1 && m.selectedOption() == modeDisable));
  return 0;
}
