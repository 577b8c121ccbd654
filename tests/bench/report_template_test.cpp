// Filling a report's template: places, sections kept or dropped, lines a
// section's tag stands alone on, and every hole or stray field an error.
#include "bench/report_template.h"

#include <gtest/gtest.h>

#include <string>

namespace pressomat::bench {
namespace {

TemplateFields fields() {
  return {.text = {{"who", "ours"}, {"n", "3"}}, .shown = {{"quick", true}, {"wine", false}}};
}

TEST(FillTemplate, FillsPlacesAndKeepsTheSectionsTheirFlagsChoose) {
  struct Case {
    const char* text;
    const char* filled;
  };
  const Case cases[] = {
      {"{{who}} ran {{n}} times", "ours ran 3 times"},
      {"{{who}}{{who}}", "oursours"},
      {"a {{#quick}}quick{{/quick}}{{^quick}}full{{/quick}} run{{#wine}}{{n}}{{/wine}}",
       "a quick run"},
      {"{{^wine}}no Wine{{/wine}}{{#wine}}Wine{{/wine}}{{^quick}}{{n}}{{/quick}}.", "no Wine."},
      {"{{#quick}}[{{#wine}}{{who}}{{/wine}}{{^wine}}{{n}}{{/wine}}]{{/quick}}", "[3]"},
      {"{{^quick}}{{^wine}}hidden by the outer{{/wine}}{{/quick}}{{who}}{{n}}", "ours3"},
      {"no tags at all {who} { {n} }", "no tags at all {who} { {n} }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TemplateFields f = fields();
    // Each case names only some of the fields; the rest it must not be given.
    const std::string text = c.text;
    const auto lacks = [&text](const std::string& tag) {
      return text.find(tag) == std::string::npos;
    };
    std::erase_if(f.text, [&](const auto& e) { return lacks("{{" + e.first + "}}"); });
    std::erase_if(f.shown, [&](const auto& e) { return lacks(e.first + "}}"); });
    EXPECT_EQ(fillTemplate(text, f), c.filled);
  }
}

TEST(FillTemplate, ASectionTagAloneOnItsLineTakesTheLineWithIt) {
  const TemplateFields f = fields();
  const std::string text =
      "# {{who}}\n"
      "{{#quick}}\n"
      "quick, {{n}}\n"
      "{{/quick}}\n"
      "{{#wine}}\n"
      "Wine\n"
      "{{/wine}}\n"
      "end {{#quick}}inline{{/quick}}\n"
      "{{^wine}}";
  EXPECT_EQ(fillTemplate(text + "\n{{/wine}}", f), "# ours\nquick, 3\nend inline\n");
  // A tag followed by text on its line stands not alone; one at the very
  // end, with no line break after it, does.
  EXPECT_EQ(fillTemplate(text + "last\n{{/wine}}", f), "# ours\nquick, 3\nend inline\nlast\n");
}

TEST(FillTemplate, AFilledTextIsTakenAsItIsNotReadForTags) {
  const TemplateFields f{.text = {{"who", "{{n}} and {{#quick}}"}}, .shown = {}};
  EXPECT_EQ(fillTemplate("<{{who}}>", f), "<{{n}} and {{#quick}}>");
}

TEST(FillTemplate, HolesStrayFieldsAndBrokenTagsAreErrors) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {
      {"a place no field fills", "{{who}} {{n}} {{quick}} {{#quick}}{{/quick}}{{^wine}}{{/wine}}"},
      {"a place unfilled inside a hidden section",
       "{{who}}{{n}}{{^quick}}{{date}}{{/quick}}{{#wine}}{{/wine}}"},
      {"a section no flag chooses",
       "{{who}}{{n}}{{#quick}}{{/quick}}{{#wine}}{{/wine}}{{#other}}{{/other}}"},
      {"a text field never named", "{{who}}{{#quick}}{{/quick}}{{#wine}}{{/wine}}"},
      {"a flag never named", "{{who}}{{n}}{{#quick}}{{/quick}}"},
      {"a flag named as a place", "{{who}}{{n}}{{quick}}{{#wine}}{{/wine}}"},
      {"a section left open", "{{who}}{{n}}{{#quick}}{{#wine}}{{/wine}}"},
      {"a close with no open", "{{who}}{{n}}{{/quick}}{{#quick}}{{/quick}}{{#wine}}{{/wine}}"},
      {"sections closed crosswise", "{{who}}{{n}}{{#quick}}{{#wine}}{{/quick}}{{/wine}}"},
      {"a tag left open", "{{who}}{{n}}{{#quick}}{{/quick}}{{#wine}}{{/wine}} {{who"},
      {"spaces in a tag", "{{ who }}{{n}}{{#quick}}{{/quick}}{{#wine}}{{/wine}}"},
      {"an empty tag", "{{}}{{who}}{{n}}{{#quick}}{{/quick}}{{#wine}}{{/wine}}"},
      {"upper case", "{{Who}}{{who}}{{n}}{{#quick}}{{/quick}}{{#wine}}{{/wine}}"},
  };
  const std::string whole = "{{who}}{{n}}{{#quick}}{{/quick}}{{#wine}}{{/wine}}";
  ASSERT_EQ(fillTemplate(whole, fields()), "ours3") << "the fields fill a whole template";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(fillTemplate(c.text, fields()), TemplateError);
  }
}

}  // namespace
}  // namespace pressomat::bench
