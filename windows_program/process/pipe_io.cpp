#include "windows_program/process/pipe_io.h"

namespace pressomat::win32 {
namespace {

// A manual-reset event for one overlapped step, closed on every way out.
class StepEvent {
 public:
  StepEvent() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~StepEvent() {
    if (event_ != nullptr) CloseHandle(event_);
  }
  StepEvent(const StepEvent&) = delete;
  StepEvent& operator=(const StepEvent&) = delete;
  HANDLE get() const { return event_; }

 private:
  HANDLE event_;
};

// Waits for a step that `started` (the call's own answer) began; a step
// that does not end in time is cancelled, and waited for, so that nothing
// writes into the caller's buffer afterwards.
bool finishStep(HANDLE pipe, OVERLAPPED& step, BOOL started, DWORD milliseconds, HANDLE stop,
                DWORD& bytes) {
  if (!started && GetLastError() != ERROR_IO_PENDING) return false;
  const HANDLE waits[] = {step.hEvent, stop};
  const DWORD count = stop != nullptr ? 2 : 1;
  if (WaitForMultipleObjects(count, waits, FALSE, milliseconds) != WAIT_OBJECT_0) {
    CancelIo(pipe);
    GetOverlappedResult(pipe, &step, &bytes, TRUE);
    return false;
  }
  return GetOverlappedResult(pipe, &step, &bytes, FALSE) != FALSE;
}

}  // namespace

bool acceptClient(HANDLE pipe, HANDLE stop) {
  StepEvent event;
  if (event.get() == nullptr) return false;
  OVERLAPPED step{};
  step.hEvent = event.get();
  if (ConnectNamedPipe(pipe, &step)) return true;
  // A client that came between the pipe's making and this call.
  if (GetLastError() == ERROR_PIPE_CONNECTED) return true;
  DWORD ignored = 0;
  return finishStep(pipe, step, FALSE, INFINITE, stop, ignored);
}

bool writeMessage(HANDLE pipe, std::string_view bytes, DWORD milliseconds, HANDLE stop) {
  StepEvent event;
  if (event.get() == nullptr) return false;
  OVERLAPPED step{};
  step.hEvent = event.get();
  const BOOL started =
      WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &step);
  DWORD written = 0;
  return finishStep(pipe, step, started, milliseconds, stop, written) && written == bytes.size();
}

std::optional<std::string> readMessage(HANDLE pipe, DWORD milliseconds, HANDLE stop) {
  StepEvent event;
  if (event.get() == nullptr) return std::nullopt;
  OVERLAPPED step{};
  step.hEvent = event.get();
  char buffer[64] = {};
  const BOOL started = ReadFile(pipe, buffer, sizeof buffer, nullptr, &step);
  DWORD read = 0;
  // A longer message ends in ERROR_MORE_DATA: not one of ours.
  if (!finishStep(pipe, step, started, milliseconds, stop, read)) return std::nullopt;
  return std::string(buffer, read);
}

}  // namespace pressomat::win32
