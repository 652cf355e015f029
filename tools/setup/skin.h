#pragma once

namespace setup {

/// Loads all that the layout names, and places the buttons.
/// @return Null, or the name of the first resource that did not load.
const char* LoadGUI();

/// Frees what LoadGUI made, however far that got.
void FreeGUI();

}  // namespace setup
