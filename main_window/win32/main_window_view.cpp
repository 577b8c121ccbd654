#include "main_window/win32/main_window_view.h"

#include <commctrl.h>

#include <utility>
#include <vector>

#include "click_engine/click_engine.h"
#include "desktop/win32/wide_text.h"
#include "main_window/win32/dpi.h"
#include "main_window/win32/resource_ids.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace pressomat::win32 {
namespace {

using layout::kControls;
using layout::Kind;

constexpr wchar_t kWindowClass[] = L"formAutoClick";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = 0;
constexpr UINT kTickMessage = WM_APP + 1;
constexpr int kFirstControlId = 100;

// A push-like box with a face colour of its own is drawn by us: the themed
// push button ignores any face colour it is given.
bool drawnByUs(const layout::Control& control) {
  if (control.kind == Kind::pushCheckBox)
    return control.back.system != layout::SystemColour::buttonFace;
  return control.kind == Kind::label && control.transparent;
}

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

RECT designClientRect(unsigned dpi) {
  return RECT{0, 0, twipsToPixels(layout::kClientWidth, dpi),
              twipsToPixels(layout::kClientHeight, dpi)};
}

HICON loadProgramIcon(HINSTANCE instance, int sizeMetric) {
  const int size = GetSystemMetrics(sizeMetric);
  return static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, size, size, 0));
}

}  // namespace

MainWindowView::MainWindowView(HINSTANCE instance, WindowModel& model)
    : instance_(instance), model_(model), gdi_(instance), painter_(gdi_) {}

MainWindowView::~MainWindowView() {
  timer_.reset();
  model_.removeObserver(this);
  if (window_ != nullptr) DestroyWindow(window_);
}

bool MainWindowView::create() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance_;
  windowClass.hIcon = loadProgramIcon(instance_, SM_CXICON);
  windowClass.hIconSm = loadProgramIcon(instance_, SM_CXSMICON);
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kWindowClass;
  if (RegisterClassExW(&windowClass) == 0) return false;

  const std::wstring caption = widen(model_.window().caption());
  window_ = CreateWindowExW(kWindowExStyle, kWindowClass, caption.c_str(), kWindowStyle, 0, 0,
                            0, 0, nullptr, nullptr, instance_, this);
  if (window_ == nullptr) return false;
  createControls();
  applyDpi(windowDpi(window_));
  const RECT outer = outerRectForClient(designClientRect(dpi_), kWindowStyle, kWindowExStyle, dpi_);
  SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  reportOuterSize();
  model_.addObserver(this);
  mirrorAll();
  return true;
}

void MainWindowView::show() {
  shown_ = true;
  if (model_.window().state() == WindowFrame::kMinimised) {
    // Started by the load step: stay out of the way of the user's work.
    ShowWindow(window_, SW_SHOWMINNOACTIVE);
  } else {
    ShowWindow(window_, SW_SHOWNORMAL);
    if (auto first = layout::find(ControlId::chkButton, buttonLeft)) SetFocus(controls_[*first]);
  }
  UpdateWindow(window_);
  timer_ = std::make_unique<TickTimer>(window_, kTickMessage,
                                       static_cast<unsigned>(ClickEngine::kTickMs));
}

int MainWindowView::runMessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Gives the window the dialog keys: Tab, the arrows in the option
    // group, and the space bar on the focused box.
    if (window_ != nullptr && IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

void MainWindowView::controlChanged(ControlId control, Index index) { mirror(control, index); }

LRESULT CALLBACK MainWindowView::windowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* view = static_cast<MainWindowView*>(creation->lpCreateParams);
    view->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
  }
  auto* view = reinterpret_cast<MainWindowView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (view == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return view->onMessage(message, wParam, lParam);
}

LRESULT MainWindowView::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kTickMessage:
      if (timer_) timer_->tickTaken();
      model_.tick();
      return 0;
    case WM_COMMAND:
      if (lParam != 0) onCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_HSCROLL:
      onScroll(LOWORD(wParam));
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return onControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DRAWITEM:
      onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_PAINT:
      onPaint();
      return 0;
    case WM_SIZE:
      onSize(wParam);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        focusOnDeactivate_ = (focus != nullptr && IsChild(window_, focus)) ? focus : nullptr;
      } else if (HIWORD(wParam) == 0) {
        HWND focus = focusOnDeactivate_;
        if (focus == nullptr || !IsWindowEnabled(focus)) {
          auto first = layout::find(ControlId::chkButton, buttonLeft);
          focus = first ? controls_[*first] : nullptr;
        }
        if (focus != nullptr) SetFocus(focus);
      }
      return 0;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      applyDpi(HIWORD(wParam));
      const RECT outer =
          outerRectForClient(designClientRect(dpi_), kWindowStyle, kWindowExStyle, dpi_);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, outer.right - outer.left,
                   outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
      reportOuterSize();
      InvalidateRect(window_, nullptr, TRUE);
      return 0;
    }
    case WM_SYSCOLORCHANGE:
      InvalidateRect(window_, nullptr, TRUE);
      return 0;
    case WM_CLOSE:
      onClose();
      return 0;
    case WM_DESTROY:
      timer_.reset();
      model_.removeObserver(this);
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

