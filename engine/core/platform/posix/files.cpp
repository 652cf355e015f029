#include "core/platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace qlm::platform {
namespace {

using Status = struct stat;

/// Repeats pread or pwrite until all of `bytes` are done or it makes no progress.
template <class Byte, class Call>
std::optional<std::size_t> Transfer(Call call, int descriptor, std::uint64_t offset,
                                    std::span<Byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = call(descriptor, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset + done));
    if (count == 0) break;
    if (count < 0 && errno != EINTR) return std::nullopt;
    if (count > 0) done += static_cast<std::size_t>(count);
  }
  return done;
}

/// The standard output or error, when it goes to `file`; null otherwise.
std::FILE* OwnOutputOf(const Status& file) {
  for (const auto& [descriptor, stream] :
       {std::pair(STDOUT_FILENO, stdout), {STDERR_FILENO, stderr}}) {
    Status status{};
    if (::fstat(descriptor, &status) == 0 && status.st_dev == file.st_dev &&
        status.st_ino == file.st_ino) {
      return stream;
    }
  }
  return nullptr;
}

bool SameFile(const Status& one, const Status& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

/// Whether this process may give a file of its own the owner and group of `file`.
bool MayGiveOwnerOf(const Status& file) {
  const uid_t user = ::geteuid();
  if (user == 0) return true;
  if (file.st_uid != user) return false;
  if (file.st_gid == ::getegid()) return true;
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
  return count > 0 && std::ranges::find(groups.begin(), groups.begin() + count, file.st_gid) !=
                          groups.begin() + count;
}

bool WriteAll(int descriptor, std::span<const std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno != EINTR) return false;
    if (count > 0) done += static_cast<std::size_t>(count);
  }
  return true;
}

/// Calls `call` with a buffer until it fits what `call` gives, as the extended attribute calls
/// need. Null when there is nothing, with the reason in errno.
template <class Call>
std::optional<std::string> Fetch(Call call) {
  for (;;) {
    const ssize_t size = call(nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const ssize_t got = call(bytes.data(), bytes.size());
    if (got >= 0) {
      bytes.resize(static_cast<std::size_t>(got));
      return bytes;
    }
    if (errno != ERANGE) return std::nullopt;  // ERANGE: it grew meanwhile.
  }
}

/// The names of the extended attributes of the open file `descriptor`; none where the file
/// system keeps none.
std::optional<std::vector<std::string>> ExtendedNames(int descriptor) {
  const std::optional<std::string> list = Fetch([descriptor](char* names, std::size_t size) {
    return ::flistxattr(descriptor, names, size);
  });
  if (!list) return errno == ENOTSUP ? std::optional(std::vector<std::string>()) : std::nullopt;
  std::vector<std::string> names;
  for (std::size_t start = 0; start < list->size();) {
    const std::size_t end = std::min(list->find('\0', start), list->size());
    names.emplace_back(*list, start, end - start);
    start = end + 1;
  }
  return names;
}

std::optional<std::string> ExtendedValue(int descriptor, const std::string& name) {
  return Fetch([&](char* value, std::size_t size) {
    return ::fgetxattr(descriptor, name.c_str(), value, size);
  });
}

/// The mask of the permissions that a new file does not get, read without changing it where the
/// host shows it: umask() alone would race with other threads' new files.
mode_t CreationMask() {
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    std::array<char, 256> line{};
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line.data(), line.size(), status)) {
      found = std::sscanf(line.data(), "Umask: %o", &mask) == 1;
    }
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

