// The digit-group separator of a locale's number formatting, read without
// changing the program's own locale.
#pragma once

#include <string>

namespace pressomat {

// The separator of the named locale ("" names the user's, from LC_ALL,
// LC_NUMERIC or LANG); empty when the locale defines none or is unknown.
std::string groupSeparatorOf(const char* localeName);

inline std::string userGroupSeparator() { return groupSeparatorOf(""); }

}  // namespace pressomat
