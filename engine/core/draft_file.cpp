#include "core/draft_file.h"

#include <cerrno>
#include <cstdio>

namespace qlm {

using platform::File;

DraftFile::DraftFile(std::string_view stem, std::string_view extension) { Create(stem, extension); }

DraftFile DraftFile::ToReplace(std::string_view path) {
  return {Replacing{}, platform::FollowLink(path)};
}

DraftFile::DraftFile(Replacing, std::string target) : target_(std::move(target)) {
  const File present = File::Open(target_, File::Access::kReadWrite);
  if (!present && errno != ENOENT) return;

  // In the target's folder, because a file cannot be renamed into another file system.
  Create(target_.substr(0, target_.find_last_of(platform::kSeparators) + 1) + "_qlmdraft", "");
  if (file_ && present) file_.CopyPermissions(present);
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

}  // namespace qlm
