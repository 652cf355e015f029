#include "core/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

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

}  // namespace

std::string NativePath(std::string_view path) {
  std::string native(path);
  std::ranges::replace(native, '\\', '/');
  return native;
}

std::string FollowLink(std::string_view path) {
  const std::string native = NativePath(path);
  Status status{};
  char target[PATH_MAX];
  const bool is_link = ::lstat(native.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
  return is_link && ::realpath(native.c_str(), target) ? target : native;
}

bool Exists(std::string_view path) { return ::access(NativePath(path).c_str(), F_OK) == 0; }

bool EnsureFolder(std::string_view path) {
  const std::string native = NativePath(path);
  Status status{};
  return ::mkdir(native.c_str(), 0777) == 0 ||
         (::stat(native.c_str(), &status) == 0 && S_ISDIR(status.st_mode));
}

bool Rename(std::string_view from, std::string_view to) {
  return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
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

File File::CreateNew(std::string_view path) {
  return File(::open(NativePath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

File::~File() {
  if (*this) ::close(descriptor_);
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

bool File::Truncate(std::uint64_t length) {
  return ::ftruncate(descriptor_, static_cast<off_t>(length)) == 0;
}

bool File::Commit() { return ::fsync(descriptor_) == 0; }

void File::CopyPermissions(const File& other) {
  Status status{};
  if (::fstat(other.descriptor_, &status) != 0) return;
  ::fchmod(descriptor_, status.st_mode & 0777);
  [[maybe_unused]] const int only_root_may = ::fchown(descriptor_, status.st_uid, status.st_gid);
}

}  // namespace qlm::platform