/// A folder's default access list as the access list of a new file that it holds: the entries of
/// the owner, the others and the mask (or the group without one) lose what 0666 does not give.
std::string AccessListFromDefault(std::string list) {
  constexpr std::size_t kHeaderSize = 4;
  constexpr std::size_t kEntrySize = 8;
  constexpr unsigned kOwner = 0x01;
  constexpr unsigned kGroup = 0x04;
  constexpr unsigned kMask = 0x10;
  constexpr unsigned kOthers = 0x20;
  const auto tag_at = [&](std::size_t entry) {
    return static_cast<unsigned char>(list[entry]) |
           (static_cast<unsigned>(static_cast<unsigned char>(list[entry + 1])) << 8);
  };
  bool masked = false;
  for (std::size_t entry = kHeaderSize; entry + kEntrySize <= list.size(); entry += kEntrySize) {
    masked = masked || tag_at(entry) == kMask;
  }
  for (std::size_t entry = kHeaderSize; entry + kEntrySize <= list.size(); entry += kEntrySize) {
    const unsigned tag = tag_at(entry);
    if (tag == kOwner || tag == kOthers || tag == (masked ? kMask : kGroup)) {
      list[entry + 2] = static_cast<char>(list[entry + 2] & 06);  // No execution.
    }
  }
  return list;
}

constexpr char kAccessList[] = "system.posix_acl_access";
constexpr char kDefaultAccessList[] = "system.posix_acl_default";

}  // namespace

std::string NativePath(std::string_view path) {
  std::string native(path);
  std::ranges::replace(native, '\\', '/');
  return native;
}

std::optional<std::string> FollowLinks(std::string_view path) {
  constexpr int kMaxLinks = 40;  // As many as Linux follows for one name.
  std::string name = NativePath(path);
  std::array<char, PATH_MAX> target;
  for (int followed = 0; followed <= kMaxLinks; ++followed) {
    const ssize_t size = ::readlink(name.c_str(), target.data(), target.size());
    // Not a link, or nothing at all: the name that the links lead to.
    if (size < 0) return name;
    if (static_cast<std::size_t>(size) == target.size()) {
      errno = ENAMETOOLONG;
      return std::nullopt;
    }
    const std::string_view text(target.data(), static_cast<std::size_t>(size));
    name = text.starts_with('/') ? std::string(text)
                                 : name.substr(0, name.rfind('/') + 1).append(text);
  }
  errno = ELOOP;
  return std::nullopt;
}

bool Exists(std::string_view path) { return ::access(NativePath(path).c_str(), F_OK) == 0; }

bool EnsureFolder(std::string_view path) {
  const std::string native = NativePath(path);
  Status status{};
  return ::mkdir(native.c_str(), 0777) == 0 ||
         (::stat(native.c_str(), &status) == 0 && S_ISDIR(status.st_mode));
}

bool MakeFolder(std::string_view path) { return ::mkdir(NativePath(path).c_str(), 0777) == 0; }

bool RemoveFolder(std::string_view path) { return ::rmdir(NativePath(path).c_str()) == 0; }

std::uint64_t RandomNumber() {
  std::uint64_t number = 0;
  auto* bytes = reinterpret_cast<char*>(&number);
  for (std::size_t done = 0; done < sizeof number;) {
    const ssize_t count = ::getrandom(bytes + done, sizeof number - done, 0);
    if (count > 0) done += static_cast<std::size_t>(count);
    if (count < 0 && errno != EINTR) {
      // A kernel without the call: the time and the process still make names that differ.
      timespec now{};
      ::clock_gettime(CLOCK_REALTIME, &now);
      return (std::uint64_t{static_cast<std::uint64_t>(now.tv_nsec)} << 32) ^
             static_cast<std::uint64_t>(now.tv_sec) ^ static_cast<std::uint64_t>(::getpid());
    }
  }
  return number;
}

std::vector<std::string> NamesInFolder(std::string_view folder, std::string_view prefix) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(folder.empty() ? "." : NativePath(folder).c_str());
  if (!listing) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(prefix)) names.emplace_back(name);
  }
  ::closedir(listing);
  return names;
}

