#include "linux_program/view/font_families.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace pressomat::fltk_view {

bool fontFamilyInstalled(std::string_view family) {
  // A list filtered by the family: listing every font (Fl::set_fonts) would
  // build a set as large as the font collection, with a name FLTK keeps for
  // each, for the few families asked about.
  const std::string name(family);
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, nullptr);
  bool found = false;
  if (pattern && properties &&
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()))) {
    FcFontSet* fonts = FcFontList(nullptr, pattern, properties);
    found = fonts && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
  }
  if (properties) FcObjectSetDestroy(properties);
  if (pattern) FcPatternDestroy(pattern);
  return found;
}

std::vector<std::string> familiesToTry(std::string_view face,
                                       const std::function<bool(std::string_view)>& installed) {
  std::vector<std::string> list;
  if (installed(face)) list.emplace_back(face);
  if (face == "Arial" && installed("Liberation Sans")) list.emplace_back("Liberation Sans");
  for (const char* narrow : {"DejaVu Sans Condensed", "Liberation Sans Narrow"}) {
    if (installed(narrow)) list.emplace_back(narrow);
  }
  if (list.empty()) list.emplace_back("sans");
  return list;
}

}  // namespace pressomat::fltk_view
