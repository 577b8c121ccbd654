// Opening a web address with the desktop's default handler (xdg-open).
#pragma once

#include <string>

namespace pressomat::posix {

// Starts the desktop's opener with `address` as its one argument; no shell
// reads it. True when the opener was started, whatever it then makes of it.
bool openAddress(const std::string& address);

}  // namespace pressomat::posix
