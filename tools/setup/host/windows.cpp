#include <windows.h>

#include <optional>
#include <string_view>

#include "setup/host/command_line.h"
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

/// A program's path in quotes, as the first word of a command line, where backslashes are plain;
/// none when it holds a quote, which would end the path early and could make what follows another
/// program to run. No name that Windows allows holds one.
std::optional<std::string> QuotedProgram(std::string_view text) {
  if (text.find('"') != std::string_view::npos) return std::nullopt;
  return '"' + std::string(text) + '"';
}

/// shell32.dll's document opener, through the rundll32.exe of the system folder rather than one
/// that the working folder may hold.
std::optional<std::string> Opener() {
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  const std::optional<std::string> rundll32 =
      QuotedProgram(std::string(folder, length) + "\\rundll32.exe");
  if (!rundll32) return std::nullopt;
  return *rundll32 + " shell32.dll,ShellExec_RunDLL";
}

MEMORYSTATUSEX MemoryStatus() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return {};
  return status;
}

}  // namespace

bool StartCommandLine(const std::string& line) { return Start(line); }

bool StartProgram(const std::string& path) {
  const std::optional<std::string> program = QuotedProgram(path);
  return program && Start(*program);
}

// The opener takes the rest of its command line as the document, and has no text editor of its
// own to ask for: Windows opens every document with the program that its type names.
bool OpenDocument(const std::string& document, bool /*in_text_editor*/) {
  const std::optional<std::string> opener = Opener();
  const std::optional<std::string> argument = QuoteArgument(document);
  return opener && argument && Start(*opener + ' ' + *argument);
}

std::uint64_t TotalMemory() { return MemoryStatus().ullTotalPhys; }

std::uint64_t AvailableMemory() { return MemoryStatus().ullAvailPhys; }

}  // namespace setup::host
