#include "windows_program/process/toggle_listener.h"

#include <sddl.h>

#include <optional>
#include <string>

#include "windows_program/process/pipe_io.h"
#include "windows_program/process/toggle_request.h"

namespace pressomat::win32 {
namespace {

// How long one asking start may take over the pipe: its request comes at
// once; the window takes the request between two of its messages, which a
// tick's Double Click pause may hold up for a moment.
constexpr DWORD kRequestWaitMs = 1000;
constexpr DWORD kWindowWaitMs = 5000;

// The one instance of the pipe, with its security, or INVALID_HANDLE_VALUE.
HANDLE makePipe() {
  const std::optional<std::wstring> sid = processUserSid();
  const std::optional<std::wstring> name = ownTogglePipeName();
  if (!sid || !name) return INVALID_HANDLE_VALUE;
  PSECURITY_DESCRIPTOR security = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(togglePipeSecurity(*sid).c_str(),
                                                            SDDL_REVISION_1, &security, nullptr))
    return INVALID_HANDLE_VALUE;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
  // The first instance, or none: a pipe of that name made by any other
  // program is not ours to share.
  HANDLE pipe = CreateNamedPipeW(
      name->c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 64, 64,
      0, &attributes);
  LocalFree(security);
  return pipe;
}

}  // namespace

ToggleListener::ToggleListener(HWND window, UINT message) : window_(window), message_(message) {
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  taken_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (stop_ == nullptr || taken_ == nullptr) return;
  const HANDLE pipe = makePipe();
  if (pipe == INVALID_HANDLE_VALUE) return;
  thread_ = std::thread([this, pipe] { serve(pipe); });
}

ToggleListener::~ToggleListener() {
  if (stop_ != nullptr) SetEvent(stop_);
  if (thread_.joinable()) thread_.join();
  if (stop_ != nullptr) CloseHandle(stop_);
  if (taken_ != nullptr) CloseHandle(taken_);
}

void ToggleListener::taken() { SetEvent(taken_); }

void ToggleListener::serve(HANDLE pipe) {
  while (acceptClient(pipe, stop_)) {
    answer(pipe);
    // The asking start closes its end once it has read the answer; until
    // then the pipe keeps it, as resetting it throws away what is unread.
    readMessage(pipe, kRequestWaitMs, stop_);
    DisconnectNamedPipe(pipe);
  }
  CloseHandle(pipe);
}

void ToggleListener::answer(HANDLE pipe) {
  if (readMessage(pipe, kRequestWaitMs, stop_) != kToggleRequest) return;
  // A taken left over from a message that no request sent counts for none.
  ResetEvent(taken_);
  if (!PostMessageW(window_, message_, 0, 0)) return;
  const HANDLE waits[] = {taken_, stop_};
  if (WaitForMultipleObjects(2, waits, FALSE, kWindowWaitMs) != WAIT_OBJECT_0) return;
  writeMessage(pipe, kToggleTaken, kRequestWaitMs, stop_);
}

}  // namespace pressomat::win32
