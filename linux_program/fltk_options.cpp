#include "linux_program/fltk_options.h"

#include <FL/Fl.H>

namespace pressomat::fltk_view {
namespace {

// FLTK 1.3 offers no way to skip the preferences files: the flag that says
// the options were read is private. An explicit instantiation may name a
// private member, and the friend it defines hands that member out.
template <auto Member, typename Tag>
struct Reach {
  friend constexpr auto reach(Tag) { return Member; }
};
struct OptionsReadTag {
  friend constexpr auto reach(OptionsReadTag);
};
struct OptionsTag {
  friend constexpr auto reach(OptionsTag);
};
template struct Reach<&Fl::options_read_, OptionsReadTag>;
template struct Reach<&Fl::options_, OptionsTag>;

}  // namespace

void useBuiltInFltkOptions() {
  // The values FLTK uses when no preferences file sets them.
  unsigned char(&options)[Fl::OPTION_LAST] = *reach(OptionsTag{});
  options[Fl::OPTION_ARROW_FOCUS] = 0;
  options[Fl::OPTION_VISIBLE_FOCUS] = 1;
  options[Fl::OPTION_DND_TEXT] = 1;
  options[Fl::OPTION_SHOW_TOOLTIPS] = 1;
  options[Fl::OPTION_FNFC_USES_GTK] = 1;
  *reach(OptionsReadTag{}) = 1;
}

}  // namespace pressomat::fltk_view
