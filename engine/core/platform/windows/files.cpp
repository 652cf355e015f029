// For rand_s, which takes its numbers from the system's source of randomness.
#define _CRT_RAND_S

#include "core/platform/files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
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
      {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
  };
  const auto* found = std::ranges::find(kReasons, error, &Reason::first);
  errno = found != std::end(kReasons) ? found->second : EIO;
}

/// Unlike stat, this takes a folder's name with a separator after it.
bool IsFolder(const std::string& native) {
  const DWORD attributes = GetFileAttributesA(native.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

HANDLE HandleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

bool IsDisk(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK; }

/// The standard output or error, when it goes to the file of `file`; null otherwise.
std::FILE* OwnOutputOf(const BY_HANDLE_FILE_INFORMATION& file) {
  for (std::FILE* output : {stdout, stderr}) {
    // A program without a console may have no descriptor behind the stream.
    const int descriptor = _fileno(output);
    const HANDLE handle = descriptor >= 0 ? HandleOf(descriptor) : INVALID_HANDLE_VALUE;
    BY_HANDLE_FILE_INFORMATION other{};
    if (handle != INVALID_HANDLE_VALUE && IsDisk(handle) &&
        GetFileInformationByHandle(handle, &other) &&
        other.dwVolumeSerialNumber == file.dwVolumeSerialNumber &&
        other.nFileIndexHigh == file.nFileIndexHigh && other.nFileIndexLow == file.nFileIndexLow) {
      return output;
    }
  }
  return nullptr;
}

std::uint64_t FromFileTime(const FILETIME& time) {
  return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

}  // namespace

std::string NativePath(std::string_view path) {
  std::string native(path);
  std::ranges::replace(native, '/', '\\');
  return native;
}

// Links are rare on Windows and are not followed: a file saved over one replaces the link itself.
std::optional<std::string> FollowLinks(std::string_view path) { return NativePath(path); }

bool Exists(std::string_view path) { return _access(NativePath(path).c_str(), 0) == 0; }

bool EnsureFolder(std::string_view path) {
  const std::string native = NativePath(path);
  if (CreateDirectoryA(native.c_str(), nullptr)) return true;
  const DWORD error = GetLastError();
  if (IsFolder(native)) return true;
  SetErrnoFromSystem(error);
  return false;
}

std::uint64_t RandomNumber() {
  std::uint64_t number = 0;
  for (int half = 0; half < 2; ++half) {
    unsigned int bits = 0;
    if (rand_s(&bits) != 0) bits = GetTickCount() ^ GetCurrentProcessId();
    number = (number << 32) | bits;
  }
  return number;
}

std::vector<std::string> NamesInFolder(std::string_view folder, std::string_view prefix) {
  std::vector<std::string> names;
  const std::string pattern = NativePath(folder) + std::string(prefix) + "*";
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.emplace_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

// A draft that is open cannot be deleted, since the C runtime does not share the right to.
bool RemoveIfAbandoned(std::string_view path, int seconds) {
  constexpr std::uint64_t kTicksPerSecond = 10'000'000;
  const std::string native = NativePath(path);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(native.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return false;
  }
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return FromFileTime(data.ftLastWriteTime) +
                 static_cast<std::uint64_t>(seconds) * kTicksPerSecond <=
             FromFileTime(now) &&
         DeleteFileA(native.c_str());
}

bool MakeFolder(std::string_view path) {
  if (CreateDirectoryA(NativePath(path).c_str(), nullptr)) return true;
  SetErrnoFromSystem();
  return false;
}

bool RemoveFolder(std::string_view path) {
  if (RemoveDirectoryA(NativePath(path).c_str())) return true;
  SetErrnoFromSystem();
  return false;
}

bool RenamesOverOpenFiles() { return false; }

bool Rename(std::string_view from, std::string_view to, Renaming how) {
  const DWORD flags =
      (how == Renaming::kOverAny ? MOVEFILE_REPLACE_EXISTING : 0) | MOVEFILE_WRITE_THROUGH;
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

File File::OpenInPlace(std::string_view path) {
  const std::string native = NativePath(path);
  File file(_open(native.c_str(), _O_RDWR | kOpenFlags));
  if (!file && errno == EACCES && IsFolder(native)) errno = EISDIR;
  return file;
}

// A new file takes the permissions of its folder.
File File::CreateNew(std::string_view path, const Attributes*) {
  const int flags = _O_RDWR | _O_CREAT | _O_EXCL | kOpenFlags;
  return File(_open(NativePath(path).c_str(), flags, _S_IREAD | _S_IWRITE));
}

File::~File() {
  if (*this) _close(descriptor_);
}

bool File::IsRegular() const { return IsDisk(HandleOf(descriptor_)); }

// The name need not be compared, since no link leads elsewhere.
bool File::MayBeReplacedAs(std::string_view) const {
  const HANDLE handle = HandleOf(descriptor_);
  BY_HANDLE_FILE_INFORMATION file{};
  return IsDisk(handle) && GetFileInformationByHandle(handle, &file) && file.nNumberOfLinks == 1 &&
         !OwnOutputOf(file);
}

std::FILE* File::OwnOutput() const {
  const HANDLE handle = HandleOf(descriptor_);
  BY_HANDLE_FILE_INFORMATION file{};
  return IsDisk(handle) && GetFileInformationByHandle(handle, &file) ? OwnOutputOf(file) : nullptr;
}

// Nothing deletes a file that is open.
bool File::Lock() { return true; }

// What Windows keeps of a file it keeps when another is renamed over it, or gives a new file from
// its folder.
std::optional<Attributes> File::ReadAttributes() const { return Attributes{}; }

bool File::TakeAttributes(const Attributes&) { return true; }

bool File::TakeDefaultAttributes(std::string_view) { return true; }

bool File::Rename(std::string_view from, std::string_view to, Renaming how) {
  *this = {};
  return platform::Rename(from, to, how);
}

std::optional<std::uint64_t> File::Length() const {
  const __int64 length = _filelengthi64(descriptor_);
  if (length < 0) return std::nullopt;
  return static_cast<std::uint64_t>(length);
}

std::int64_t File::WriteTime() const {
  FILETIME written{};
  if (!GetFileTime(HandleOf(descriptor_), nullptr, nullptr, &written)) return 0;
  return static_cast<std::int64_t>((std::uint64_t{written.dwHighDateTime} << 32) |
                                   written.dwLowDateTime);
}

std::optional<std::size_t> File::ReadSome(std::uint64_t offset, std::span<std::byte> buffer) const {
  return Transfer(_read, descriptor_, offset, buffer);
}

bool File::Write(std::uint64_t offset, std::span<const std::byte> bytes) {
  return Transfer(_write, descriptor_, offset, bytes) == bytes.size();
}

bool File::WriteNext(std::span<const std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size() - done, INT_MAX));
    const int count = _write(descriptor_, bytes.data() + done, chunk);
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

bool File::Truncate(std::uint64_t length) {
  return _chsize_s(descriptor_, static_cast<__int64>(length)) == 0;
}

bool File::Commit() { return _commit(descriptor_) == 0; }

// A new file takes the permissions of its folder, and a file that may be replaced is not
// read-only, so nothing is left to copy.
void File::CopyPermissions(const File&) {}

// Through the handle, since the descriptor of a stream in text mode would change the line ends.
bool WriteThrough(std::FILE* stream, std::span<const std::byte> bytes) {
  if (std::fflush(stream) != 0) return false;
  const HANDLE handle = HandleOf(_fileno(stream));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, INT_MAX));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      SetErrnoFromSystem();
      return false;
    }
    done += written;
  }
  return true;
}

