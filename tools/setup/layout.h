#pragma once

namespace setup {

/// Reads "layout.xml" from the skin's package into GUI and Skin.
/// @return 0, or the code of the first thing that is missing or too long; see docs/skins.md.
int ParseXMLLayout();

}  // namespace setup
