#include "windows_program/view/fitted_font_sizes.h"

#include "common/win32/wide_text.h"
#include "main_window/caption_fit.h"
#include "windows_program/view/dpi.h"

namespace pressomat::win32 {
namespace {

using layout::Kind;

// What Windows draws beside a caption, in pixels at 96 DPI: the mark of a
// check box or option, the focus frame around a caption with a clear pixel
// inside it, a push button's edge and focus frame at each side, a sunken
// box's border at each side.
constexpr int kMarkWidth = 13;
constexpr int kFocusFrame = 2;
constexpr int kButtonEdge = 4;
constexpr int kSunkenEdge = 2;

struct TextSize {
  SIZE size;
  TEXTMETRICW metrics;
  int digitWidth;  // of "0", the unit of the gap after a mark
};

// The caption in the font selected into `dc`, wrapped at `wrapWidth` when
// that is not 0.
TextSize measureText(HDC dc, std::string_view caption, int wrapWidth) {
  const std::wstring text = widen(caption);
  RECT box{0, 0, wrapWidth, 0};
  const UINT format = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
  TextSize measured{{box.right - box.left, box.bottom - box.top}, {}, 0};
  GetTextMetricsW(dc, &measured.metrics);
  INT digit = 0;
  measured.digitWidth = GetCharWidth32W(dc, L'0', L'0', &digit) ? digit : 0;
  return measured;
}

caption_fit::Extent roomBeside(const layout::Control& control, const TextSize& text, unsigned dpi) {
  const int w = text.size.cx, h = text.size.cy;
  // A single line centred in its control shows its glyphs; the room above
  // them kept for accents may fall outside.
  const int glyphs = h - static_cast<int>(text.metrics.tmInternalLeading);
  switch (control.kind) {
    case Kind::pushCheckBox:
      return {w + 2 * scaleFromDesign(kButtonEdge, dpi),
              glyphs + scaleFromDesign(kButtonEdge, dpi)};
    case Kind::checkBox:
    case Kind::optionButton: {
      // Half a digit between mark and text; the focus frame's right side.
      const int gap = text.digitWidth / 2;
      return {scaleFromDesign(kMarkWidth, dpi) + gap + w + scaleFromDesign(kFocusFrame, dpi),
              glyphs};
    }
    case Kind::label: {
      const int border = control.sunkenBorder ? 2 * scaleFromDesign(kSunkenEdge, dpi) : 0;
      return {w + border, h + border};
    }
    case Kind::hScrollBar:
    case Kind::picture:
    case Kind::shape: break;
  }
  return {};
}

// The room the caption of `control` takes at `size`: its text and what
// Windows draws beside it.
caption_fit::Extent captionRoom(HDC dc, const layout::Control& control, int size,
                                const PixelRect& box, unsigned dpi) {
  HFONT font = createLayoutFont(control.font, size);
  if (font == nullptr) return {};
  HGDIOBJ old = SelectObject(dc, font);
  const int wrapWidth = control.wordWrap ? box.width : 0;
  const TextSize text = measureText(dc, control.caption, wrapWidth);
  const caption_fit::Extent room = roomBeside(control, text, dpi);
  SelectObject(dc, old);
  DeleteObject(font);
  return room;
}

}  // namespace

HFONT createLayoutFont(const layout::Font& font, int size) {
  const std::wstring face = widen(font.face);
  return CreateFontW(-size, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                     font.underline ? TRUE : FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     face.c_str());
}

FittedFontSizes::FittedFontSizes(unsigned dpi) : dpi_(dpi) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return;
  const auto measure = [dc, dpi](const layout::Control& control, int size, const PixelRect& box) {
    return captionRoom(dc, control, size, box, dpi);
  };
  for (const layout::Font& font : caption_fit::distinctFonts())
    sizes_.push_back({font, caption_fit::fittedSize(font, dpi, measure)});
  DeleteDC(dc);
}

int FittedFontSizes::sizeOf(const layout::Font& font) const {
  for (const Fitted& fitted : sizes_)
    if (caption_fit::sameMetrics(fitted.font, font)) return fitted.size;
  return caption_fit::designSize(font, dpi_);
}

}  // namespace pressomat::win32
