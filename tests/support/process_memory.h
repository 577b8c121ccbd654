// A running process's memory figures, as Linux reports them in
// /proc/PID/status: what the long runs watch for leaks.
#pragma once

#include <sys/types.h>

#include <string>

namespace pressomat::test_support {

// The "`field`:   1234 kB" line of the process's status (VmHWM for the peak
// resident size, VmRSS for the current one), in kB; -1 when missing.
long statusKb(pid_t pid, const std::string& field);

}  // namespace pressomat::test_support
