#include "core/package/format.h"

namespace qlm {
namespace {

constexpr std::size_t kGapAfterMode = 3;
constexpr std::size_t kAlignment = 8;

}  // namespace

std::optional<BlockHeader> ParseBlockHeader(Bytes bytes) {
  ByteReader in(bytes);
  BlockHeader header;
  header.id.name = in.Text(kNameSize);
  header.id.type = in.Text(kTypeSize);
  header.mode = in.Uint8();
  in.Take(kGapAfterMode);
  header.size = in.Uint32();
  header.stored_size = in.Uint32();
  if (bytes.size() < sizeof(BlockHeaderBytes) || !header.id.FitsInHeader()) return std::nullopt;
  return header;
}

BlockHeaderBytes EncodeBlockHeader(const BlockHeader& header) {
  BlockHeaderBytes bytes{};
  ByteWriter out(bytes);
  out.Text(header.id.name, kNameSize);
  out.Text(header.id.type, kTypeSize);
  out.Uint8(header.mode);
  out.Zeros(kGapAfterMode);
  out.Uint32(header.size);
  out.Uint32(header.stored_size);
  return bytes;
}

void MarkDeleted(BlockHeaderBytes& header) {
  // In an empty name the first byte is the terminator, which must survive.
  if (header[0] == std::byte{0}) header[1] = std::byte{0};
  header[0] = std::byte{'?'};
  ByteWriter(std::span(header).subspan(kNameSize)).Text("DELETED", kTypeSize);
}

MarkedBytes MarkedPart(const BlockHeaderBytes& header) {
  MarkedBytes part;
  std::copy_n(header.begin(), 2, part.begin());
  std::copy_n(&header[kNameSize], kTypeSize, part.begin() + 2);
  return part;
}

void PutMarkedPart(BlockHeaderBytes& header, const MarkedBytes& part) {
  std::copy_n(part.begin(), 2, header.begin());
  std::copy_n(part.begin() + 2, kTypeSize, &header[kNameSize]);
}

Bytes PaddingAfter(std::uint32_t stored_size) {
  static constexpr std::array<std::byte, kAlignment> kZeros{};
  return Bytes(kZeros).first((kAlignment - stored_size % kAlignment) % kAlignment);
}

}  // namespace qlm
