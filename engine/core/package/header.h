#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/bytes.h"
#include "core/package/format.h"

namespace qlm {

/// The 512 bytes after a package's magic, held as they are stored: enciphered.
class PackageHeader {
 public:
  using Stored = std::array<std::byte, 512>;

  explicit PackageHeader(const Stored& stored) : stored_(stored) {}

  /// A header with fresh filler from rand(), yet to be sealed.
  PackageHeader(std::string_view maker, std::string_view creation_date);

  const Stored& stored() const { return stored_; }

  bool IsProtected() const;
  std::uint32_t Crc() const;  ///< Of all that follows the header.

  /// The part of the stored bytes that Seal changes.
  static constexpr std::size_t kSealOffset = 56;
  static constexpr std::size_t kSealSize = 48;

  /// Records a change of the package.
  void Seal(std::string_view date, std::uint32_t crc);

  /// What a save notes in the filler, which no reader looks at, while it marks a block deleted:
  /// should it be killed before the next seal, the package can still be mended.
  struct DeletionNote {
    std::uint64_t header_offset = 0;  ///< Of the block header that is being marked.
    MarkedBytes original{};           ///< What stood in that header where the mark goes.

    bool operator==(const DeletionNote&) const = default;
  };

  /// The note, when the filler holds one.
  std::optional<DeletionNote> Note() const;
  void SetNote(const DeletionNote& note);

  /// Draws new filler where a note stood.
  void ClearNote();

 private:
  /// Reads one field, deciphering no more than that takes: it is done for every resource loaded.
  std::uint32_t Field(std::size_t offset, std::size_t size) const;

  Stored stored_{};
};

}  // namespace qlm