// The C runtime has no stream in memory, so the bytes go to a temporary file that Windows deletes
// when it is closed. It is written in text mode and read back as it is.
TextCapture::TextCapture() {
  std::array<char, MAX_PATH + 1> folder{};
  std::array<char, MAX_PATH + 1> name{};
  const DWORD length = GetTempPathA(static_cast<DWORD>(folder.size()), folder.data());
  if (length == 0 || length >= folder.size() ||
      GetTempFileNameA(folder.data(), "qlm", 0, name.data()) == 0) {
    SetErrnoFromSystem();
    return;
  }
  const HANDLE handle =
      CreateFileA(name.data(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromSystem();
    DeleteFileA(name.data());
    return;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_TEXT);
  if (descriptor < 0) {
    CloseHandle(handle);
    return;
  }
  stream_ = _fdopen(descriptor, "w+t");
  if (!stream_) _close(descriptor);
}

TextCapture::~TextCapture() {
  if (stream_) std::fclose(stream_);
}

std::optional<std::string> TextCapture::Finish() {
  if (!stream_) return std::nullopt;
  std::optional<std::string> bytes;
  const int descriptor = _fileno(stream_);
  const __int64 length =
      std::fflush(stream_) == 0 && std::ferror(stream_) == 0 ? _filelengthi64(descriptor) : -1;
  if (length >= 0 && _setmode(descriptor, _O_BINARY) >= 0) {
    bytes.emplace(static_cast<std::size_t>(length), '\0');
    if (Transfer(_read, descriptor, 0, std::as_writable_bytes(std::span(*bytes))) !=
        bytes->size()) {
      bytes.reset();
    }
  }
  std::fclose(std::exchange(stream_, nullptr));
  return bytes;
}

}  // namespace qlm::platform
