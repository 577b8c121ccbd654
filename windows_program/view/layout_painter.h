// Drawing what the window paints itself rather than leaving to a control:
// the two bands and the two pictures, the white-faced push button, and the
// transparent labels, which show the bands through their text.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string_view>

#include "main_window/layout.h"
#include "windows_program/view/gdi_resources.h"

namespace pressomat::win32 {

// Where a control of the layout lies in the client area at `dpi`.
RECT controlRect(const layout::Control& control, unsigned dpi);

class LayoutPainter {
 public:
  explicit LayoutPainter(GdiResources& gdi) : gdi_(gdi) {}

  void setDpi(unsigned dpi) { dpi_ = dpi; }

  // Paints the shapes and pictures that lie below the control at `below` in
  // the drawing order (all of them for kControls.size()), into a DC whose
  // origin is the client point `origin`.
  void paintLayers(HDC dc, std::size_t below, POINT origin) const;

  // A push-like check box with a face of its own colour.
  void paintPushBox(const DRAWITEMSTRUCT& item, const layout::Control& control,
                    std::wstring_view caption, bool checked) const;

  // A label that draws only its text over what lies below it.
  void paintTransparentLabel(const DRAWITEMSTRUCT& item, std::size_t controlIndex,
                             std::wstring_view caption) const;

 private:
  void paintShape(HDC dc, const layout::Control& shape) const;
  void paintPicture(HDC dc, const layout::Control& picture) const;

  GdiResources& gdi_;
  unsigned dpi_ = 96;
};

}  // namespace pressomat::win32
