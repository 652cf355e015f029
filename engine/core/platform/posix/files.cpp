#include "core/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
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

/// Whether `file` is what the process's standard output or error goes to.
bool IsOwnOutput(const Status& file) {
  for (const int output : {STDOUT_FILENO, STDERR_FILENO}) {
    Status status{};
    if (::fstat(output, &status) == 0 && status.st_dev == file.st_dev &&
        status.st_ino == file.st_ino) {
      return true;
    }
  }
  return false;
}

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

File File::CreateNew(std::string_view path) {
  return File(::open(NativePath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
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
         !IsOwnOutput(status) && ::stat(NativePath(path).c_str(), &named) == 0 &&
         named.st_dev == status.st_dev && named.st_ino == status.st_ino;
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

bool File::WriteNext(std::span<const std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(descriptor_, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno != EINTR) return false;
    if (count > 0) done += static_cast<std::size_t>(count);
  }
  return true;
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
