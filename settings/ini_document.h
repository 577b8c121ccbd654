// An INI text kept line by line, so that a rewrite changes only the keys it
// sets and keeps every other section, key and comment as it was. Lines that
// are not INI (binary junk, overlong lines, stray text) are dropped: they read
// as nothing and are gone from the next text written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pressomat {

class IniDocument {
 public:
  // A line longer than this is junk, not a setting.
  static constexpr std::size_t kMaxLineLength = 4096;

  static IniDocument parse(std::string_view text);

  // The value of the first `key` in the first section named `section`.
  // Names compare without regard to ASCII case.
  std::optional<std::string> get(std::string_view section, std::string_view key) const;

  // Replaces the first such key (dropping any later duplicates in sections
  // of that name) or adds it, creating the section at the end when needed.
  // Refuses names and values that would not read back as the same text.
  bool set(std::string_view section, std::string_view key, std::string_view value);

  // The text: one line each, "\n" after every line.
  std::string render() const;

 private:
  enum class LineKind { blank, comment, section, entry };
  struct Line {
    LineKind kind;
    std::string name;   // section name or key
    std::string value;  // entry value, or the comment's text
  };

  // Index of the first line after the section that starts at `header`.
  std::size_t sectionEnd(std::size_t header) const;

  std::vector<Line> lines_;
};

}  // namespace pressomat
