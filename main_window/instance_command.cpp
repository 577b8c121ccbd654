#include "main_window/instance_command.h"

#include <array>
#include <utility>

namespace pressomat {
namespace {

constexpr std::array<std::pair<InstanceCommand, std::string_view>, 2> kWords{{
    {InstanceCommand::show, "show"},
    {InstanceCommand::toggle, "toggle"},
}};

}  // namespace

std::string instanceCommandLine(InstanceCommand command) {
  for (const auto& [known, word] : kWords) {
    if (known == command) return std::string(word) + "\n";
  }
  return {};
}

std::optional<InstanceCommand> parseInstanceCommand(std::string_view text) {
  if (!text.ends_with('\n')) return std::nullopt;
  text.remove_suffix(1);
  for (const auto& [command, word] : kWords) {
    if (text == word) return command;
  }
  return std::nullopt;
}

}  // namespace pressomat
