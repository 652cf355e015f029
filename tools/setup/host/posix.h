#pragma once

#include <string>
#include <vector>

namespace setup::host {

/// The command, up to the document, that opens one. Each POSIX system has its own.
std::vector<std::string> OpenerCommand(bool in_text_editor);

}  // namespace setup::host
