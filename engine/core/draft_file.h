#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/platform/files.h"

namespace qlm {

/// A new file under a name that was free, which only its owner may open. It is removed again unless
/// it is kept, so a write that fails half-way costs nothing and leaves nothing. False when it could
/// not be made; see errno.
class DraftFile {
 public:
  /// Takes the first free one of the names STEM.EXT, STEM_2.EXT, STEM_3.EXT and so on.
  explicit DraftFile(std::string_view stem, std::string_view extension = "");

  /// The next content of the regular file that `path` leads to through symbolic links, which need
  /// not exist but must not be read-only. Another name of that file goes on naming the old one.
  static DraftFile ToReplace(std::string_view path);

  /// The next content of the file `target`, which is `present` when it exists: beside it, under a
  /// name that nobody can foresee. Drafts for the same target that were left behind by saves that
  /// ended half-way go.
  static DraftFile Beside(std::string target, const platform::File* present);

  DraftFile(const DraftFile&) = delete;
  DraftFile& operator=(const DraftFile&) = delete;
  ~DraftFile();

  explicit operator bool() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  platform::File& file() { return file_; }

  /// Leaves the file where it is.
  void Keep() { path_.clear(); }

  /// Commits a draft from ToReplace or Beside, gives it the owner, permissions and extended
  /// attributes of the file that it replaces (or those of a new file) and, in one step, puts it in
  /// its place.
  /// With kOnlyIfFree it fails with EEXIST where another file has taken the name meanwhile.
  bool Replace(platform::Renaming how = platform::Renaming::kOverAny);

  /// Whether the last Replace() failed because a new file cannot be what the old one was: it could
  /// not take on all that the old one had, or the folder refused the rename, as a sticky folder
  /// refuses it over another user's file.
  bool refused() const { return refused_; }

  /// Writes what the draft holds over the file that Replace() was refused for, which so keeps all
  /// that it had. A failure leaves that file as it was.
  bool ReplaceInPlace();

 private:
  struct Replacing {};
  DraftFile(Replacing, std::string target, const platform::File* present);

  void Create(std::string_view stem, std::string_view extension);

  platform::File file_;
  std::string path_;
  std::string target_;
  std::optional<platform::Attributes> replaced_;  ///< Those of the file that it replaces.
  bool refused_ = false;
};

/// Makes the missing folders on the way to `path` (every name before its last separator) and
/// removes those it made again, deepest first and only while empty, unless Keep() is called.
class NewFolders {
 public:
  explicit NewFolders(std::string_view path);
  NewFolders(const NewFolders&) = delete;
  NewFolders& operator=(const NewFolders&) = delete;
  ~NewFolders();
  void Keep();

 private:
  std::vector<std::string> made_;  ///< In the order they were made.
};

/// Makes `bytes` all of the file that `path` leads to through symbolic links, and creates it when
/// it is missing. A regular file is replaced by a draft, so that the name leads to a whole file at
/// every moment. What a new file cannot stand in for is written in place: a device, a pipe, a file
/// with more than one name, and a file that a new one could not stand in for: whose owner, group,
/// permissions or attributes it could not be given, or in a folder that may not be written or
/// refuses the rename. The process's own output goes on after what the process has written to it.
/// A failure leaves a regular file as it was, and its reason in errno.
bool SaveFile(std::string_view path, Bytes bytes);

}  // namespace qlm