bool RemoveIfAbandoned(std::string_view path, int seconds) {
  const std::string native = NativePath(path);
  Status named{};
  if (::lstat(native.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  // It may have been swapped meanwhile: not following a link, nor waiting for a pipe's writer.
  const int descriptor =
      ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return false;
  Status status{};
  timespec now{};
  // The lock is taken just after the file was made, so a new file may still be in use.
  const bool abandoned = ::fstat(descriptor, &status) == 0 && SameFile(status, named) &&
                         ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
                         ::clock_gettime(CLOCK_REALTIME, &now) == 0 &&
                         status.st_mtim.tv_sec <= now.tv_sec - seconds;
  const bool removed = abandoned && ::lstat(native.c_str(), &named) == 0 &&
                       SameFile(status, named) && ::unlink(native.c_str()) == 0;
  ::close(descriptor);
  return removed;
}

bool RenamesOverOpenFiles() { return true; }

bool Rename(std::string_view from, std::string_view to, Renaming how) {
  const std::string native_from = NativePath(from);
  const std::string native_to = NativePath(to);
  if (how == Renaming::kOverAny) return std::rename(native_from.c_str(), native_to.c_str()) == 0;
  // A second name is made only where none is, and then the first one goes.
  if (::link(native_from.c_str(), native_to.c_str()) == 0) {
    ::unlink(native_from.c_str());
    return true;
  }
  if (errno != EPERM && errno != EOPNOTSUPP) return false;
  // A file system without second names: free just now, which is as near as it allows.
  if (Exists(to)) {
    errno = EEXIST;
    return false;
  }
  return std::rename(native_from.c_str(), native_to.c_str()) == 0;
}

File File::Open(std::string_view path, Access access) {
  // O_NONBLOCK keeps a named pipe from stalling the call, and means nothing to a regular file.
  const int flags = (access == Access::kRead ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK;
  File file(::open(NativePath(path).c_str(), flags));
  Status status{};
  if (!file || ::fstat(file.descriptor_, &status) != 0) return {};
  if (S_ISREG(status.st_mode)) return file;
  errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
  return {};
}

File File::OpenInPlace(std::string_view path) {
  const std::string native = NativePath(path);
  Status named{};
  if (::stat(native.c_str(), &named) != 0) return {};
  // Only a regular file is read too: a pipe opened so would have a reader, this process.
  const int access = S_ISREG(named.st_mode) ? O_RDWR : O_WRONLY;
  File file(::open(native.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  Status status{};
  if (!file || ::fstat(file.descriptor_, &status) != 0) return {};
  if (S_ISREG(status.st_mode) != S_ISREG(named.st_mode)) {
    errno = EAGAIN;  // It was swapped for something else meanwhile.
    return {};
  }
  const int flags = ::fcntl(file.descriptor_, F_GETFL);
  if (flags < 0 || ::fcntl(file.descriptor_, F_SETFL, flags & ~O_NONBLOCK) != 0) return {};
  return file;
}

File File::CreateNew(std::string_view path, const Attributes* like) {
  const mode_t mode = 0600 & (like ? like->mode : 0600);
  return File(::open(NativePath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
}

File::~File() {
  if (*this) ::close(descriptor_);
}

bool File::IsRegular() const {
  Status status{};
  return ::fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode);
}

bool File::MayBeReplacedAs(std::string_view path) const {
  Status status{};
  Status named{};
  return ::fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 &&
         !OwnOutputOf(status) && MayGiveOwnerOf(status) &&
         ::stat(NativePath(path).c_str(), &named) == 0 && SameFile(named, status);
}

std::FILE* File::OwnOutput() const {
  Status status{};
  return ::fstat(descriptor_, &status) == 0 ? OwnOutputOf(status) : nullptr;
}

bool File::Lock() { return ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0; }

std::optional<Attributes> File::ReadAttributes() const {
  Status status{};
  if (::fstat(descriptor_, &status) != 0) return std::nullopt;
  Attributes attributes{.owner = status.st_uid,
                        .group = status.st_gid,
                        .mode = status.st_mode & 07777,
                        .extended = {}};
  const std::optional<std::vector<std::string>> names = ExtendedNames(descriptor_);
  if (!names) return std::nullopt;
  for (const std::string& name : *names) {
    std::optional<std::string> value = ExtendedValue(descriptor_, name);
    if (value) attributes.extended.emplace_back(name, std::move(*value));
    if (!value && errno != ENODATA) return std::nullopt;  // ENODATA: removed meanwhile.
  }
  return attributes;
}

bool File::TakeAttributes(const Attributes& attributes) {
  Status status{};
  // The owner first, since a new owner costs a file its set-user and set-group bits and
  // capabilities.
  if (::fstat(descriptor_, &status) != 0 ||
      ((status.st_uid != attributes.owner || status.st_gid != attributes.group) &&
       ::fchown(descriptor_, attributes.owner, attributes.group) != 0)) {
    return false;
  }
  const std::optional<std::vector<std::string>> names = ExtendedNames(descriptor_);
  if (!names) return false;
  for (const std::string& name : *names) {
    // Such as an access list from the folder's default one.
    const bool wanted =
        std::ranges::find(attributes.extended, name, &std::pair<std::string, std::string>::first) !=
        attributes.extended.end();
    if (!wanted && ::fremovexattr(descriptor_, name.c_str()) != 0 && errno != ENODATA) {
      return false;
    }
  }
  for (const auto& [name, value] : attributes.extended) {
    // One that it has already, such as a security label, need not be given again.
    if (ExtendedValue(descriptor_, name) != value &&
        ::fsetxattr(descriptor_, name.c_str(), value.data(), value.size(), 0) != 0) {
      return false;
    }
  }
  if (::fchmod(descriptor_, attributes.mode) != 0 || ::fstat(descriptor_, &status) != 0) {
    return false;
  }
  // Linux drops the set-group bit unasked where the group is not one of the process's.
  if ((status.st_mode & 07777) != attributes.mode || status.st_uid != attributes.owner ||
      status.st_gid != attributes.group) {
    errno = EPERM;
    return false;
  }
  return true;
}

bool File::TakeDefaultAttributes(std::string_view folder) {
  const std::string native = folder.empty() ? std::string(".") : NativePath(folder);
  // Where a folder has a default access list, it takes the place of the mask.
  const std::optional<std::string> list = Fetch([&](char* value, std::size_t size) {
    return ::getxattr(native.c_str(), kDefaultAccessList, value, size);
  });
  if (!list) return ::fchmod(descriptor_, 0666 & ~CreationMask()) == 0;
  const std::string access = AccessListFromDefault(*list);
  return ::fsetxattr(descriptor_, kAccessList, access.data(), access.size(), 0) == 0;
}

bool File::Rename(std::string_view from, std::string_view to, Renaming how) {
  return platform::Rename(from, to, how);
}

std::optional<std::uint64_t> File::Length() const {
  Status status{};
  if (::fstat(descriptor_, &status) != 0) return std::nullopt;
  return status.st_size;
}

std::int64_t File::WriteTime() const {
  Status status{};
  ::fstat(descriptor_, &status);
  return std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec;
}

std::optional<std::size_t> File::ReadSome(std::uint64_t offset, std::span<std::byte> buffer) const {
  return Transfer(::pread, descriptor_, offset, buffer);
}

bool File::Write(std::uint64_t offset, std::span<const std::byte> bytes) {
  return Transfer(::pwrite, descriptor_, offset, bytes) == bytes.size();
}

bool File::WriteNext(std::span<const std::byte> bytes) { return WriteAll(descriptor_, bytes); }

bool File::Truncate(std::uint64_t length) {
  return ::ftruncate(descriptor_, static_cast<off_t>(length)) == 0;
}

bool File::Commit() { return ::fsync(descriptor_) == 0; }

void File::CopyPermissions(const File& other) {
  const std::optional<Attributes> attributes = other.ReadAttributes();
  if (!attributes || TakeAttributes(*attributes)) return;
  // Those that may be given, at least.
  ::fchmod(descriptor_, attributes->mode & 0777);
}

bool WriteThrough(std::FILE* stream, std::span<const std::byte> bytes) {
  return std::fflush(stream) == 0 && WriteAll(::fileno(stream), bytes);
}

TextCapture::TextCapture() : stream_(::open_memstream(&buffer_, &size_)) {}

TextCapture::~TextCapture() {
  if (stream_) std::fclose(stream_);
  std::free(buffer_);
}

std::optional<std::string> TextCapture::Finish() {
  if (!stream_) return std::nullopt;
  const bool written = std::ferror(stream_) == 0;
  if (std::fclose(std::exchange(stream_, nullptr)) != 0 || !written) return std::nullopt;
  return std::string(buffer_, size_);
}

}  // namespace qlm::platform
