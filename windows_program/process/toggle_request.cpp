#include "windows_program/process/toggle_request.h"

#include <windows.h>
// After windows.h, which they need.
#include <sddl.h>
#include <shellapi.h>

#include <vector>

#include "windows_program/process/pipe_io.h"

namespace pressomat::win32 {
namespace {

// How long a later start waits for the window to be free to listen, and
// then for its answer; the window answers within its own wait for a busy
// window thread (ToggleListener).
constexpr DWORD kConnectWaitMs = 5000;
constexpr DWORD kAnswerWaitMs = 10000;

// Closes the handle on every way out.
class PipeEnd {
 public:
  explicit PipeEnd(HANDLE handle) : handle_(handle) {}
  ~PipeEnd() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  PipeEnd(const PipeEnd&) = delete;
  PipeEnd& operator=(const PipeEnd&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// The client end of the running window's pipe; INVALID_HANDLE_VALUE when no
// window listens (or it stayed busy with another request).
HANDLE connectToListener(const std::wstring& name) {
  const ULONGLONG deadline = GetTickCount64() + kConnectWaitMs;
  for (;;) {
    HANDLE pipe = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr);
    if (pipe != INVALID_HANDLE_VALUE || GetLastError() != ERROR_PIPE_BUSY) return pipe;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline || !WaitNamedPipeW(name.c_str(), static_cast<DWORD>(deadline - now)))
      return INVALID_HANDLE_VALUE;
  }
}

}  // namespace

std::wstring togglePipeName(std::wstring_view userSid, unsigned long session) {
  return L"\\\\.\\pipe\\Pressomat!.Toggle." + std::wstring(userSid) + L"." +
         std::to_wstring(session);
}

std::wstring togglePipeSecurity(std::wstring_view userSid) {
  // P: no inherited entries. ML;;NW;;;ME: no write up from below medium.
  return L"D:P(A;;GA;;;" + std::wstring(userSid) + L")S:(ML;;NW;;;ME)";
}

std::optional<std::wstring> processUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::nullopt;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> user(size);
  wchar_t* text = nullptr;
  const bool read =
      size != 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size) &&
      ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text);
  CloseHandle(token);
  if (!read) return std::nullopt;
  std::wstring sid(text);
  LocalFree(text);
  return sid;
}

std::optional<std::wstring> ownTogglePipeName() {
  DWORD session = 0;
  if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) return std::nullopt;
  const std::optional<std::wstring> sid = processUserSid();
  if (!sid) return std::nullopt;
  return togglePipeName(*sid, session);
}

bool asksToToggle(const wchar_t* commandLine) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(commandLine, &count);
  if (arguments == nullptr) return false;
  bool toggle = false;
  for (int i = 1; i < count; ++i) {
    toggle = toggle || CompareStringOrdinal(arguments[i], -1, L"/toggle", -1, TRUE) == CSTR_EQUAL;
  }
  LocalFree(arguments);
  return toggle;
}

bool askRunningInstanceToToggle() {
  const std::optional<std::wstring> name = ownTogglePipeName();
  if (!name) return false;
  const PipeEnd pipe(connectToListener(*name));
  if (pipe.get() == INVALID_HANDLE_VALUE) return false;
  DWORD mode = PIPE_READMODE_MESSAGE;
  if (!SetNamedPipeHandleState(pipe.get(), &mode, nullptr, nullptr)) return false;
  if (!writeMessage(pipe.get(), kToggleRequest, kAnswerWaitMs)) return false;
  return readMessage(pipe.get(), kAnswerWaitMs) == kToggleTaken;
}

}  // namespace pressomat::win32
