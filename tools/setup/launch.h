#pragma once

#include <cstddef>

namespace setup {

/// Starts the game.
void Execute();

/// Opens the document of a custom button, 0 to 6.
void OpenData(std::size_t index);

}  // namespace setup
