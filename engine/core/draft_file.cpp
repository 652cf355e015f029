#include "core/draft_file.h"

#include <cerrno>
#include <cstdint>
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

constexpr int kMaxTries = 100;

/// A draft of a save that stopped half-way is older than this, in seconds. Younger ones may not
/// have been locked yet.
constexpr int kAbandonedAfter = 10;

/// Before the part of a draft's name that nobody can foresee: the target's name, as much of it as
/// leaves room for the rest within the 255 bytes that a name may have.
std::string DraftPrefix(std::string_view target_name) {
  constexpr std::size_t kMaxTargetName = 200;
  return std::string(".").append(target_name.substr(0, kMaxTargetName)).append(".qlm-");
}

constexpr std::string_view kDigits = "0123456789abcdef";
constexpr std::size_t kRandomDigits = 16;

std::string RandomDigits() {
  std::uint64_t number = platform::RandomNumber();
  std::string digits(kRandomDigits, '0');
  for (char& digit : digits) {
    digit = kDigits[number % kDigits.size()];
    number /= kDigits.size();
  }
  return digits;
}

/// Removes the drafts in `folder` under names that start with `prefix` whose saves have ended.
void RemoveAbandonedDrafts(const std::string& folder, const std::string& prefix) {
  for (const std::string& name : platform::NamesInFolder(folder, prefix)) {
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    if (rest.size() == kRandomDigits && rest.find_first_not_of(kDigits) == std::string_view::npos) {
      platform::RemoveIfAbandoned(folder + name, kAbandonedAfter);
    }
  }
}

enum class Saved { kYes, kNo, kInPlace };

/// Saves `bytes` to `target`, which is `present` when it exists, by a draft renamed over it.
/// `present` is closed on the way. Not saved when that failed for a reason that a write in place
/// would meet as well.
Saved SaveBeside(const std::string& target, File& present, Bytes bytes) {
  DraftFile draft = DraftFile::Beside(target, present ? &present : nullptr);
  const bool existed = static_cast<bool>(present);
  if (!draft) return existed && IsDenied(errno) ? Saved::kInPlace : Saved::kNo;
  // Kept open where the host allows, so that a write in place meets the file that was looked at.
  if (!platform::RenamesOverOpenFiles()) present = {};
  if (draft.file().Write(0, bytes) && draft.Replace()) return Saved::kYes;
  return existed && draft.refused() ? Saved::kInPlace : Saved::kNo;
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
  if (present) {
    replaced_ = present->ReadAttributes();
    if (!replaced_) return;
  }
  // In the target's folder, because a file cannot be renamed into another file system.
  const std::size_t name = target_.find_last_of(platform::kSeparators) + 1;
  const std::string folder = target_.substr(0, name);
  const std::string prefix = DraftPrefix(std::string_view(target_).substr(name));
  RemoveAbandonedDrafts(folder, prefix);
  for (int tries = 0; tries < kMaxTries; ++tries) {
    std::string path = platform::NativePath(folder + prefix + RandomDigits());
    file_ = File::CreateNew(path, replaced_ ? &*replaced_ : nullptr);
    if (file_) {
      // Where the file system has no locks, a draft is taken for abandoned after a while.
      file_.Lock();
      path_ = std::move(path);
      return;
    }
    if (errno != EEXIST) return;
  }
}

DraftFile::~DraftFile() {
  file_ = {};
  if (*this) std::remove(path_.c_str());
}

bool DraftFile::Replace(platform::Renaming how) {
  refused_ = false;
  if (!file_.Commit()) return false;
  // Only now that the bytes are all there may others have the permissions to read them.
  const std::string folder = target_.substr(0, target_.find_last_of(platform::kSeparators) + 1);
  if (replaced_ ? !file_.TakeAttributes(*replaced_) : !file_.TakeDefaultAttributes(folder)) {
    refused_ = true;
    return false;
  }
  // Still open, so that it keeps its lock until it has its new name.
  if (!file_.Rename(path_, target_, how)) {
    refused_ = IsDenied(errno);
    return false;
  }
  file_ = {};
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

bool DraftFile::ReplaceInPlace() {
  // Where the rename closed the draft, it is read again by its name.
  if (!file_) file_ = File::Open(path_, File::Access::kRead);
  const std::optional<std::string> bytes = file_ ? file_.ReadAll() : std::nullopt;
  File target = File::Open(target_, File::Access::kReadWrite);
  return bytes && target && Overwrite(target, AsBytes(*bytes));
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
  // Where the program's next output would have gone, so that neither overwrites the other.
  if (std::FILE* output = present ? present.OwnOutput() : nullptr) {
    return platform::WriteThrough(output, bytes);
  }
  if (!present || present.MayBeReplacedAs(*target)) {
    switch (SaveBeside(*target, present, bytes)) {
      case Saved::kYes:
        return true;
      case Saved::kNo:
        return false;
      case Saved::kInPlace:
        break;
    }
    if (!present) present = File::OpenInPlace(path);
    if (!present) return false;
  }
  return Overwrite(present, bytes);
}

}  // namespace qlm
