#include "windows_program/view/gdi_resources.h"

#include "windows_program/resources/resource_ids.h"

namespace pressomat::win32 {
namespace {

int systemColourIndex(layout::SystemColour colour) {
  switch (colour) {
    case layout::SystemColour::buttonFace: return COLOR_BTNFACE;
    case layout::SystemColour::buttonText: return COLOR_BTNTEXT;
    case layout::SystemColour::windowBackground: return COLOR_WINDOW;
    case layout::SystemColour::windowText: return COLOR_WINDOWTEXT;
    case layout::SystemColour::none: break;
  }
  return COLOR_BTNFACE;
}

bool sameFont(const layout::Font& a, const layout::Font& b) {
  return a.face == b.face && a.points == b.points && a.bold == b.bold && a.underline == b.underline;
}

HBITMAP loadPicture(HINSTANCE instance, const wchar_t* name) {
  return static_cast<HBITMAP>(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

}  // namespace

COLORREF colourRef(layout::Colour colour) {
  if (colour.system != layout::SystemColour::none)
    return GetSysColor(systemColourIndex(colour.system));
  // The layout keeps colours as 0x00BBGGRR, which is how COLORREF lays them out.
  return static_cast<COLORREF>(colour.bgr);
}

GdiResources::GdiResources(HINSTANCE instance)
    : mouse_(loadPicture(instance, kImage1Name)), infoSign_(loadPicture(instance, kImage2Name)) {}

GdiResources::~GdiResources() {
  dropFonts();
  for (const CachedBrush& brush : brushes_) DeleteObject(brush.handle);
  if (mouse_ != nullptr) DeleteObject(mouse_);
  if (infoSign_ != nullptr) DeleteObject(infoSign_);
}

void GdiResources::dropFonts() {
  for (const CachedFont& font : fonts_) DeleteObject(font.handle);
  fonts_.clear();
}

void GdiResources::setDpi(unsigned dpi) {
  if (dpi == dpi_) return;
  dropFonts();
  sizes_.reset();
  dpi_ = dpi;
}

HFONT GdiResources::font(const layout::Font& wanted) {
  for (const CachedFont& cached : fonts_)
    if (sameFont(cached.wanted, wanted)) return cached.handle;
  if (!sizes_) sizes_.emplace(dpi_);
  HFONT handle = createLayoutFont(wanted, sizes_->sizeOf(wanted));
  if (handle == nullptr) handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  else fonts_.push_back({wanted, handle});
  return handle;
}

HBRUSH GdiResources::brush(layout::Colour colour) {
  if (colour.system != layout::SystemColour::none)
    return GetSysColorBrush(systemColourIndex(colour.system));
  const COLORREF ref = colourRef(colour);
  for (const CachedBrush& cached : brushes_)
    if (cached.colour == ref) return cached.handle;
  HBRUSH handle = CreateSolidBrush(ref);
  brushes_.push_back({ref, handle});
  return handle;
}

HBITMAP GdiResources::picture(layout::Picture which) const {
  switch (which) {
    case layout::Picture::mouse: return mouse_;
    case layout::Picture::infoSign: return infoSign_;
    case layout::Picture::none: break;
  }
  return nullptr;
}

}  // namespace pressomat::win32
