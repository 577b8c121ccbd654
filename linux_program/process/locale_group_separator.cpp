#include "linux_program/process/locale_group_separator.h"

#include <langinfo.h>
#include <locale.h>

namespace pressomat {

std::string groupSeparatorOf(const char* localeName) {
  // A private locale object: setlocale would change number parsing and
  // printing for the whole program.
  const locale_t numeric = newlocale(LC_NUMERIC_MASK, localeName, static_cast<locale_t>(nullptr));
  if (numeric == static_cast<locale_t>(nullptr)) return {};
  const char* separator = nl_langinfo_l(THOUSEP, numeric);
  std::string result = separator != nullptr ? separator : "";
  freelocale(numeric);
  return result;
}

}  // namespace pressomat
