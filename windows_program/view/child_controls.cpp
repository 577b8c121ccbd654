#include "windows_program/view/child_controls.h"

#include <commctrl.h>

#include <vector>

#include "common/win32/wide_text.h"
#include "windows_program/view/layout_painter.h"

namespace pressomat::win32 {
namespace {

using layout::kControls;
using layout::Kind;

// Command identifiers: the entry's place in the layout, past the system's.
constexpr int kFirstControlId = 100;

bool hasWindow(const layout::Control& control) {
  return control.kind != Kind::shape && control.kind != Kind::picture;
}

DWORD labelStyle(const layout::Control& label) {
  DWORD style = SS_NOPREFIX;
  if (label.model) style |= SS_NOTIFY;  // its clicks go to the model
  if (drawnByUs(label)) return style | SS_OWNERDRAW;
  if (label.align == layout::Align::right) return style | SS_RIGHT;
  return style | (label.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
}

struct ControlClass {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

ControlClass classOf(const layout::Control& control) {
  // Every control but the later options starts a group, so the arrow keys
  // move only within the option group.
  const DWORD group = WS_GROUP;
  switch (control.kind) {
    case Kind::pushCheckBox:
      return {WC_BUTTONW,
              group | WS_TABSTOP |
                  (drawnByUs(control) ? DWORD{BS_OWNERDRAW} : DWORD{BS_3STATE | BS_PUSHLIKE}),
              0};
    case Kind::checkBox: return {WC_BUTTONW, group | WS_TABSTOP | BS_3STATE, 0};
    case Kind::optionButton:
      return {WC_BUTTONW, DWORD{BS_RADIOBUTTON} | (control.index == 0 ? group : 0u), 0};
    case Kind::hScrollBar: return {WC_SCROLLBARW, group | WS_TABSTOP | SBS_HORZ, 0};
    case Kind::label:
      return {WC_STATICW, group | labelStyle(control),
              control.sunkenBorder ? DWORD{WS_EX_CLIENTEDGE} : 0u};
    case Kind::picture:
    case Kind::shape: break;
  }
  return {WC_STATICW, 0, 0};
}

// The controls that have windows: Windows moves the focus in the order in
// which the controls were made, so those that take it come first, in the Tab
// order. The labels overlap none of them.
std::vector<std::size_t> creationOrder() {
  std::vector<std::size_t> order(layout::kTabOrder.begin(), layout::kTabOrder.end());
  for (std::size_t i = 0; i < kControls.size(); ++i)
    if (hasWindow(kControls[i]) && !layout::takesFocus(kControls[i].kind)) order.push_back(i);
  return order;
}

void setScrollRange(HWND bar, std::int16_t value) {
  SCROLLINFO range{};
  range.cbSize = sizeof range;
  range.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  range.nMin = ScrollBar::kMin;
  range.nMax = ScrollBar::kMax;
  range.nPos = value;
  SetScrollInfo(bar, SB_CTL, &range, FALSE);
}

}  // namespace

bool drawnByUs(const layout::Control& control) {
  // The themed push button ignores any face colour it is given.
  if (control.kind == Kind::pushCheckBox)
    return control.back.system != layout::SystemColour::buttonFace;
  return control.kind == Kind::label && control.transparent;
}

std::wstring captionOf(const WindowModel& model, std::size_t controlIndex) {
  const layout::Control& control = kControls[controlIndex];
  const Label* label = control.model ? model.label(*control.model, control.index) : nullptr;
  return widen(label != nullptr ? std::string_view(label->caption()) : control.caption);
}

void ChildControls::create(HWND parent, HINSTANCE instance, const WindowModel& model) {
  for (std::size_t i : creationOrder()) {
    const layout::Control& control = kControls[i];
    const ControlClass kind = classOf(control);
    const auto id = static_cast<INT_PTR>(kFirstControlId + static_cast<int>(i));
    HWND handle = CreateWindowExW(kind.exStyle, kind.className, captionOf(model, i).c_str(),
                                  WS_CHILD | WS_VISIBLE | kind.style, 0, 0, 0, 0, parent,
                                  reinterpret_cast<HMENU>(id), instance, nullptr);
    controls_[i] = handle;
    if (handle == nullptr) continue;
    if (control.kind == Kind::hScrollBar) setScrollRange(handle, model.hsDelay().value());
    const Label* label = control.model ? model.label(*control.model, control.index) : nullptr;
    if (label != nullptr && !label->toolTipText().empty())
      addToolTip(parent, instance, handle, *label);
  }
}

void ChildControls::addToolTip(HWND parent, HINSTANCE instance, HWND label, const Label& shown) {
  toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, instance, nullptr);
  if (toolTip_ == nullptr) return;
  toolTipText_ = widen(shown.toolTipText());
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = parent;
  tool.uId = reinterpret_cast<UINT_PTR>(label);
  tool.lpszText = toolTipText_.data();
  SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ChildControls::place(unsigned dpi, GdiResources& gdi) const {
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    HWND handle = controls_[i];
    if (handle == nullptr) continue;
    const RECT place = controlRect(kControls[i], dpi);
    SetWindowPos(handle, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(gdi.font(kControls[i].font)), TRUE);
  }
}

HWND ChildControls::handleOf(ControlId control, Index index) const {
  const auto i = layout::find(control, index);
  return i ? controls_[*i] : nullptr;
}

std::optional<std::size_t> ChildControls::indexOf(HWND control) const {
  if (control == nullptr) return std::nullopt;
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i] == control) return i;
  return std::nullopt;
}

std::optional<FocusTarget> ChildControls::focusTargetOf(HWND control) const {
  const auto i = indexOf(control);
  if (!i || !kControls[*i].model) return std::nullopt;
  return FocusTarget{*kControls[*i].model, kControls[*i].index};
}

}  // namespace pressomat::win32
