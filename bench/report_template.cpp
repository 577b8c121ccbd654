#include "bench/report_template.h"

#include <set>
#include <vector>

namespace pressomat::bench {
namespace {

bool isName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// One {{...}} of the template: its tag and where it starts and ends.
struct Tag {
  char kind;  // '#', '^', '/', or 0 for a place to fill
  std::string name;
  std::size_t begin, end;
};

Tag readTag(std::string_view text, std::size_t begin) {
  const std::size_t close = text.find("}}", begin + 2);
  if (close == std::string_view::npos) {
    throw TemplateError("a tag is not closed: " + std::string(text.substr(begin, 40)));
  }
  std::string_view inside = text.substr(begin + 2, close - begin - 2);
  char kind = 0;
  if (!inside.empty() && (inside[0] == '#' || inside[0] == '^' || inside[0] == '/')) {
    kind = inside[0];
    inside.remove_prefix(1);
  }
  if (!isName(inside))
    throw TemplateError("not a name: {{" + std::string(text.substr(begin + 2, close - begin - 2)) +
                        "}}");
  return {kind, std::string(inside), begin, close + 2};
}

// A section's tag alone on its line: the line goes, its line break too.
std::size_t afterStandalone(std::string_view text, const Tag& tag) {
  const bool startsLine = tag.begin == 0 || text[tag.begin - 1] == '\n';
  if (!startsLine) return tag.end;
  if (tag.end == text.size()) return tag.end;
  return text[tag.end] == '\n' ? tag.end + 1 : tag.end;
}

class Filler {
 public:
  explicit Filler(const TemplateFields& fields) : fields_(fields) {}

  std::string fill(std::string_view text) {
    std::size_t at = 0;
    for (std::size_t open = text.find("{{"); open != std::string_view::npos;
         open = text.find("{{", at)) {
      keep(text.substr(at, open - at));
      const Tag tag = readTag(text, open);
      at = tag.kind == 0 ? tag.end : afterStandalone(text, tag);
      take(tag);
    }
    keep(text.substr(at));
    if (!sections_.empty())
      throw TemplateError("the section " + sections_.back().name + " is not closed");
    checkAllUsed();
    return out_;
  }

 private:
  struct Section {
    std::string name;
    bool kept;
  };

  bool keeping() const { return sections_.empty() || sections_.back().kept; }
  void keep(std::string_view text) {
    if (keeping()) out_ += text;
  }

  void take(const Tag& tag) {
    switch (tag.kind) {
      case '#':
      case '^': {
        const bool shown = lookUp(fields_.shown, usedShown_, tag.name, "shown or not");
        sections_.push_back({tag.name, keeping() && shown == (tag.kind == '#')});
        break;
      }
      case '/':
        if (sections_.empty() || sections_.back().name != tag.name) {
          throw TemplateError("{{/" + tag.name + "}} closes no open section of that name");
        }
        sections_.pop_back();
        break;
      default: keep(lookUp(fields_.text, usedText_, tag.name, "text")); break;
    }
  }

  template <typename Value>
  const Value& lookUp(const std::map<std::string, Value>& values, std::set<std::string>& used,
                      const std::string& name, const char* what) {
    const auto found = values.find(name);
    if (found == values.end())
      throw TemplateError("no " + std::string(what) + " for {{" + name + "}}");
    used.insert(name);
    return found->second;
  }

  void checkAllUsed() const {
    const auto check = [](const auto& values, const std::set<std::string>& used) {
      for (const auto& [name, value] : values) {
        if (!used.contains(name)) throw TemplateError("the template never names " + name);
      }
    };
    check(fields_.text, usedText_);
    check(fields_.shown, usedShown_);
  }

  const TemplateFields& fields_;
  std::vector<Section> sections_;
  std::set<std::string> usedText_, usedShown_;
  std::string out_;
};

}  // namespace

std::string fillTemplate(std::string_view text, const TemplateFields& fields) {
  return Filler(fields).fill(text);
}

}  // namespace pressomat::bench
