#include "windows_program/view/main_window_view.h"

#include <cstdio>

#include "common/win32/wide_text.h"
#include "main_window/diagnostic_lines.h"
#include "windows_program/resources/resource_ids.h"
#include "windows_program/timer/raw_input.h"
#include "windows_program/view/dpi.h"
#include "windows_program/view/window_class.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace pressomat::win32 {
namespace {

using layout::kControls;
using layout::Kind;

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = 0;
constexpr UINT kTickMessage = WM_APP + 1;
constexpr UINT kUserInputMessage = WM_APP + 2;
constexpr UINT kToggleMessage = WM_APP + 3;
constexpr UINT kNoticeMessage = WM_APP + 4;

RECT designClientRect(unsigned dpi) {
  return RECT{0, 0, twipsToPixels(layout::kClientWidth, dpi),
              twipsToPixels(layout::kClientHeight, dpi)};
}

HICON loadProgramIcon(HINSTANCE instance, int sizeMetric) {
  const int size = GetSystemMetrics(sizeMetric);
  return static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, size, size, 0));
}

// A click on a box or an option. An owner-drawn box and an option report the
// second click of a quick pair as a double click; it is a click all the same.
bool isClick(WORD code) { return code == BN_CLICKED || code == BN_DBLCLK; }

}  // namespace

MainWindowView::MainWindowView(HINSTANCE instance, formAutoClick& form)
    : instance_(instance),
      form_(form),
      model_(form.model()),
      mirror_(model_, controls_),
      gdi_(instance),
      painter_(gdi_) {}

MainWindowView::~MainWindowView() {
  toggles_.reset();
  timer_.reset();
  model_.removeObserver(&mirror_);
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
  windowClass.lpszClassName = kMainWindowClass;
  if (RegisterClassExW(&windowClass) == 0) return false;

  const std::wstring caption = widen(model_.window().caption());
  window_ = CreateWindowExW(kWindowExStyle, kMainWindowClass, caption.c_str(), kWindowStyle, 0, 0,
                            0, 0, nullptr, nullptr, instance_, this);
  if (window_ == nullptr) return false;
  controls_.create(window_, instance_, model_);
  mirror_.setWindow(window_);
  applyDpi(windowDpi(window_));
  fitToDesignClientArea(nullptr);
  model_.addObserver(&mirror_);
  mirror_.mirrorAll();
  return true;
}

void MainWindowView::show() {
  shown_ = true;
  mirror_.windowShown();
  if (model_.window().state() == WindowFrame::kMinimised) {
    // Started by the load step: stay out of the way of the user's work.
    ShowWindow(window_, SW_SHOWMINNOACTIVE);
  } else {
    ShowWindow(window_, SW_SHOWNORMAL);
    SetFocus(controls_.handleOf(firstFocus()));
  }
  UpdateWindow(window_);
  timer_ = std::make_unique<Timer1>(window_, kTickMessage, form_);
  toggles_ = std::make_unique<ToggleListener>(window_, kToggleMessage);
}

std::function<void()> MainWindowView::userInputNotice() const {
  return [window = window_] { PostMessageW(window, kUserInputMessage, 0, 0); };
}

void MainWindowView::tellUser(std::string text) {
  notices_.push_back(std::move(text));
  PostMessageW(window_, kNoticeMessage, 0, 0);
}

