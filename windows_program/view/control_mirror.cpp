#include "windows_program/view/control_mirror.h"

#include "common/win32/wide_text.h"
#include "main_window/focus_order.h"
#include "windows_program/view/dpi.h"

namespace pressomat::win32 {
namespace {

using layout::kControls;

WPARAM buttonCheckOf(CheckState value) {
  if (value == 1) return BST_CHECKED;
  return value == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
}

}  // namespace

void ControlMirror::controlChanged(ControlId control, Index index) {
  if (window_ == nullptr) return;
  switch (control) {
    case ControlId::chkButton:
    case ControlId::chkStart:
    case ControlId::chkDblClick:
      if (const auto i = layout::find(control, index)) mirrorCheckBox(*i);
      break;
    case ControlId::optSetting: mirrorOptions(); break;
    case ControlId::hsDelay: mirrorScrollBar(); break;
    case ControlId::lblDelay:
    case ControlId::lblStat:
    case ControlId::Label2:
      if (const auto i = layout::find(control, index)) mirrorLabel(*i);
      break;
    case ControlId::windowCaption:
      SetWindowTextW(window_, widen(model_.window().caption()).c_str());
      break;
    case ControlId::windowState: mirrorWindowState(); break;
    case ControlId::windowPosition: mirrorWindowPosition(); break;
  }
}

void ControlMirror::mirrorAll() {
  for (const layout::Control& control : kControls)
    if (control.model) controlChanged(*control.model, control.index);
  controlChanged(ControlId::windowCaption, 0);
}

void ControlMirror::mirrorCheckBox(std::size_t controlIndex) {
  HWND handle = controls_.handle(controlIndex);
  const layout::Control& entry = kControls[controlIndex];
  const CheckBox* box = model_.checkBox(*entry.model, entry.index);
  if (handle == nullptr || box == nullptr) return;
  EnableWindow(handle, box->enabled() != kFalse);
  if (drawnByUs(entry)) {
    InvalidateRect(handle, nullptr, FALSE);
    return;
  }
  SendMessageW(handle, BM_SETCHECK, buttonCheckOf(box->value()), 0);
}

void ControlMirror::mirrorOptions() {
  for (Index option = 0; option < 3; ++option) {
    HWND handle = controls_.handleOf(ControlId::optSetting, option);
    const OptionButton* button = model_.optSetting(option);
    if (handle == nullptr || button == nullptr) continue;
    const bool selected = button->isSelected() != kFalse;
    SendMessageW(handle, BM_SETCHECK, selected ? BST_CHECKED : BST_UNCHECKED, 0);
    // The dialog manager walks the Tab order by this style.
    const bool tabStop = optionGroupStop(model_) == FocusTarget{ControlId::optSetting, option};
    LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
    style = tabStop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrW(handle, GWL_STYLE, style);
  }
}

void ControlMirror::mirrorScrollBar() {
  HWND bar = controls_.handleOf(ControlId::hsDelay, 0);
  if (bar != nullptr) SetScrollPos(bar, SB_CTL, model_.hsDelay().value(), TRUE);
}

void ControlMirror::mirrorLabel(std::size_t controlIndex) {
  HWND handle = controls_.handle(controlIndex);
  if (handle == nullptr) return;
  SetWindowTextW(handle, captionOf(model_, controlIndex).c_str());
  if (drawnByUs(kControls[controlIndex])) InvalidateRect(handle, nullptr, FALSE);
}

void ControlMirror::mirrorWindowState() {
  if (!shown_) return;  // showing it shows it in the state the load step left
  const bool iconic = IsIconic(window_) != FALSE;
  const std::int16_t state = model_.window().state();
  if (state == WindowFrame::kMinimised && !iconic) ShowWindow(window_, SW_MINIMIZE);
  if (state == WindowFrame::kNormal && iconic) ShowWindow(window_, SW_RESTORE);
}

void ControlMirror::mirrorWindowPosition() {
  const WindowFrame& frame = model_.window();
  const int left = twipsToPixels(frame.left(), dpi_);
  const int top = twipsToPixels(frame.top(), dpi_);
  if (IsIconic(window_)) {
    // A minimised window keeps its place for when it is restored.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window_, &placement)) return;
    RECT& normal = placement.rcNormalPosition;
    OffsetRect(&normal, left - normal.left, top - normal.top);
    SetWindowPlacement(window_, &placement);
    return;
  }
  SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace pressomat::win32
