// The Win32 window of formAutoClick. It builds its controls from the layout
// table at the window's DPI, forwards the user's actions to the window model
// and, through its mirror, shows the model's changes in the controls. Each
// window message has a handler of its own; none decides anything itself.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "main_window/focus_order.h"
#include "main_window/form_auto_click.h"
#include "main_window/window_model.h"
#include "windows_program/process/toggle_listener.h"
#include "windows_program/timer/timer1.h"
#include "windows_program/view/child_controls.h"
#include "windows_program/view/control_mirror.h"
#include "windows_program/view/gdi_resources.h"
#include "windows_program/view/layout_painter.h"

namespace pressomat::win32 {

class MainWindowView final {
 public:
  MainWindowView(HINSTANCE instance, formAutoClick& form);
  ~MainWindowView();
  MainWindowView(const MainWindowView&) = delete;
  MainWindowView& operator=(const MainWindowView&) = delete;

  // Creates the window hidden, with every control at its design value, and
  // starts mirroring the model. False when the window cannot be made.
  bool create();
  // Shows the window as the load step left it (normal or minimised),
  // starts Timer1 and listens for a later start's /toggle.
  void show();
  // Runs until the window is closed; returns the program's exit code.
  int runMessageLoop();
  // Tells Timer1 of a user's button event from any thread (the button
  // watch's hook); valid once the window is created.
  std::function<void()> userInputNotice() const;
  // Shows `text` in a message box (and on standard error) once the window's
  // thread is between messages, never inside a tick.
  void tellUser(std::string text);
  // Runs `letGo` when the window closes, once the choices are saved and
  // before anything is shown: whatever the program holds on the desktop
  // besides Timer1 (the button watch's hook) is let go of with it.
  void onLettingGo(std::function<void()> letGo) { letGo_ = std::move(letGo); }

 private:
  bool takeOptionArrow(const MSG& message);
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void applyDpi(unsigned dpi);
  void fitToDesignClientArea(const RECT* at);
  void reportOuterSize();

  void onRawInput(WPARAM code, HRAWINPUT input);
  void onCommand(HWND control, WORD code);
  void onScroll(WORD request);
  LRESULT onControlColour(HDC dc, HWND control);
  void onDrawItem(const DRAWITEMSTRUCT& item);
  void onPaint();
  void onSize(WPARAM kind);
  void onActivate(WORD how, bool minimised);
  void onSetFocus();
  void restoreFocus();
  void onDpiChanged(unsigned dpi, const RECT& suggested);
  void onToggleRequest();
  void onNotice();
  void onEndSession(bool ending);
  void onClose();
  // Stops Timer1 and the listener and lets go of the desktop: nothing
  // clicks, toggles or beeps after the choices were saved.
  void stopActing();
  // Runs the unload step; what the user must be told if the choices were
  // not kept, already written to standard error.
  std::optional<std::string> saveChoices();
  void onDestroy();

  HINSTANCE instance_;
  formAutoClick& form_;
  WindowModel& model_;
  HWND window_ = nullptr;
  ChildControls controls_;
  ControlMirror mirror_;
  // The control that had the focus when the window was last left.
  std::optional<FocusTarget> focusOnDeactivate_;
  unsigned dpi_ = 96;
  bool shown_ = false;
  GdiResources gdi_;
  LayoutPainter painter_;
  std::unique_ptr<Timer1> timer_;
  // A later start's requests to start or pause (pressomat.exe /toggle).
  std::unique_ptr<ToggleListener> toggles_;
  std::deque<std::string> notices_;
  std::function<void()> letGo_;
};

}  // namespace pressomat::win32
