#pragma once

#include "setup/gui.h"

namespace setup {

/// Shows a tab. Unless it is the one in GUI.tab, that paints the whole window.
void SetTab(Tab tab);

}  // namespace setup
