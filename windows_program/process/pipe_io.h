// One message at a time over an overlapped named pipe, each step waiting a
// bounded time, so that neither end of a /toggle request can be held up by
// the other: not the running window's listener by a client that connects
// and says nothing, not a later start by a listener that never answers.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace pressomat::win32 {

// Each wait ends early, with failure, once `stop` (where given) is set.

// Waits for a client on the listening end; false on stop or failure.
bool acceptClient(HANDLE pipe, HANDLE stop);
bool writeMessage(HANDLE pipe, std::string_view bytes, DWORD milliseconds, HANDLE stop = nullptr);
// One message of at most a few dozen bytes; nullopt when none came in time,
// the other end closed, or it was longer.
std::optional<std::string> readMessage(HANDLE pipe, DWORD milliseconds, HANDLE stop = nullptr);

}  // namespace pressomat::win32
