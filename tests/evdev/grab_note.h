// Which devices are grabbed, for the evdev desktop's tests. The nodes that
// umockdev fakes take a grab (EVIOCGRAB) but go on handing every event to
// every reader, so a grab shows nowhere on them: this test program wraps
// libevdev's grab call instead, and notes each grab and ungrab that
// libevdev carried out.
#pragma once

#include <string>

namespace pressomat::evdev::testing {

// Whether the device of that name is grabbed now.
bool grabbedNow(const std::string& deviceName);

}  // namespace pressomat::evdev::testing
