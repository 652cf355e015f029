#pragma once

#include <Quillmar/Console.h>
#include <Quillmar/DebugWO.h>

#include <optional>
#include <string>
#include <vector>

namespace qlm {

struct DebugState {
  std::vector<sDebugWatch> watches;
  int origin_x = -1;  ///< Where the lines start, below the title.
  int origin_y = -1;
  std::optional<Uint32> period_start = 500;  ///< Empty: the next update starts a period.
  cConsole* console = nullptr;               ///< Where the answers go.
};

/// The watch's line: its name and its values as they are now, in at most 127 characters.
std::string WatchLine(const sDebugWatch& watch);

/// Unbinds every debug window that answers into `console`, which is going.
void ForgetConsole(const cConsole& console);

}  // namespace qlm
