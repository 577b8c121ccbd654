#include "main_window/fltk/fonts.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "main_window/fltk/font_families.h"
#include "main_window/screen_units.h"

namespace pressomat::fltk_view {
namespace {

using layout::Control;
using layout::Kind;

// FLTK's font slots from here on are free for the program.
Fl_Font nextFreeSlot = FL_FREE_FONT;

// Families to try for a design face, best first; "sans" is always there.
std::vector<std::string> candidates(std::string_view face) {
  std::vector<std::string> list;
  if (fontFamilyInstalled(face)) list.emplace_back(face);
  if (face == "Arial" && fontFamilyInstalled("Liberation Sans")) {
    list.emplace_back("Liberation Sans");
  }
  for (const char* narrow : {"DejaVu Sans Condensed", "Liberation Sans Narrow"}) {
    if (fontFamilyInstalled(narrow)) list.emplace_back(narrow);
  }
  list.emplace_back("sans");
  return list;
}

Fl_Font slotFor(const std::string& family, bool bold) {
  const Fl_Font slot = nextFreeSlot++;
  const std::string name = (bold ? "B" : " ") + family;
  Fl::set_font(slot, strdup(name.c_str()));  // FLTK keeps the pointer
  return slot;
}

// Room the control leaves for its caption at `dpi`, in pixels: the design's
// margins, in design pixels, scale with the box.
bool fits(const Control& c, Fl_Font face, Fl_Fontsize size, unsigned dpi) {
  const PixelRect box = pixelRect(c.left, c.top, c.width, c.height, dpi);
  const int w = box.width, h = box.height;
  const auto margin = [dpi](int designPixels) { return scaleFromDesign(designPixels, dpi); };
  const std::string caption(c.caption);
  fl_font(face, size);
  int textW = c.wordWrap ? w : 0, textH = 0;
  fl_measure(caption.c_str(), textW, textH, 0);
  switch (c.kind) {
    case Kind::pushCheckBox: return textW <= w - margin(8) && textH <= h - margin(4);
    case Kind::checkBox:
    case Kind::optionButton: return textW <= w - (size + margin(4)) && textH <= h + margin(2);
    case Kind::label:
      return c.wordWrap ? textH <= h
                        : textW <= w - (c.sunkenBorder ? margin(4) : 0) && textH <= h + margin(2);
    default: return true;
  }
}

bool sameFont(const layout::Font& a, const layout::Font& b) {
  return a.face == b.face && a.points == b.points && a.bold == b.bold;
}

bool allFit(const layout::Font& design, Fl_Font face, Fl_Fontsize size, unsigned dpi) {
  for (const Control& c : layout::kControls) {
    const bool drawn = sameFont(c.font, design) && !c.caption.empty();
    if (drawn && !fits(c, face, size, dpi)) return false;
  }
  return true;
}

// The largest size from `largest` down to `smallest` at which every caption
// in the design font fits. Each size tried opens a font that FLTK keeps
// open for good, so the range is kept to the sizes that can matter.
std::optional<Fl_Fontsize> largestFitting(const layout::Font& design, Fl_Font face,
                                          Fl_Fontsize largest, Fl_Fontsize smallest, unsigned dpi) {
  for (Fl_Fontsize size = largest; size >= smallest; --size) {
    if (allFit(design, face, size, dpi)) return size;
  }
  return std::nullopt;
}

}  // namespace

FontBook::FontBook(unsigned dpi) {
  for (const Control& control : layout::kControls) {
    bool known = false;
    for (const Entry& e : entries_) known = known || sameFont(e.design, control.font);
    if (known) continue;

    const layout::Font& design = control.font;
    // Points are 1/72 inch.
    const auto designSize = static_cast<Fl_Fontsize>(std::lround(design.points * dpi / 72.0));
    const Fl_Fontsize smallest = std::min(designSize, scaleFromDesign(6, dpi));
    ChosenFont best{FL_HELVETICA, 0};
    for (const std::string& family : candidates(design.face)) {
      const Fl_Font slot = slotFor(family, design.bold);
      if (best.size == 0) {
        // The first family is taken, at the smallest size if nothing fits.
        best = {slot,
                largestFitting(design, slot, designSize, smallest + 1, dpi).value_or(smallest)};
      } else if (const auto size = largestFitting(design, slot, designSize, best.size + 1, dpi)) {
        // A later one only where it fits larger.
        best = {slot, *size};
      }
      if (best.size == designSize) break;
    }
    entries_.push_back({design, best});
  }
}

ChosenFont FontBook::fontFor(const layout::Control& control) const {
  for (const Entry& e : entries_) {
    if (sameFont(e.design, control.font)) return e.chosen;
  }
  return {FL_HELVETICA, 11};
}

}  // namespace pressomat::fltk_view
