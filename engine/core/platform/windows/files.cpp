#include "core/platform/files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <iterator>
#include <utility>

namespace qlm::platform {
namespace {

using Status = struct _stat64;

// Binary, and kept from started programs.
constexpr int kOpenFlags = _O_BINARY | _O_NOINHERIT;

/// Seeks, then repeats _read or _write until all of `bytes` are done or it makes no progress. The
/// C runtime has no positioned transfer, and a File is used by one thread at a time.
template <class Byte, class Call>
std::optional<std::size_t> Transfer(Call call, int descriptor, std::uint64_t offset,
                                    std::span<Byte> bytes) {
  if (_lseeki64(descriptor, static_cast<__int64>(offset), SEEK_SET) < 0) return std::nullopt;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size() - done, INT_MAX));
    const int count = call(descriptor, bytes.data() + done, chunk);
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    done += static_cast<std::size_t>(count);
  }
  return done;
}

/// errno for the reason of a failed Windows call.
void SetErrnoFromSystem(DWORD error = GetLastError()) {
  using Reason = std::pair<DWORD, int>;
  constexpr Reason kReasons[] = {
      {ERROR_FILE_NOT_FOUND, ENOENT},    {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_INVALID_NAME, ENOENT},      {ERROR_ACCESS_DENIED, EACCES},
      {ERROR_SHARING_VIOLATION, EACCES}, {ERROR_ALREADY_EXISTS, EEXIST},
      {ERROR_FILE_EXISTS, EEXIST},       {ERROR_NOT_SAME_DEVICE, EXDEV},
      {ERROR_DISK_FULL, ENOSPC},         {ERROR_HANDLE_DISK_FULL, ENOSPC},
  };
  const auto* found = std::ranges::find(kReasons, error, &Reason::first);
  errno = found != std::end(kReasons) ? found->second : EIO;
}

/// Unlike stat, this takes a folder's name with a separator after it.
bool IsFolder(const std::string& native) {
  const DWORD attributes = GetFileAttributesA(native.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::string NativePath(std::string_view path) {
  std::string native(path);
  std::ranges::replace(native, '/', '\\');
  return native;
}

// Links are rare on Windows and are not followed: a file saved over one replaces the link itself.
std::string FollowLink(std::string_view path) { return NativePath(path); }

bool Exists(std::string_view path) { return _access(NativePath(path).c_str(), 0) == 0; }

bool EnsureFolder(std::string_view path) {
  const std::string native = NativePath(path);
  if (CreateDirectoryA(native.c_str(), nullptr)) return true;
  const DWORD error = GetLastError();
  if (IsFolder(native)) return true;
  SetErrnoFromSystem(error);
  return false;
}

bool Rename(std::string_view from, std::string_view to) {
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (MoveFileExA(NativePath(from).c_str(), NativePath(to).c_str(), flags)) return true;
  SetErrnoFromSystem();
  return false;
}

File File::Open(std::string_view path, Access access) {
  const int flags = (access == Access::kRead ? _O_RDONLY : _O_RDWR) | kOpenFlags;
  const std::string native = NativePath(path);
  File file(_open(native.c_str(), flags));
  if (!file) {
    // Windows refuses a folder as it refuses a file that it may not open.
    if (errno == EACCES && IsFolder(native)) errno = EISDIR;
    return {};
  }
  Status status{};
  if (_fstat64(file.descriptor_, &status) != 0) return {};
  if ((status.st_mode & _S_IFMT) == _S_IFREG) return file;
  errno = EINVAL;
  return {};
}

File File::CreateNew(std::string_view path) {
  const int flags = _O_RDWR | _O_CREAT | _O_EXCL | kOpenFlags;
  return File(_open(NativePath(path).c_str(), flags, _S_IREAD | _S_IWRITE));
}

File::~File() {
  if (*this) _close(descriptor_);
}

std::optional<std::uint64_t> File::Length() const {
  const __int64 length = _filelengthi64(descriptor_);
  if (length < 0) return std::nullopt;
  return static_cast<std::uint64_t>(length);
}

std::int64_t File::WriteTime() const {
  FILETIME written{};
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor_));
  if (!GetFileTime(handle, nullptr, nullptr, &written)) return 0;
  return static_cast<std::int64_t>((std::uint64_t{written.dwHighDateTime} << 32) |
                                   written.dwLowDateTime);
}

std::optional<std::size_t> File::ReadSome(std::uint64_t offset, std::span<std::byte> buffer) const {
  return Transfer(_read, descriptor_, offset, buffer);
}

bool File::Write(std::uint64_t offset, std::span<const std::byte> bytes) {
  return Transfer(_write, descriptor_, offset, bytes) == bytes.size();
}

bool File::Truncate(std::uint64_t length) {
  return _chsize_s(descriptor_, static_cast<__int64>(length)) == 0;
}

bool File::Commit() { return _commit(descriptor_) == 0; }

// A new file takes the permissions of its folder, and a file that may be replaced is not
// read-only, so nothing is left to copy.
void File::CopyPermissions(const File&) {}

}  // namespace qlm::platform
