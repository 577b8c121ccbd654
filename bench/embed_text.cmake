# Turns a text file into a header that holds it as a string, so that a
# program carries its text and finds it from any working directory.
#   cmake -DIN=<file> -DOUT=<header> -DNAME=<identifier> -P embed_text.cmake
# Every byte is written as a hex escape: no content can end the literal
# early, and the length comes from the array, so a NUL would survive too.
file(READ "${IN}" hex HEX)
if(hex STREQUAL "")
  message(FATAL_ERROR "${IN} is empty")
endif()
# 32 bytes to a line of adjacent literals.
string(REPEAT "[0-9a-f]" 64 line_of_hex)
string(REGEX REPLACE "(${line_of_hex})" "\\1\"\n    \"" lines "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" lines "${lines}")
get_filename_component(source "${IN}" NAME)
file(WRITE "${OUT}.new" "// Made from ${source} at build time; edit that file, not this one.
#pragma once

#include <string_view>

namespace pressomat::bench {

inline constexpr char ${NAME}Bytes[] =
    \"${lines}\";
inline constexpr std::string_view ${NAME}(${NAME}Bytes, sizeof ${NAME}Bytes - 1);

}  // namespace pressomat::bench
")
# Left alone when unchanged, so that nothing is rebuilt for nothing.
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
