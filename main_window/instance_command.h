// What a later start of the program asks the running instance to do. Each
// request is one word on one line, so a command line that wants more of
// the running instance (starting and pausing it, say) only adds a word.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pressomat {

enum class InstanceCommand {
  show,    // restore and raise the window: the user started the program again
  toggle,  // start or pause at the next tick, as a Scroll Lock press does
};

// The request as it travels: the word and a newline.
std::string instanceCommandLine(InstanceCommand command);
// The command a received text asks for: one known word and a newline,
// nothing else; nullopt otherwise.
std::optional<InstanceCommand> parseInstanceCommand(std::string_view text);

}  // namespace pressomat
