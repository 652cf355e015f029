#pragma once

// What the tests ask of the system that they run on: real failures of the file system, each for as
// long as its object lives, and the environment.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qlm::test {

/// No file can be written beyond `size`, the log included.
class FullDisk {
 public:
  explicit FullDisk(std::size_t size);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  std::uint64_t usual_limit_ = 0;
  void (*usual_handler_)(int) = nullptr;
};

/// The file or folder cannot be written, not even when root runs the test.
class ReadOnly {
 public:
  explicit ReadOnly(std::filesystem::path path);
  ~ReadOnly();
  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;

 private:
  std::filesystem::path path_;
  bool was_root_ = false;
};

/// A named pipe at `path`, whose read end the test holds while this lives, so that what is written
/// to it waits in the pipe. Without `reader`, nobody reads it.
class NamedPipe {
 public:
  explicit NamedPipe(const std::filesystem::path& path, bool reader = true);
  ~NamedPipe();
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  /// What waits in the pipe, without waiting for more.
  std::string Drain();

 private:
  int reader_ = -1;
};

/// The process's standard output goes to the file `path` while this lives: to its end with
/// `append`, as the shell's >> does, or else into it emptied, as > does.
class OutputToFile {
 public:
  explicit OutputToFile(const std::filesystem::path& path, bool append = true);
  ~OutputToFile();
  OutputToFile(const OutputToFile&) = delete;
  OutputToFile& operator=(const OutputToFile&) = delete;

  /// Writes to the standard output's stream, which may hold it for a while.
  void Print(std::string_view text) const;

 private:
  int usual_ = -1;
};

void UnsetEnvironment(const char* name);

}  // namespace qlm::test
