// The system's own words for a Win32 error code, for messages to the user.
#pragma once

#include <string>

namespace pressomat::win32 {

// "error 5: Access is denied." (the number alone where the system has no
// words for it).
std::string systemErrorText(unsigned long error);

}  // namespace pressomat::win32
