#include "setup/host/command_line.h"

#include <algorithm>

namespace setup::host {
namespace {

constexpr std::string_view kBlanks = " \t";

/// Takes the run of `characters` off the front of `line`. @return Its length.
std::size_t Skip(std::string_view& line, std::string_view characters) {
  const std::size_t count = std::min(line.find_first_not_of(characters), line.size());
  line.remove_prefix(count);
  return count;
}

/// Takes one argument off the front of `line`.
/// @param escapes False for the program's name, where quotes only group and backslashes are plain.
std::string TakeArgument(std::string_view& line, bool escapes) {
  std::string argument;
  bool quoted = false;
  while (!line.empty() && (quoted || kBlanks.find(line.front()) == std::string_view::npos)) {
    if (escapes && line.front() == '\\') {
      // Before a quote, each two stand for one, and an odd one makes the quote a plain character.
      const std::size_t count = Skip(line, "\\");
      const bool before_quote = line.starts_with('"');
      argument.append(before_quote ? count / 2 : count, '\\');
      if (!before_quote || count % 2 == 0) continue;
    } else if (escapes && quoted && line.starts_with("\"\"")) {
      line.remove_prefix(1);
    } else if (line.front() == '"') {
      quoted = !quoted;
      line.remove_prefix(1);
      continue;
    }
    argument += line.front();
    line.remove_prefix(1);
  }
  return argument;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  for (Skip(line, kBlanks); !line.empty(); Skip(line, kBlanks)) {
    arguments.push_back(TakeArgument(line, !arguments.empty()));
  }
  return arguments;
}

std::optional<std::string> QuoteArgument(std::string_view text) {
  if (text.find('"') != std::string_view::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of('\\');
  const std::size_t backslashes = text.size() - (last == std::string_view::npos ? 0 : last + 1);
  return '"' + std::string(text) + std::string(backslashes, '\\') + '"';
}

}  // namespace setup::host
