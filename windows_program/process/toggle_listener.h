// The running window's end of /toggle (toggle_request.h): a thread that
// listens on the pipe of this user and session, hands each request to the
// window as a posted message, and answers the asking start once the window
// has taken it. The window's thread never waits for this one, so closing
// cannot deadlock with a request on its way.
#pragma once

#include <windows.h>

#include <thread>

namespace pressomat::win32 {

class ToggleListener {
 public:
  // Listens from now on, posting `message` to `window` for each request.
  ToggleListener(HWND window, UINT message);
  // Stops listening: from then on a /toggle finds no instance.
  ~ToggleListener();
  ToggleListener(const ToggleListener&) = delete;
  ToggleListener& operator=(const ToggleListener&) = delete;

  // False when the pipe could not be made (another program holds its name).
  bool listening() const { return thread_.joinable(); }
  // The window took the request it was posted; called on its thread.
  void taken();

 private:
  void serve(HANDLE pipe);
  void answer(HANDLE pipe);

  HWND window_;
  UINT message_;
  HANDLE stop_ = nullptr;
  HANDLE taken_ = nullptr;
  std::thread thread_;
};

}  // namespace pressomat::win32
