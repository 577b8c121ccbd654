// Whole-file reads and crash-safe whole-file replacement for small files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pressomat {

// The file's bytes; nullopt when it is missing, unreadable or larger than
// `maxBytes`, with errno saying which (EFBIG for the last).
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes);

// Creates each missing folder of `folder` with mode 0700. On failure this
// and replaceFileAtomically leave errno saying why.
bool makePrivateFolders(const std::filesystem::path& folder);

// Writes `contents` to a temporary file in the same folder, flushes it to
// disk and renames it over `file`, so a crash or a full disk leaves either
// the old file or the new one, never a torn one. An existing file's mode is
// kept; a new file gets 0600.
bool replaceFileAtomically(const std::filesystem::path& file, std::string_view contents);

}  // namespace pressomat
