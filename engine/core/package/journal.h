#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/bytes.h"
#include "core/platform/files.h"

namespace qlm {

/// Changes a file and remembers how to undo each change, including one that failed half-way.
class Journal {
 public:
  bool Append(platform::File& file, std::initializer_list<Bytes> pieces);
  bool Overwrite(platform::File& file, std::uint64_t offset, Bytes bytes);

  /// The number of changes.
  std::size_t size() const { return undo_.size(); }

  /// Undoes all but the first `kept` changes, the last one first. It stops at one that cannot be
  /// undone, since going on could remove the only copy of what that one replaced.
  bool RollBack(platform::File& file, std::size_t kept);

 private:
  struct Undo {
    std::uint64_t offset;
    std::vector<std::byte> original;  ///< Empty: the file ended at `offset`.
  };

  bool Remember(const platform::File& file, std::uint64_t offset, std::size_t size);

  std::vector<Undo> undo_;
};

}  // namespace qlm
