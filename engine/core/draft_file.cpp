#include "core/draft_file.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>

namespace qlm {
namespace {

using platform::File;

/// Whether a folder refused a new file for want of permission.
bool IsDenied(int error) { return error == EACCES || error == EPERM; }

/// Writes `bytes` over all of `file`. A regular file gets its old bytes back when that fails.
bool Overwrite(File& file, Bytes bytes) {
  if (!file.IsRegular()) return file.WriteNext(bytes);
  const std::optional<std::string> old = file.ReadAll();
  if (!old) return false;
  if (file.Write(0, bytes) && file.Truncate(bytes.size()) && file.Commit()) return true;
  const int reason = errno;
  if (file.Write(0, AsBytes(*old))) file.Truncate(old->size());
  file.Commit();
  errno = reason;
  return false;
}

}  // namespace

DraftFile::DraftFile(std::string_view stem, std::string_view extension) { Create(stem, extension); }

DraftFile DraftFile::ToReplace(std::string_view path) {
  std::optional<std::string> target = platform::FollowLinks(path);
  const File present = target ? File::Open(*target, File::Access::kReadWrite) : File();
  const bool usable = target && (present || errno == ENOENT);
  return {Replacing{}, usable ? std::move(*target) : std::string(), present ? &present : nullptr};
}

DraftFile DraftFile::Beside(std::string target, const File* present) {
  return {Replacing{}, std::move(target), present};
}

DraftFile::DraftFile(Replacing, std::string target, const File* present)
    : target_(std::move(target)) {
  if (target_.empty()) return;
  // In the target's folder, because a file cannot be renamed into another file system.
  Create(target_.substr(0, target_.find_last_of(platform::kSeparators) + 1) + "_qlmdraft", "");
  if (file_ && present) file_.CopyPermissions(*present);
}

DraftFile::~DraftFile() {
  file_ = {};
  if (*this) std::remove(path_.c_str());
}

bool DraftFile::Replace() {
  if (!file_.Commit()) return false;
  file_ = {};
  if (!platform::Rename(path_, target_)) return false;
  Keep();
  return true;
}

void DraftFile::Create(std::string_view stem, std::string_view extension) {
  constexpr int kMaxNames = 1000;
  for (int number = 1; number <= kMaxNames; ++number) {
    std::string path = platform::NativePath(stem);
    if (number > 1) path.append("_").append(std::to_string(number));
    path.append(extension);

    file_ = File::CreateNew(path);
    if (file_) path_ = std::move(path);
    if (file_ || errno != EEXIST) return;
  }
}

NewFolders::NewFolders(std::string_view path) {
  // A name that cannot be made leaves those after it to fail as well, and the save to report why.
  for (std::size_t end = path.find_first_of(platform::kSeparators); end != std::string_view::npos;
       end = path.find_first_of(platform::kSeparators, end + 1)) {
    std::string folder(path.substr(0, end + 1));
    if (platform::MakeFolder(folder)) made_.push_back(std::move(folder));
  }
}

NewFolders::~NewFolders() {
  const int reason = errno;  // The failed save's, which its caller has yet to report.
  try {
    while (!made_.empty() && platform::RemoveFolder(made_.back())) made_.pop_back();
  } catch (const std::bad_alloc&) {
    // The folders stay, as after Keep().
  }
  errno = reason;
}

void NewFolders::Keep() { made_.clear(); }

bool SaveFile(std::string_view path, Bytes bytes) {
  const std::optional<std::string> target = platform::FollowLinks(path);
  if (!target) return false;
  // By the name as given, through links of the system's own too, such as /dev/stdout.
  File present = File::OpenInPlace(path);
  if (!present && errno != ENOENT) return false;
  if (!present || present.MayBeReplacedAs(*target)) {
    DraftFile draft = DraftFile::Beside(*target, present ? &present : nullptr);
    if (draft) {
      present = {};  // Windows renames nothing over a file that is open.
      return draft.file().Write(0, bytes) && draft.Replace();
    }
    if (!present || !IsDenied(errno)) return false;
  }
  return Overwrite(present, bytes);
}

}  // namespace qlm