int MainWindowView::runMessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (takeOptionArrow(message)) continue;
    // Gives the window the other dialog keys: Tab and Shift+Tab, the space
    // bar on the focused box, the arrows on the scroll bar.
    if (window_ != nullptr && IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

// An arrow key on an option moves the selection along with the focus. The
// dialog manager only moves the focus, and whether the option that gets it
// reports a click differs between Windows versions (Wine's does not).
bool MainWindowView::takeOptionArrow(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  int direction = 0;
  if (message.wParam == VK_UP || message.wParam == VK_LEFT) direction = -1;
  if (message.wParam == VK_DOWN || message.wParam == VK_RIGHT) direction = +1;
  const std::optional<FocusTarget> from = controls_.focusTargetOf(message.hwnd);
  if (direction == 0 || !from || !model_.option(from->control, from->index)) return false;
  const FocusTarget to = optionArrowTarget(*from, direction);
  // Selected first: an option that gets the focus selected reports nothing.
  if (OptionButton* option = model_.option(to.control, to.index)) option->userClick();
  SetFocus(controls_.handleOf(to));
  return true;
}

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
      if (timer_) timer_->tickArrived();
      return 0;
    case kUserInputMessage:
      if (timer_) timer_->inputArrived();
      return 0;
    case kToggleMessage: onToggleRequest(); return 0;
    case kNoticeMessage: onNotice(); return 0;
    case WM_INPUT:
      onRawInput(wParam, reinterpret_cast<HRAWINPUT>(lParam));
      return DefWindowProcW(window_, message, wParam, lParam);  // frees the input
    case WM_COMMAND:
      if (lParam != 0) onCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_HSCROLL: onScroll(LOWORD(wParam)); return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return onControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DRAWITEM: onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_PAINT: onPaint(); return 0;
    case WM_SIZE: onSize(wParam); return 0;
    case WM_ACTIVATE: onActivate(LOWORD(wParam), HIWORD(wParam) != 0); return 0;
    case WM_SETFOCUS: onSetFocus(); return 0;
    case WM_DPICHANGED:
      onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SYSCOLORCHANGE: InvalidateRect(window_, nullptr, TRUE); return 0;
    case WM_QUERYENDSESSION: return TRUE;  // nothing here holds the session's end back
    case WM_ENDSESSION: onEndSession(wParam != FALSE); return 0;
    case WM_CLOSE: onClose(); return 0;
    case WM_DESTROY: onDestroy(); return 0;
    default: return DefWindowProcW(window_, message, wParam, lParam);
  }
}

void MainWindowView::applyDpi(unsigned dpi) {
  dpi_ = dpi;
  gdi_.setDpi(dpi);
  painter_.setDpi(dpi);
  mirror_.setDpi(dpi);
  controls_.place(dpi, gdi_);
}

// Sizes the window so its client area is the design's at the window's DPI;
// at `at`'s top-left corner when given, else where it is.
void MainWindowView::fitToDesignClientArea(const RECT* at) {
  const RECT outer = outerRectForClient(designClientRect(dpi_), kWindowStyle, kWindowExStyle, dpi_);
  const UINT keepPlace = at == nullptr ? SWP_NOMOVE : 0u;
  SetWindowPos(window_, nullptr, at != nullptr ? at->left : 0, at != nullptr ? at->top : 0,
               outer.right - outer.left, outer.bottom - outer.top,
               keepPlace | SWP_NOZORDER | SWP_NOACTIVATE);
  reportOuterSize();
}

void MainWindowView::reportOuterSize() {
  RECT outer{};
  if (!GetWindowRect(window_, &outer)) return;
  model_.window().setOuterSize(pixelsToTwips(outer.right - outer.left, dpi_),
                               pixelsToTwips(outer.bottom - outer.top, dpi_));
}

void MainWindowView::onRawInput(WPARAM /*code*/, HRAWINPUT input) {
  if (timer_ && isKeyOrButton(input)) timer_->inputArrived();
}

