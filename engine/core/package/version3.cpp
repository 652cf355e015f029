#include "core/package/version3.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/draft_file.h"
#include "core/log.h"
#include "core/package/format.h"
#include "core/package/preamble.h"

namespace qlm {
namespace {

using platform::File;

constexpr std::size_t kMaxPathLength = 250;

constexpr std::size_t kOldHeaderSize = 256;
constexpr std::size_t kOldMakerSize = 29;
constexpr std::size_t kOldMarkerSize = 11;
constexpr std::size_t kOldTypeSize = 5;
constexpr std::size_t kOldBlockPrefixSize = 57;

bool IsOldMarker(std::string_view text) {
  return text == ".BlockData." || text ==
                                      "\xB7"
                                      "BlockData"
                                      "\xB7";
}

/// What follows a marker. Unlike the name, the type may fill its field.
std::optional<BlockHeader> ParseOldBlockHeader(ByteReader& in) {
  BlockHeader header;
  header.id.name = in.Text(kNameSize);
  header.id.type = in.Text(kOldTypeSize);
  header.mode = in.Uint8();
  header.size = in.Uint32();
  header.stored_size = in.Uint32();
  if (in.Overran()) return std::nullopt;
  return header;
}

/// The path up to its last full stop, unless that is its first character; otherwise nothing.
std::string_view Stem(std::string_view path) {
  const std::size_t stop = path.rfind('.');
  return stop == std::string_view::npos ? "" : path.substr(0, stop);
}

bool CopyRange(const File& source, std::uint64_t from, std::uint64_t size, File& target,
               std::uint64_t to) {
  std::array<std::byte, kChunkSize> buffer;
  for (std::uint64_t done = 0; done < size; done += buffer.size()) {
    const auto chunk = std::span(buffer).first(std::min<std::uint64_t>(buffer.size(), size - done));
    if (!source.Read(from + done, chunk) || !target.Write(to + done, chunk)) return false;
  }
  return true;
}

class Conversion {
 public:
  Conversion(const char* path, File original)
      : path_(path),
        original_(std::move(original)),
        length_(original_.Length().value_or(0)),
        draft_(DraftFile::ToReplace(path)) {}

  bool Run() {
    if (!draft_) return Fail(std::strerror(errno));
    std::array<std::byte, kOldHeaderSize> header;
    if (!original_.Read(0, header)) return Fail("header block does not match.");

    ILogSystem.Msg(kLogWarning,
                   "\n . [IStuffDPF->Update3to4('%s')] Info: creating new DPF v4.0...\n", path_);
    while (read_position_ < length_) {
      if (!ConvertBlock()) return false;
    }

    ByteReader in(Bytes(header).subspan(kHeaderOffset));
    const std::string_view maker = in.Text(kOldMakerSize);
    const std::string_view date = in.Text(kOldHeaderSize - kHeaderOffset - kOldMakerSize);
    const std::optional<std::uint32_t> crc = CalculateCRC(draft_.file());
    if (!crc || !draft_.file().Write(0, MakePreamble(*crc, maker, date))) {
      return Fail(std::strerror(errno));
    }
    return ReplaceOriginal();
  }

 private:
  bool Fail(const char* reason) const {
    ILogSystem.Msg(kLogError, " . [IStuffDPF->Update3to4('%s')] Error: %s\n", path_, reason);
    return false;
  }

  bool ConvertBlock() {
    std::array<std::byte, kOldBlockPrefixSize> prefix;
    ByteReader in(Bytes(prefix).first(original_.ReadSome(read_position_, prefix).value_or(0)));
    const std::string_view marker = AsText(in.Take(kOldMarkerSize));
    if (in.Overran()) return false;
    if (!IsOldMarker(marker)) return Fail("header block does not match.");

    const std::optional<BlockHeader> header = ParseOldBlockHeader(in);
    const std::uint64_t data = read_position_ + kOldBlockPrefixSize;
    if (!header || data + header->stored_size > length_) return Fail("data block is corrupted.");
    read_position_ = data + header->stored_size;

    if (header->id.type == "DELE") return true;
    if (!header->id.FitsInHeader()) return Fail("header block does not match.");
    return Import(*header, data);
  }

  bool Import(const BlockHeader& header, std::uint64_t data) {
    File& file = draft_.file();
    const Block block{write_position_, header};
    if (!file.Write(block.offset, AsBytes(kBlockMarker))) return Fail("new ID block is corrupted.");
    if (!file.Write(block.HeaderOffset(), EncodeBlockHeader(header))) {
      return Fail("new header block is corrupted.");
    }
    if (!CopyRange(original_, data, header.stored_size, file, block.DataOffset()) ||
        !file.Write(block.DataEnd(), PaddingAfter(header.stored_size))) {
      return Fail("new data block is corrupted.");
    }
    write_position_ = block.End();

    ILogSystem.Msg(kLogWarning,
                   " . [IStuffDPF->Update3to4('%s')] Info: imported block %d - Name '%s' - "
                   "Type '%s' - Size %u Kb\n",
                   path_, ++imported_, header.id.name.c_str(), header.id.type.c_str(),
                   header.stored_size / 1024);
    return true;
  }

  /// The backup is a copy, so that at every moment the path leads to a whole package.
  bool ReplaceOriginal() {
    const std::string stem = std::string(Stem(path_)) + "_v3";
    DraftFile backup(stem, ".dpf");
    if (!backup) return Fail(std::strerror(errno));
    // Its permissions only once it holds all, as a draft's.
    const bool copied = CopyRange(original_, 0, length_, backup.file(), 0);
    backup.file().CopyPermissions(original_);
    // It holds the lock that keeps other programs from converting too, as long as the host lets
    // the new file be renamed over it.
    if (!platform::RenamesOverOpenFiles()) original_ = {};
    // A file that a new one cannot stand in for is converted in place; the backup holds its bytes.
    if (!copied || !backup.file().Commit() ||
        !(draft_.Replace() || (draft_.refused() && draft_.ReplaceInPlace()))) {
      return Fail(std::strerror(errno));
    }

    ILogSystem.Msg(kLogWarning,
                   " . [IStuffDPF->Update3to4('%s')] Info: total blocks imported: %d\n", path_,
                   imported_);
    // Named as the caller named the package, with the number that the draft may have taken.
    const std::string named = stem + backup.path().substr(platform::NativePath(stem).size());
    ILogSystem.Msg(kLogWarning, "   - Original DPF v3.0 was renamed to %s\n\n", named.c_str());
    backup.Keep();
    return true;
  }

  const char* path_;
  File original_;
  std::uint64_t length_;
  DraftFile draft_;
  std::uint64_t read_position_ = kOldHeaderSize;
  std::uint64_t write_position_ = kFirstBlockOffset;
  int imported_ = 0;
};

}  // namespace

bool Update3to4(const char* path, File original) {
  return std::strlen(path) <= kMaxPathLength && Conversion(path, std::move(original)).Run();
}

}  // namespace qlm
