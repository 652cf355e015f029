#pragma once

#include <string>
#include <string_view>

#include "core/platform/files.h"

namespace qlm {

/// A new file under a name that was free. It is removed again unless it is kept, so a write that
/// fails half-way costs nothing and leaves nothing. False when it could not be made; see errno.
class DraftFile {
 public:
  /// Takes the first free one of the names STEM.EXT, STEM_2.EXT, STEM_3.EXT and so on.
  explicit DraftFile(std::string_view stem, std::string_view extension = "");

  /// The next content of the file `path`, which need not exist but must not be read-only.
  static DraftFile ToReplace(std::string_view path);

  DraftFile(const DraftFile&) = delete;
  DraftFile& operator=(const DraftFile&) = delete;
  ~DraftFile();

  explicit operator bool() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  platform::File& file() { return file_; }

  /// Leaves the file where it is.
  void Keep() { path_.clear(); }

  /// Commits a draft from ToReplace and, in one step, puts it in its place.
  bool Replace();

 private:
  struct Replacing {};
  DraftFile(Replacing, std::string target);

  void Create(std::string_view stem, std::string_view extension);

  platform::File file_;
  std::string path_;
  std::string target_;
};

}  // namespace qlm