void MainWindowView::onCommand(HWND control, WORD code) {
  const auto i = controls_.indexOf(control);
  if (!i || !kControls[*i].model) return;
  const layout::Control& entry = kControls[*i];
  switch (entry.kind) {
    case Kind::pushCheckBox:
    case Kind::checkBox:
      if (CheckBox* box = model_.checkBox(*entry.model, entry.index); box && isClick(code))
        box->userClick();
      return;
    case Kind::optionButton:
      if (OptionButton* option = model_.option(*entry.model, entry.index); option && isClick(code))
        option->userClick();
      return;
    case Kind::label:
      if (Label* label = model_.label(*entry.model, entry.index)) {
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
    // Home and End on the focused bar (or its own menu's edges).
    case SB_LEFT: bar.userKey(ScrollKey::home); break;
    case SB_RIGHT: bar.userKey(ScrollKey::end); break;
    case SB_THUMBPOSITION: {
      SCROLLINFO track{};
      track.cbSize = sizeof track;
      track.fMask = SIF_TRACKPOS;
      HWND handle = controls_.handleOf(ControlId::hsDelay, 0);
      if (handle != nullptr && GetScrollInfo(handle, SB_CTL, &track))
        bar.userThumbRelease(track.nTrackPos);
      break;
    }
    case SB_ENDSCROLL:
      // A drag that ended where it began changes nothing in the model; put
      // the thumb back where the value is.
      mirror_.mirrorScrollBar();
      break;
    default: break;
  }
}

LRESULT MainWindowView::onControlColour(HDC dc, HWND control) {
  const auto i = controls_.indexOf(control);
  if (!i) return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  const layout::Control& entry = kControls[*i];
  SetTextColor(dc, colourRef(entry.fore));
  SetBkColor(dc, colourRef(entry.back));
  return reinterpret_cast<LRESULT>(gdi_.brush(entry.back));
}

void MainWindowView::onDrawItem(const DRAWITEMSTRUCT& item) {
  const auto i = controls_.indexOf(item.hwndItem);
  if (!i) return;
  const layout::Control& entry = kControls[*i];
  if (entry.kind == Kind::label) {
    painter_.paintTransparentLabel(item, *i, captionOf(model_, *i));
  } else if (const CheckBox* box =
                 entry.model ? model_.checkBox(*entry.model, entry.index) : nullptr) {
    painter_.paintPushBox(item, entry, captionOf(model_, *i), box->value() != 0);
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

void MainWindowView::onActivate(WORD how, bool minimised) {
  if (how == WA_INACTIVE) {
    focusOnDeactivate_ = controls_.focusTargetOf(GetFocus());
    return;
  }
  if (minimised) return;
  restoreFocus();
}

// The window itself gets the focus when it is activated minimised and then
// restored, or when another program gives it the focus: as a dialog does, it
// passes the focus on to its control, or no key would reach one.
void MainWindowView::onSetFocus() {
  if (IsIconic(window_)) return;
  restoreFocus();
}

void MainWindowView::restoreFocus() {
  HWND focus = controls_.handleOf(focusToRestore(model_, focusOnDeactivate_));
  if (focus != nullptr) SetFocus(focus);
}

void MainWindowView::onDpiChanged(unsigned dpi, const RECT& suggested) {
  applyDpi(dpi);
  fitToDesignClientArea(&suggested);
  InvalidateRect(window_, nullptr, TRUE);
}

void MainWindowView::onToggleRequest() {
  // Only a request the listener passed on is answered as taken.
  if (!timer_ || !toggles_) return;
  timer_->requestToggle();
  toggles_->taken();
}

void MainWindowView::onNotice() {
  if (notices_.empty()) return;
  const std::string text = std::move(notices_.front());
  notices_.pop_front();
  std::fputs(diagnosticLines(text).c_str(), stderr);
  // Owned by no window: the window is mostly minimised, and a box it owns
  // would be hidden with it.
  MessageBoxW(nullptr, widen(text).c_str(), L"Pressomat!", MB_OK | MB_ICONWARNING);
}

void MainWindowView::onEndSession(bool ending) {
  // The session's end closes the window as the user's close does, so the
  // choices are saved before the program is ended; no one is left to read
  // a message box then.
  if (!ending) return;
  saveChoices();
  DestroyWindow(window_);
}

void MainWindowView::onClose() {
  const auto message = saveChoices();
  // The box below runs a message loop of its own: what went on in it would
  // be clicks, toggles and beeps after the save, none of them kept.
  stopActing();
  if (message) MessageBoxW(window_, widen(*message).c_str(), L"Pressomat!", MB_OK | MB_ICONWARNING);
  DestroyWindow(window_);
}

void MainWindowView::stopActing() {
  toggles_.reset();
  timer_.reset();
  if (letGo_) letGo_();
}

std::optional<std::string> MainWindowView::saveChoices() {
  model_.unload();  // Cancel is never set: the window always closes.
  auto message = form_.takeUnsavedChoicesMessage();
  if (message) std::fputs(diagnosticLines(*message).c_str(), stderr);
  return message;
}

void MainWindowView::onDestroy() {
  stopActing();
  model_.removeObserver(&mirror_);
  mirror_.setWindow(nullptr);
  window_ = nullptr;
  PostQuitMessage(0);
}

}  // namespace pressomat::win32
