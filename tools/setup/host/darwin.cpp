/*
 * Gives the POSIX launcher its macOS opener and its way to withhold open files, and reads the
 * memory figures from sysctl.
 */
#include <sys/sysctl.h>
#include <unistd.h>

#include "setup/host/host.h"
#include "setup/host/posix.h"

namespace setup::host {
namespace {

/// 0 when the system has no such figure.
template <class Number>
std::uint64_t SystemFigure(const char* name) {
  Number figure = 0;
  // Tells sysctl how much room there is, so Number needs the width of the figure asked for.
  std::size_t size = sizeof figure;
  return sysctlbyname(name, &figure, &size, nullptr, 0) == 0 ? figure : 0;
}

}  // namespace

std::vector<std::string> OpenerCommand(bool in_text_editor) {
  if (in_text_editor) return {"/usr/bin/open", "-e"};
  return {"/usr/bin/open"};
}

// The flag closes each descriptor that no file action names, hence the three streams are named.
int KeepFilesFromChild(posix_spawn_file_actions_t& actions) {
  for (const int stream : {0, 1, 2}) posix_spawn_file_actions_addinherit_np(&actions, stream);
  return POSIX_SPAWN_CLOEXEC_DEFAULT;
}

// Not hw.physmem, which has 32 bits.
std::uint64_t TotalMemory() { return SystemFigure<std::uint64_t>("hw.memsize"); }

// Counts free pages only. The product has 64 bits, because SystemFigure returns that many.
std::uint64_t AvailableMemory() {
  return SystemFigure<std::uint32_t>("vm.page_free_count") * static_cast<unsigned>(getpagesize());
}

}  // namespace setup::host
