// The window's child controls, one for each entry of the layout that has a
// window of its own: made in the Tab order, placed and given their fonts at
// the window's DPI, and found again by handle or by what the model calls
// them.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "main_window/focus_order.h"
#include "main_window/layout.h"
#include "main_window/window_model.h"
#include "windows_program/view/gdi_resources.h"

namespace pressomat::win32 {

// A control that the window paints itself rather than Windows: a push box
// with a face colour of its own, a label that shows what lies below it.
bool drawnByUs(const layout::Control& control);

// The text a control shows: its label's caption from the model, else the
// design caption.
std::wstring captionOf(const WindowModel& model, std::size_t controlIndex);

class ChildControls {
 public:
  ChildControls() = default;
  ChildControls(const ChildControls&) = delete;
  ChildControls& operator=(const ChildControls&) = delete;

  // Makes every control at its design value, showing what `model` holds.
  void create(HWND parent, HINSTANCE instance, const WindowModel& model);
  // Moves and sizes every control for `dpi` and hands it its font.
  void place(unsigned dpi, GdiResources& gdi) const;

  // nullptr for an entry without a window.
  HWND handle(std::size_t controlIndex) const { return controls_[controlIndex]; }
  HWND handleOf(ControlId control, Index index) const;
  std::optional<std::size_t> indexOf(HWND control) const;

  // Between a focused window and the model's control.
  std::optional<FocusTarget> focusTargetOf(HWND control) const;
  HWND handleOf(FocusTarget target) const { return handleOf(target.control, target.index); }

 private:
  void addToolTip(HWND parent, HINSTANCE instance, HWND label, const Label& shown);

  std::array<HWND, layout::kControls.size()> controls_{};
  HWND toolTip_ = nullptr;
  std::wstring toolTipText_;
};

}  // namespace pressomat::win32
