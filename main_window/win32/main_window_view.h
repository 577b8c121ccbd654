// The Win32 window of formAutoClick. It builds its controls from the layout
// table at the window's DPI, forwards the user's actions to the window model
// and mirrors the model's changes back into the controls. It decides
// nothing itself.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "main_window/layout.h"
#include "main_window/win32/gdi_resources.h"
#include "main_window/win32/layout_painter.h"
#include "main_window/win32/tick_timer.h"
#include "main_window/window_model.h"

namespace pressomat::win32 {

class MainWindowView final : public ModelObserver {
 public:
  MainWindowView(HINSTANCE instance, WindowModel& model);
  ~MainWindowView() override;
  MainWindowView(const MainWindowView&) = delete;
  MainWindowView& operator=(const MainWindowView&) = delete;

  // Creates the window hidden, with every control at its design value, and
  // starts mirroring the model. False when the window cannot be made.
  bool create();
  // Shows the window as the load step left it (normal or minimised) and
  // starts Timer1.
  void show();
  // Runs until the window is closed; returns the program's exit code.
  int runMessageLoop();

  void controlChanged(ControlId control, Index index) override;

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void createControls();
  void addToolTip(HWND label, const Label& shown);
  void placeControls();
  void applyDpi(unsigned dpi);
  void reportOuterSize();

  void onCommand(HWND control, WORD code);
  void onScroll(WORD request);
  LRESULT onControlColour(HDC dc, HWND control);
  void onDrawItem(const DRAWITEMSTRUCT& item);
  void onPaint();
  void onSize(WPARAM kind);
  void onClose();

  void mirror(ControlId control, Index index);
  void mirrorAll();
  void mirrorCheckBox(std::size_t controlIndex);
  void mirrorOptions();
  void mirrorScrollBar();
  void mirrorLabel(std::size_t controlIndex);
  void mirrorWindowState();
  void mirrorWindowPosition();

  std::optional<std::size_t> controlIndexOf(HWND control) const;
  // The model's control that a layout entry shows, for reading.
  const CheckBox* checkBoxOf(const layout::Control& control) const;
  const Label* labelOf(const layout::Control& control) const;
  std::wstring textOf(std::size_t controlIndex) const;

  HINSTANCE instance_;
  WindowModel& model_;
  HWND window_ = nullptr;
  HWND toolTip_ = nullptr;
  std::wstring toolTipText_;
  std::array<HWND, layout::kControls.size()> controls_{};
  HWND focusOnDeactivate_ = nullptr;
  unsigned dpi_ = 96;
  bool shown_ = false;
  GdiResources gdi_;
  LayoutPainter painter_;
  std::unique_ptr<TickTimer> timer_;
};

}  // namespace pressomat::win32
