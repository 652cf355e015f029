#pragma once

// What the engine asks of the host's file system. A failure leaves its reason in errno.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qlm::platform {

/// Both separate the names of a path on every host, so that a game's data works on all of them.
constexpr std::string_view kSeparators = "/\\";

/// `path` as the host's C library takes it.
std::string NativePath(std::string_view path);

/// The name that `path` leads to through symbolic links, which need not exist; `path` itself on a
/// host whose links are not followed. A relative link leads from its own folder. Fails with ELOOP
/// for a loop of links.
std::optional<std::string> FollowLinks(std::string_view path);

bool Exists(std::string_view path);

/// Creates one folder, unless it exists.
bool EnsureFolder(std::string_view path);

/// A number that no other process can foresee, from the host's source of randomness.
std::uint64_t RandomNumber();

/// The names in the folder `folder` (empty: the working folder) that start with `prefix`.
std::vector<std::string> NamesInFolder(std::string_view folder, std::string_view prefix);

/// Removes the file `path` if it was left behind: a regular file, not written for `seconds`, that
/// no process holds with File::Lock. Anything else under the name is neither followed nor opened.
bool RemoveIfAbandoned(std::string_view path, int seconds);

/// What a file keeps besides its bytes, as far as the host lets another file take it on.
struct Attributes {
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint32_t mode = 0;  ///< Permissions, with the set-user, set-group and sticky bits.
  /// Extended attributes by name and value, the access list among them.
  std::vector<std::pair<std::string, std::string>> extended;
};

/// Creates one folder. Fails with EEXIST when the name is taken.
bool MakeFolder(std::string_view path);

/// Removes a folder, only while it is empty.
bool RemoveFolder(std::string_view path);

/// Whether a file can be renamed over one that is open, which Windows refuses.
bool RenamesOverOpenFiles();

enum class Renaming {
  kOverAny,     ///< In one step with removing the file that had the name.
  kOnlyIfFree,  ///< Only while no file has the name; EEXIST otherwise.
};

/// Gives a file the name `to`.
bool Rename(std::string_view from, std::string_view to, Renaming how = Renaming::kOverAny);

/// An open file, or none: a regular file, unless it came from OpenInPlace. Started programs do
/// not inherit it.
class File {
 public:
  enum class Access { kRead, kReadWrite };

  static File Open(std::string_view path, Access access);

  /// Opens for writing whatever `path` leads to: a regular file (for reading too, so that what is
  /// written can be undone), a device or a pipe. A pipe that nobody reads fails at once with ENXIO
  /// rather than wait for a reader; one that is read takes the writes at its reader's pace.
  static File OpenInPlace(std::string_view path);

  /// Fails with EEXIST when the name is taken. Nobody but its owner may open it, and the owner no
  /// more than `like` allows, until it takes on other permissions.
  static File CreateNew(std::string_view path, const Attributes* like = nullptr);

  File() = default;
  File(File&& other) noexcept { *this = std::move(other); }
  File& operator=(File&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }
  ~File();

  explicit operator bool() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }

  bool IsRegular() const;

  /// Whether a new file under the name `path` could take this one's place: this is a regular file
  /// that `path` leads to, it has no other name, it is not the process's own output, and a file
  /// that this process makes may be given its owner and group.
  bool MayBeReplacedAs(std::string_view path) const;

  /// The standard output or error, when it goes to this file; null otherwise.
  std::FILE* OwnOutput() const;

  /// Keeps RemoveIfAbandoned from removing the file while it is open.
  bool Lock();

  std::optional<Attributes> ReadAttributes() const;

  /// Takes on `attributes`, the permissions last. False when any of them did not take.
  bool TakeAttributes(const Attributes& attributes);

  /// Takes on the permissions that a new file in the folder `folder` gets by default.
  bool TakeDefaultAttributes(std::string_view folder);

  /// Gives this file, named `from`, the name `to`, like platform::Rename. On a host that renames no
  /// open file, it is closed first.
  bool Rename(std::string_view from, std::string_view to, Renaming how = Renaming::kOverAny);

  std::optional<std::uint64_t> Length() const;

  /// When it was last written, in the host's units; 0 when that is not known.
  std::int64_t WriteTime() const;

  /// Fills `buffer` as far as the file goes. @return The bytes read.
  std::optional<std::size_t> ReadSome(std::uint64_t offset, std::span<std::byte> buffer) const;

  /// Fills all of `buffer`.
  bool Read(std::uint64_t offset, std::span<std::byte> buffer) const {
    return ReadSome(offset, buffer) == buffer.size();
  }

  std::optional<std::string> ReadAll() const {
    const std::optional<std::uint64_t> length = Length();
    std::string bytes(length.value_or(0), '\0');
    if (!length || !Read(0, std::as_writable_bytes(std::span(bytes)))) return std::nullopt;
    return bytes;
  }

  /// On failure, a part of `bytes` may have been written.
  bool Write(std::uint64_t offset, std::span<const std::byte> bytes);

  /// Writes at the file's position, for what has no offsets, such as a pipe or a terminal.
  bool WriteNext(std::span<const std::byte> bytes);
  bool Truncate(std::uint64_t length);

  /// Waits until the disk has what was written.
  bool Commit();

  /// Takes over the owner, permissions and extended attributes of `other`, as far as the host
  /// allows.
  void CopyPermissions(const File& other);

 private:
  explicit File(int descriptor) : descriptor_(descriptor) {}

  int descriptor_ = -1;
};

/// Writes `bytes` as they are where the next output of `stream` goes, after what it holds.
bool WriteThrough(std::FILE* stream, std::span<const std::byte> bytes);

/// Collects what is written to a stream, for a library that writes nothing but streams: the bytes
/// of a file that is written in text mode. They are kept in memory, or on a host that cannot, in a
/// file that no name leads to.
class TextCapture {
 public:
  TextCapture();
  ~TextCapture();
  TextCapture(const TextCapture&) = delete;
  TextCapture& operator=(const TextCapture&) = delete;

  /// Null when none could be made; see errno.
  std::FILE* stream() const { return stream_; }

  /// Ends the stream. @return What was written; nothing when a write failed.
  std::optional<std::string> Finish();

 private:
  std::FILE* stream_ = nullptr;
  char* buffer_ = nullptr;  ///< In memory, on the hosts that keep it there.
  std::size_t size_ = 0;
};

}  // namespace qlm::platform