void MainWindowView::createControls() {
  for (std::size_t i : creationOrder()) {
    const layout::Control& control = kControls[i];
    const ControlClass kind = classOf(control);
    const std::wstring caption = textOf(i);
    const auto id = static_cast<INT_PTR>(kFirstControlId + static_cast<int>(i));
    HWND handle = CreateWindowExW(kind.exStyle, kind.className, caption.c_str(),
                                  WS_CHILD | WS_VISIBLE | kind.style, 0, 0, 0, 0, window_,
                                  reinterpret_cast<HMENU>(id), instance_, nullptr);
    controls_[i] = handle;
    if (handle == nullptr) continue;
    if (control.kind == Kind::hScrollBar) {
      SCROLLINFO range{};
      range.cbSize = sizeof range;
      range.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      range.nMin = ScrollBar::kMin;
      range.nMax = ScrollBar::kMax;
      range.nPos = model_.hsDelay().value();
      SetScrollInfo(handle, SB_CTL, &range, FALSE);
    }
    if (const Label* label = labelOf(control); label != nullptr && !label->toolTipText().empty())
      addToolTip(handle, *label);
  }
}

void MainWindowView::addToolTip(HWND label, const Label& shown) {
  toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                             instance_, nullptr);
  if (toolTip_ == nullptr) return;
  toolTipText_ = widen(shown.toolTipText());
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(label);
  tool.lpszText = toolTipText_.data();
  SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void MainWindowView::applyDpi(unsigned dpi) {
  dpi_ = dpi;
  gdi_.setDpi(dpi);
  painter_.setDpi(dpi);
  placeControls();
}

void MainWindowView::placeControls() {
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    HWND handle = controls_[i];
    if (handle == nullptr) continue;
    const RECT place = controlRect(kControls[i], dpi_);
    SetWindowPos(handle, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(gdi_.font(kControls[i].font)),
                 TRUE);
  }
}

void MainWindowView::reportOuterSize() {
  RECT outer{};
  if (!GetWindowRect(window_, &outer)) return;
  model_.window().setOuterSize(pixelsToTwips(outer.right - outer.left, dpi_),
                               pixelsToTwips(outer.bottom - outer.top, dpi_));
}

void MainWindowView::onCommand(HWND control, WORD code) {
  const auto i = controlIndexOf(control);
  if (!i) return;
  const layout::Control& entry = kControls[*i];
  switch (entry.kind) {
    case Kind::pushCheckBox:
    case Kind::checkBox:
      if (code != BN_CLICKED || !entry.model) return;
      if (CheckBox* box = model_.checkBox(*entry.model, entry.index)) box->userClick();
      return;
    case Kind::optionButton:
      if (code != BN_CLICKED) return;
      if (OptionButton* option = model_.optSetting(entry.index)) option->userClick();
      return;
    case Kind::label:
      if (Label* label = entry.model ? model_.label(*entry.model, entry.index) : nullptr) {
        if (code == STN_CLICKED) label->userClick();
        if (code == STN_DBLCLK) label->userDoubleClick();
      }
      return;
    case Kind::hScrollBar:
    case Kind::picture:
    case Kind::shape: return;
  }
}

void MainWindowView::onScroll(WORD request) {
  ScrollBar& bar = model_.hsDelay();
  switch (request) {
    case SB_LINELEFT: bar.userArrow(-1); break;
    case SB_LINERIGHT: bar.userArrow(+1); break;
    case SB_PAGELEFT: bar.userTrackClick(-1); break;
    case SB_PAGERIGHT: bar.userTrackClick(+1); break;
    case SB_LEFT: bar.userThumbRelease(ScrollBar::kMin); break;
    case SB_RIGHT: bar.userThumbRelease(ScrollBar::kMax); break;
    case SB_THUMBPOSITION: {
      const auto i = layout::find(ControlId::hsDelay, 0);
      if (!i) break;
      SCROLLINFO track{};
      track.cbSize = sizeof track;
      track.fMask = SIF_TRACKPOS;
      if (GetScrollInfo(controls_[*i], SB_CTL, &track)) bar.userThumbRelease(track.nTrackPos);
      break;
    }
    case SB_ENDSCROLL:
      // A drag that ended where it began changes nothing in the model; put
      // the thumb back where the value is.
      mirrorScrollBar();
      break;
    default: break;
  }
}

LRESULT MainWindowView::onControlColour(HDC dc, HWND control) {
  const auto i = controlIndexOf(control);
  if (!i) return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  const layout::Control& entry = kControls[*i];
  SetTextColor(dc, colourRef(entry.fore));
  SetBkColor(dc, colourRef(entry.back));
  return reinterpret_cast<LRESULT>(gdi_.brush(entry.back));
}

