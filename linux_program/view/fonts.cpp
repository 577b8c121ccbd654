#include "linux_program/view/fonts.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <cstring>
#include <string>
#include <vector>

#include "linux_program/view/font_families.h"
#include "main_window/screen_units.h"

namespace pressomat::fltk_view {
namespace {

using layout::Control;
using layout::Kind;

// FLTK's font slots from here on are free for the program.
Fl_Font nextFreeSlot = FL_FREE_FONT;

Fl_Font slotFor(const std::string& family, bool bold) {
  const Fl_Font slot = nextFreeSlot++;
  const std::string name = (bold ? "B" : " ") + family;
  Fl::set_font(slot, strdup(name.c_str()));  // FLTK keeps the pointer
  return slot;
}

// The room a caption takes in its control at this font and size, at
// `dpi`: FLTK's push button keeps 4 design pixels at each side and 2 above
// and below, a check box or an option draws its mark (as wide as the font
// is tall, and a gap) left of the caption, a sunken box has a 2 pixel edge.
// FLTK's line height leaves room that a single line may spill into its
// box's edges.
caption_fit::Extent roomTaken(const Control& c, Fl_Font face, Fl_Fontsize size,
                              const PixelRect& box, unsigned dpi) {
  const auto margin = [dpi](int designPixels) { return scaleFromDesign(designPixels, dpi); };
  const std::string caption(c.caption);
  fl_font(face, size);
  int textW = c.wordWrap ? box.width : 0, textH = 0;
  fl_measure(caption.c_str(), textW, textH, 0);
  switch (c.kind) {
    case Kind::pushCheckBox: return {textW + margin(8), textH + margin(4)};
    case Kind::checkBox:
    case Kind::optionButton: return {textW + size + margin(4), textH - margin(2)};
    case Kind::label:
      if (c.wordWrap) return {textW, textH};
      return {textW + (c.sunkenBorder ? margin(4) : 0), textH - margin(2)};
    default: return {};
  }
}

}  // namespace

FontBook::FontBook(unsigned dpi) {
  for (const layout::Font& design : caption_fit::distinctFonts()) {
    const int designSize = caption_fit::designSize(design, dpi);
    ChosenFont best{FL_HELVETICA, 0};
    for (const std::string& family : familiesToTry(design.face, fontFamilyInstalled)) {
      const Fl_Font slot = slotFor(family, design.bold);
      // Each size measured opens a font that FLTK keeps open for good, so a
      // later family is measured only at sizes that would beat the best.
      const int floor = best.size;
      const auto measure = [slot, dpi, floor](const Control& c, int size, const PixelRect& box) {
        if (size <= floor) return caption_fit::Extent{box.width + 1, box.height + 1};
        return roomTaken(c, slot, static_cast<Fl_Fontsize>(size), box, dpi);
      };
      const auto size = static_cast<Fl_Fontsize>(caption_fit::fittedSize(design, dpi, measure));
      if (size > best.size) best = {slot, size};
      if (size == designSize) break;
    }
    entries_.push_back({design, best});
  }
}

ChosenFont FontBook::fontFor(const layout::Control& control) const {
  for (const Entry& e : entries_) {
    if (caption_fit::sameMetrics(e.design, control.font)) return e.chosen;
  }
  return {FL_HELVETICA, 11};
}

}  // namespace pressomat::fltk_view
