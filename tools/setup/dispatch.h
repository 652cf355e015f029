#pragma once

namespace setup {

enum class Next { kGoOn, kQuit };

/// Does what a click on the button with this identifier asks for.
Next HandleClick(int id);

}  // namespace setup