void MainWindowView::onDrawItem(const DRAWITEMSTRUCT& item) {
  const auto i = controlIndexOf(item.hwndItem);
  if (!i) return;
  const layout::Control& entry = kControls[*i];
  if (entry.kind == Kind::label) {
    painter_.paintTransparentLabel(item, *i, textOf(*i));
  } else if (const CheckBox* box = checkBoxOf(entry)) {
    painter_.paintPushBox(item, entry, textOf(*i), box->value() != 0);
  }
}

void MainWindowView::onPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window_, &paint);
  painter_.paintLayers(dc, kControls.size(), POINT{0, 0});
  EndPaint(window_, &paint);
}

void MainWindowView::onSize(WPARAM kind) {
  if (!shown_) return;
  // The user's own minimise and restore are the window's state too, so the
  // model's next minimise is not taken for a change that already happened.
  WindowFrame& frame = model_.window();
  if (kind == SIZE_MINIMIZED && frame.state() != WindowFrame::kMinimised)
    frame.setState(WindowFrame::kMinimised);
  if (kind == SIZE_RESTORED && frame.state() != WindowFrame::kNormal)
    frame.setState(WindowFrame::kNormal);
}

void MainWindowView::onClose() {
  model_.unload();  // Cancel is never set: the window always closes.
  DestroyWindow(window_);
}

void MainWindowView::mirror(ControlId control, Index index) {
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

void MainWindowView::mirrorAll() {
  for (const layout::Control& control : kControls)
    if (control.model) mirror(*control.model, control.index);
  mirror(ControlId::windowCaption, 0);
}

void MainWindowView::mirrorCheckBox(std::size_t controlIndex) {
  HWND handle = controls_[controlIndex];
  const CheckBox* box = checkBoxOf(kControls[controlIndex]);
  if (handle == nullptr || box == nullptr) return;
  EnableWindow(handle, box->enabled() != kFalse);
  if (drawnByUs(kControls[controlIndex])) {
    InvalidateRect(handle, nullptr, FALSE);
    return;
  }
  const WPARAM check = box->value() == 1   ? BST_CHECKED
                       : box->value() == 2 ? BST_INDETERMINATE
                                           : BST_UNCHECKED;
  SendMessageW(handle, BM_SETCHECK, check, 0);
}

void MainWindowView::mirrorOptions() {
  for (Index option = 0; option < 3; ++option) {
    const auto i = layout::find(ControlId::optSetting, option);
    const OptionButton* button = model_.optSetting(option);
    if (!i || controls_[*i] == nullptr || button == nullptr) continue;
    HWND handle = controls_[*i];
    const bool selected = button->isSelected() != kFalse;
    SendMessageW(handle, BM_SETCHECK, selected ? BST_CHECKED : BST_UNCHECKED, 0);
    // Tab enters the group at its selected option.
    LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
    style = selected ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrW(handle, GWL_STYLE, style);
  }
}

void MainWindowView::mirrorScrollBar() {
  const auto i = layout::find(ControlId::hsDelay, 0);
  if (!i || controls_[*i] == nullptr) return;
  SetScrollPos(controls_[*i], SB_CTL, model_.hsDelay().value(), TRUE);
}

void MainWindowView::mirrorLabel(std::size_t controlIndex) {
  HWND handle = controls_[controlIndex];
  if (handle == nullptr) return;
  SetWindowTextW(handle, textOf(controlIndex).c_str());
  if (drawnByUs(kControls[controlIndex])) InvalidateRect(handle, nullptr, FALSE);
}

void MainWindowView::mirrorWindowState() {
  if (!shown_) return;  // show() shows it in the state the load step left
  const bool iconic = IsIconic(window_) != FALSE;
  const std::int16_t state = model_.window().state();
  if (state == WindowFrame::kMinimised && !iconic) ShowWindow(window_, SW_MINIMIZE);
  if (state == WindowFrame::kNormal && iconic) ShowWindow(window_, SW_RESTORE);
}

void MainWindowView::mirrorWindowPosition() {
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

std::optional<std::size_t> MainWindowView::controlIndexOf(HWND control) const {
  if (control == nullptr) return std::nullopt;
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i] == control) return i;
  return std::nullopt;
}

const CheckBox* MainWindowView::checkBoxOf(const layout::Control& control) const {
  return control.model ? std::as_const(model_).checkBox(*control.model, control.index) : nullptr;
}

const Label* MainWindowView::labelOf(const layout::Control& control) const {
  return control.model ? std::as_const(model_).label(*control.model, control.index) : nullptr;
}

std::wstring MainWindowView::textOf(std::size_t controlIndex) const {
  const layout::Control& control = kControls[controlIndex];
  if (const Label* label = labelOf(control)) return widen(label->caption());
  return widen(control.caption);
}

}  // namespace pressomat::win32
