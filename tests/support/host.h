#pragma once

// What the tests ask of the system that they run on: real failures of the file system, each for as
// long as its object lives, and the environment.

#include <cstddef>
#include <cstdint>
#include <filesystem>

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

void UnsetEnvironment(const char* name);

}  // namespace qlm::test
