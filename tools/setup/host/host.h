#pragma once

// What the program asks of the operating system that it really runs on, in either build.
// A started program gets this one's environment, folder and standard streams, and no other open
// file. It is not waited for, and sees no shell.

#include <algorithm>
#include <cstdint>
#include <string>

namespace setup::host {

/// A program and its arguments, quoted as on Windows. A program's path with blanks needs quotes.
bool StartCommandLine(const std::string& line);

/// The program at `path`, without arguments.
bool StartProgram(const std::string& path);

/// Hands a path or a web address, as one argument, to the system's opener.
bool OpenDocument(const std::string& document, bool in_text_editor);

/// Physical memory in bytes; 0 when it is not known.
std::uint64_t TotalMemory();
std::uint64_t AvailableMemory();

inline int Megabytes(std::uint64_t bytes) {
  return static_cast<int>(std::min<std::uint64_t>(bytes >> 20, INT32_MAX));
}

}  // namespace setup::host
