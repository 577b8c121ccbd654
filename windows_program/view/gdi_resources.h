// The fonts, brushes and pictures that the window draws with, made from the
// layout table at the window's DPI and freed with it. Fonts come at the
// size that keeps their captions whole on this system.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "main_window/layout.h"
#include "windows_program/view/fitted_font_sizes.h"

namespace pressomat::win32 {

COLORREF colourRef(layout::Colour colour);

class GdiResources {
 public:
  explicit GdiResources(HINSTANCE instance);
  ~GdiResources();
  GdiResources(const GdiResources&) = delete;
  GdiResources& operator=(const GdiResources&) = delete;

  // Fonts are made for one DPI; a new DPI drops the old ones and fits the
  // captions again.
  void setDpi(unsigned dpi);
  HFONT font(const layout::Font& font);
  HBRUSH brush(layout::Colour colour);
  // nullptr when the picture is missing from the resources.
  HBITMAP picture(layout::Picture picture) const;

 private:
  struct CachedFont {
    layout::Font wanted;
    HFONT handle;
  };
  struct CachedBrush {
    COLORREF colour;
    HBRUSH handle;
  };
  void dropFonts();

  unsigned dpi_ = 96;
  std::optional<FittedFontSizes> sizes_;  // measured when a font is first asked for
  std::vector<CachedFont> fonts_;
  std::vector<CachedBrush> brushes_;
  HBITMAP mouse_ = nullptr;
  HBITMAP infoSign_ = nullptr;
};

}  // namespace pressomat::win32
