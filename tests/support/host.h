#pragma once

// What the tests ask of the system that they run on: real failures of the file system, each for as
// long as its object lives, and the environment.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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

/// The user and group that own no files.
constexpr std::uint32_t kNobody = 65534;

bool RunsAsRoot();

/// Runs `work` in a child process that has become the user and group nobody, in no other group.
/// @return What it returned.
bool AsNobody(const std::function<bool()>& work);

struct Ownership {
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint32_t mode = 0;  ///< With the set-user, set-group and sticky bits.
  bool operator==(const Ownership&) const = default;
};

/// What `path` itself has, not what a link leads to.
Ownership OwnershipOf(const std::filesystem::path& path);
void SetOwnership(const std::filesystem::path& path, const Ownership& ownership);

/// All of the file's extended attributes by name, its access list among them.
std::map<std::string, std::string> ExtendedAttributes(const std::filesystem::path& path);
void SetExtendedAttribute(const std::filesystem::path& path, const std::string& name,
                          std::string_view value);

/// The file `path`, held open and locked while this lives, as a save that goes on holds its draft.
class HeldFile {
 public:
  explicit HeldFile(const std::filesystem::path& path);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

 private:
  int descriptor_ = -1;
};

/// A process of the user nobody that opens each file made in `folder` as soon as it appears, and
/// reads whatever it can of it while this lives.
class Spy {
 public:
  explicit Spy(const std::filesystem::path& folder);
  ~Spy();
  Spy(const Spy&) = delete;
  Spy& operator=(const Spy&) = delete;

  /// Ends the process. @return What it read.
  std::string Finish();

 private:
  int child_ = -1;
  int report_ = -1;
};

}  // namespace qlm::test
