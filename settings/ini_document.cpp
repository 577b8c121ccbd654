#include "settings/ini_document.h"

#include <algorithm>
#include <cctype>

namespace pressomat {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool hasControlCharacter(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
  });
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A name or value that would come back unchanged from parse(render()).
bool survivesRoundTrip(std::string_view s) {
  return s.size() < IniDocument::kMaxLineLength && !hasControlCharacter(s) && trim(s) == s;
}

}  // namespace

IniDocument IniDocument::parse(std::string_view text) {
  IniDocument doc;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (raw.size() > kMaxLineLength || hasControlCharacter(raw)) continue;

    const std::string_view line = trim(raw);
    if (line.empty()) {
      doc.lines_.push_back({LineKind::blank, {}, {}});
    } else if (line.front() == ';' || line.front() == '#') {
      doc.lines_.push_back({LineKind::comment, {}, std::string(line)});
    } else if (line.front() == '[' && line.back() == ']' && line.size() > 2) {
      const std::string_view name = trim(line.substr(1, line.size() - 2));
      if (!name.empty()) doc.lines_.push_back({LineKind::section, std::string(name), {}});
    } else if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
      const std::string_view key = trim(line.substr(0, eq));
      if (!key.empty()) {
        doc.lines_.push_back(
            {LineKind::entry, std::string(key), std::string(trim(line.substr(eq + 1)))});
      }
    }
  }
  return doc;
}

std::size_t IniDocument::sectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != LineKind::section) ++i;
  return i;
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
  for (std::size_t h = 0; h < lines_.size(); ++h) {
    if (lines_[h].kind != LineKind::section || !sameName(lines_[h].name, section)) continue;
    const std::size_t end = sectionEnd(h);
    for (std::size_t i = h + 1; i < end; ++i) {
      if (lines_[i].kind == LineKind::entry && sameName(lines_[i].name, key)) {
        return lines_[i].value;
      }
    }
  }
  return std::nullopt;
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || key.empty() || !survivesRoundTrip(section) || !survivesRoundTrip(key) ||
      !survivesRoundTrip(value) || section.find(']') != std::string_view::npos ||
      key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';' ||
      key.front() == '#') {
    return false;
  }

  std::optional<std::size_t> firstHeader;
  bool done = false;
  // Later duplicates are marked and dropped in one pass: erasing them one by
  // one is quadratic, minutes for a megabyte of repeated keys.
  std::vector<bool> duplicate;
  for (std::size_t h = 0; h < lines_.size(); ++h) {
    if (lines_[h].kind != LineKind::section || !sameName(lines_[h].name, section)) continue;
    if (!firstHeader) firstHeader = h;
    const std::size_t end = sectionEnd(h);
    for (std::size_t i = h + 1; i < end; ++i) {
      if (lines_[i].kind != LineKind::entry || !sameName(lines_[i].name, key)) continue;
      if (done) {
        duplicate.resize(lines_.size());
        duplicate[i] = true;
      } else {
        lines_[i].value = std::string(value);
        done = true;
      }
    }
  }
  if (!duplicate.empty()) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (duplicate[i]) continue;
      if (kept != i) lines_[kept] = std::move(lines_[i]);
      ++kept;
    }
    lines_.resize(kept);
  }
  if (done) return true;

  Line entry{LineKind::entry, std::string(key), std::string(value)};
  if (firstHeader) {
    // After the section's last non-blank line, so its trailing blank line
    // still separates it from the next section.
    std::size_t at = sectionEnd(*firstHeader);
    while (at > *firstHeader + 1 && lines_[at - 1].kind == LineKind::blank) --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    return true;
  }
  if (!lines_.empty() && lines_.back().kind != LineKind::blank) {
    lines_.push_back({LineKind::blank, {}, {}});
  }
  lines_.push_back({LineKind::section, std::string(section), {}});
  lines_.push_back(std::move(entry));
  return true;
}

std::string IniDocument::render() const {
  std::string text;
  for (const Line& line : lines_) {
    switch (line.kind) {
      case LineKind::blank: break;
      case LineKind::comment: text += line.value; break;
      case LineKind::section: text += '[' + line.name + ']'; break;
      case LineKind::entry: text += line.name + '=' + line.value; break;
    }
    text += '\n';
  }
  return text;
}

}  // namespace pressomat
