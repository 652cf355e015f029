#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace setup::host {

/// The arguments that a Windows program would get from this command line, its own name first.
std::vector<std::string> SplitCommandLine(std::string_view line);

}  // namespace setup::host
