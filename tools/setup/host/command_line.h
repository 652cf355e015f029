#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup::host {

/// The arguments that a Windows program would get from this command line, its own name first.
std::vector<std::string> SplitCommandLine(std::string_view line);

/// `text` as one argument of a Windows command line, after the program's name: in quotes, and with
/// the backslashes before the closing one doubled. None when it holds a quote, which could end the
/// argument early and make what follows another one. No name that Windows allows holds one.
std::optional<std::string> QuoteArgument(std::string_view text);

}  // namespace setup::host
