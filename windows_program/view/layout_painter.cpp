#include "windows_program/view/layout_painter.h"

#include "windows_program/view/dpi.h"

namespace pressomat::win32 {

RECT controlRect(const layout::Control& control, unsigned dpi) {
  const PixelRect box = pixelRect(control.left, control.top, control.width, control.height, dpi);
  return RECT{box.left, box.top, box.right(), box.bottom()};
}

void LayoutPainter::paintLayers(HDC dc, std::size_t below, POINT origin) const {
  POINT previous{};
  SetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
  for (std::size_t i = 0; i < below && i < layout::kControls.size(); ++i) {
    const layout::Control& control = layout::kControls[i];
    if (control.kind == layout::Kind::shape) paintShape(dc, control);
    if (control.kind == layout::Kind::picture) paintPicture(dc, control);
  }
  SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

void LayoutPainter::paintShape(HDC dc, const layout::Control& shape) const {
  const RECT box = controlRect(shape, dpi_);
  const int lineWidth = scaleFromDesign(1, dpi_);
  HPEN pen = CreatePen(PS_INSIDEFRAME, lineWidth, colourRef(shape.fore));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, gdi_.brush(shape.back));
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void LayoutPainter::paintPicture(HDC dc, const layout::Control& picture) const {
  HBITMAP bitmap = gdi_.picture(picture.picture);
  if (bitmap == nullptr) return;
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  const RECT box = controlRect(picture, dpi_);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, source, 0, 0,
             info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

void LayoutPainter::paintPushBox(const DRAWITEMSTRUCT& item, const layout::Control& control,
                                 std::wstring_view caption, bool checked) const {
  HDC dc = item.hDC;
  RECT face = item.rcItem;
  const bool sunk = checked || (item.itemState & ODS_SELECTED) != 0;
  DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (sunk ? DFCS_PUSHED : 0u));
  const int edge = scaleFromDesign(2, dpi_);
  InflateRect(&face, -edge, -edge);
  FillRect(dc, &face, gdi_.brush(control.back));

  RECT text = item.rcItem;
  if (sunk) OffsetRect(&text, 1, 1);
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  HGDIOBJ oldFont = SelectObject(dc, gdi_.font(control.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : colourRef(control.fore));
  DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);

  if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
    RECT focus = face;
    InflateRect(&focus, -scaleFromDesign(2, dpi_), -scaleFromDesign(2, dpi_));
    DrawFocusRect(dc, &focus);
  }
}

void LayoutPainter::paintTransparentLabel(const DRAWITEMSTRUCT& item, std::size_t controlIndex,
                                          std::wstring_view caption) const {
  const layout::Control& control = layout::kControls[controlIndex];
  const RECT place = controlRect(control, dpi_);
  HDC dc = item.hDC;
  FillRect(dc, &item.rcItem, gdi_.brush(control.back));
  paintLayers(dc, controlIndex, POINT{place.left, place.top});

  RECT text = item.rcItem;
  HGDIOBJ oldFont = SelectObject(dc, gdi_.font(control.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colourRef(control.fore));
  UINT format = DT_NOPREFIX | (control.wordWrap ? DT_WORDBREAK : DT_SINGLELINE);
  format |= control.align == layout::Align::right ? DT_RIGHT : DT_LEFT;
  DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text, format);
  SelectObject(dc, oldFont);
}

}  // namespace pressomat::win32
