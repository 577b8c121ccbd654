// Keeps the window's controls showing what the model holds: values,
// enabled states, captions, the window's caption, state and place. It
// mirrors; it decides nothing.
#pragma once

#include <windows.h>

#include <cstddef>

#include "main_window/window_model.h"
#include "windows_program/view/child_controls.h"

namespace pressomat::win32 {

class ControlMirror final : public ModelObserver {
 public:
  ControlMirror(const WindowModel& model, const ChildControls& controls)
      : model_(model), controls_(controls) {}

  // The window the controls live in; nullptr once it is gone.
  void setWindow(HWND window) { window_ = window; }
  // Places in twips become pixels at this DPI.
  void setDpi(unsigned dpi) { dpi_ = dpi; }
  // Until the window is first shown, showing it follows the model; from
  // then on the model's state is applied at once.
  void windowShown() { shown_ = true; }

  void controlChanged(ControlId control, Index index) override;
  void mirrorAll();
  // The thumb back where the value is, after a drag that changed nothing.
  void mirrorScrollBar();

 private:
  void mirrorCheckBox(std::size_t controlIndex);
  void mirrorOptions();
  void mirrorLabel(std::size_t controlIndex);
  void mirrorWindowState();
  void mirrorWindowPosition();

  const WindowModel& model_;
  const ChildControls& controls_;
  HWND window_ = nullptr;
  unsigned dpi_ = 96;
  bool shown_ = false;
};

}  // namespace pressomat::win32
