// Fills a report's template: its fixed text, with named places for what a
// run found.
//   {{name}}                   the text of `name`
//   {{#name}} ... {{/name}}    kept when `name` is shown
//   {{^name}} ... {{/name}}    kept when it is not
// A section's tag alone on its line takes that line with it, so that the
// template reads as the Markdown it makes. Names are lower case letters,
// digits and underscores.
//
// A place the fields do not fill, or a field the template never names, is
// an error: a report must not go out with a hole in it or a figure lost.
// Every field a template names is needed, also inside sections not shown.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pressomat::bench {

struct TemplateFields {
  std::map<std::string, std::string> text;
  std::map<std::string, bool> shown;
};

class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string fillTemplate(std::string_view text, const TemplateFields& fields);

}  // namespace pressomat::bench
