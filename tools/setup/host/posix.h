#pragma once

#include <spawn.h>

#include <string>
#include <vector>

namespace setup::host {

// What each POSIX system does in its own way.

/// The command, up to the document, that opens one.
std::vector<std::string> OpenerCommand(bool in_text_editor);

/// Arranges for a child to get only the three standard streams. @return The spawn flags for that.
int KeepFilesFromChild(posix_spawn_file_actions_t& actions);

}  // namespace setup::host
