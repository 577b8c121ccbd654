// A temporary folder that lives as long as its owner, and whole-file reads
// and writes: what tests of files on disk keep needing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pressomat::test_support {

// A fresh folder under the system's temporary folder, named `prefix` plus a
// unique suffix, removed with everything in it when this goes.
class TempFolder {
 public:
  // Throws std::runtime_error when the folder cannot be made.
  explicit TempFolder(std::string_view prefix = "pressomat-test-");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);
// Replaces the file's bytes with `text`, making its folder first if needed.
void writeFile(const std::filesystem::path& file, const std::string& text);

}  // namespace pressomat::test_support
