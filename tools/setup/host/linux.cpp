#include <fstream>
#include <limits>
#include <string_view>

#include "setup/host/host.h"
#include "setup/host/posix.h"

namespace setup::host {
namespace {

/// sysinfo would count the file cache as taken, though it gives way to any program.
std::uint64_t MemoryFigure(std::string_view wanted) {
  std::ifstream figures("/proc/meminfo");
  std::string name;
  for (std::uint64_t kilobytes = 0; figures >> name >> kilobytes;) {
    if (name == wanted) return kilobytes * 1024;
    figures.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

}  // namespace

std::vector<std::string> OpenerCommand(bool) { return {"xdg-open"}; }

int KeepFilesFromChild(posix_spawn_file_actions_t& actions) {
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  return 0;
}

std::uint64_t TotalMemory() { return MemoryFigure("MemTotal:"); }

std::uint64_t AvailableMemory() { return MemoryFigure("MemAvailable:"); }

}  // namespace setup::host
