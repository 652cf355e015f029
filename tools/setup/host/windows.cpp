#include <windows.h>

#include <string_view>

#include "setup/host/host.h"

namespace setup::host {
namespace {

/// Starts `command_line` with this process's environment and folder and no inherited handle, and
/// lets it go at once.
bool Start(std::string command_line) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

/// `text` as one argument of a command line, as Windows programs split theirs: in quotes, with
/// the backslashes before a quote doubled. None of the names that Windows allows holds a quote.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char each : text) {
    backslashes = each == '\\' ? backslashes + 1 : 0;
    quoted += each;
  }
  quoted.append(backslashes, '\\');
  return quoted + '"';
}

/// rundll32.exe of the system folder, not one that the working folder may hold.
std::string Rundll32() {
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::string(folder, length) + "\\rundll32.exe";
}

MEMORYSTATUSEX MemoryStatus() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return {};
  return status;
}

}  // namespace

bool StartCommandLine(const std::string& line) { return Start(line); }

bool StartProgram(const std::string& path) { return Start(Quoted(path)); }

// The opener takes the rest of its command line as the document. A quote inside it would end the
// one argument early, and then the opener could be handed another program to run.
bool OpenDocument(const std::string& document, bool) {
  const std::string rundll32 = Rundll32();
  if (rundll32.empty() || document.find('"') != std::string::npos) return false;
  return Start(Quoted(rundll32) + " shell32.dll,ShellExec_RunDLL " + Quoted(document));
}

std::uint64_t TotalMemory() { return MemoryStatus().ullTotalPhys; }

std::uint64_t AvailableMemory() { return MemoryStatus().ullAvailPhys; }

}  // namespace setup::host
