// pressomat.exe /toggle: a later start asks the running instance to start
// or pause, as a Scroll Lock press does. The request goes through a named
// pipe that the running window listens on (ToggleListener), named after the
// user and the desktop session, whose security admits that user's ordinary
// programs (medium integrity and above) and refuses sandboxed ones (low
// integrity), so that none of those can start an instance the user runs as
// administrator. The window answers once it has taken the request, so a
// start that reaches no listening window never counts as done.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pressomat::win32 {

// What a later start writes, and what the window answers once it took it.
inline constexpr std::string_view kToggleRequest = "toggle";
inline constexpr std::string_view kToggleTaken = "taken";

// The pipe of a user (their SID as text) in a desktop session.
std::wstring togglePipeName(std::wstring_view userSid, unsigned long session);
// Full access for that user alone, and a medium mandatory label that keeps
// programs below it from writing, so from asking.
std::wstring togglePipeSecurity(std::wstring_view userSid);
// This process's user as a SID text; nullopt when it cannot be read.
std::optional<std::wstring> processUserSid();
// The pipe of this process's user and session.
std::optional<std::wstring> ownTogglePipeName();

// Whether the command line (as GetCommandLineW gives it) asks to toggle:
// an argument after the program's name reading /toggle in any case.
bool asksToToggle(const wchar_t* commandLine);
// Asks the running instance of this user and session to toggle; true only
// once its window has taken the request.
bool askRunningInstanceToToggle();

}  // namespace pressomat::win32
