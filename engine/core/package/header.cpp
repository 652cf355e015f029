#include "core/package/header.h"

#include <algorithm>
#include <cstdlib>

#include "core/crc32.h"
#include "core/package/blowfish.h"

namespace qlm {
namespace {

constexpr std::size_t kMakerSize = 29;
constexpr std::size_t kDateSize = 32;
constexpr std::size_t kUpdateDateOffset = 61;
constexpr std::size_t kProtectedOffset = 93;
constexpr std::size_t kCrcOffset = 96;
constexpr std::size_t kFillerOffset = 100;
constexpr std::size_t kFillerSize = 410;

constexpr std::size_t kCipherBlock = 8;

// A note is written in half bytes, since filler holds no byte above 254, and it begins with a tag
// and ends with its CRC, so that filler is not taken for a note.
constexpr std::array<std::byte, 4> kNoteTag = {std::byte{'Q'}, std::byte{'L'}, std::byte{'D'},
                                               std::byte{'N'}};
constexpr std::size_t kNotePayload = 8 + sizeof(MarkedBytes);
constexpr std::size_t kNoteSize = kNoteTag.size() + 2 * (kNotePayload + 4);

std::byte DrawFiller() { return static_cast<std::byte>(std::rand() % 255); }

void WriteHalfBytes(Bytes bytes, std::span<std::byte> out) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = bytes[i] >> 4;
    out[2 * i + 1] = bytes[i] & std::byte{0x0F};
  }
}

/// Empty when some half byte is not one.
std::optional<std::array<std::byte, kNotePayload + 4>> ReadHalfBytes(Bytes in) {
  std::array<std::byte, kNotePayload + 4> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (((in[2 * i] | in[2 * i + 1]) & std::byte{0xF0}) != std::byte{0}) return std::nullopt;
    bytes[i] = in[2 * i] << 4 | in[2 * i + 1];
  }
  return bytes;
}

using Key = std::array<std::uint8_t, 16>;

constexpr Key Scramble(Key key, std::uint8_t mask) {
  for (std::uint8_t& byte : key) byte ^= mask;
  return key;
}

const Blowfish& Cipher() {
  static const Blowfish cipher = [] {
    constexpr std::uint8_t kMask = 0xC5;
    constexpr Key kScrambledKey = Scramble({QUILLMAR_PACKAGE_KEY}, kMask);
    // Volatile, or the compiler would unscramble the key for anyone who looks into the program.
    const volatile std::uint8_t mask = kMask;
    const Key key = Scramble(kScrambledKey, mask);
    return Blowfish(std::as_bytes(std::span(key)));
  }();
  return cipher;
}

}  // namespace

PackageHeader::PackageHeader(std::string_view maker, std::string_view creation_date) {
  ByteWriter out(stored_);
  out.Text(maker, kMakerSize);
  out.Text(creation_date, kDateSize);
  std::ranges::generate(std::span(stored_).subspan(kFillerOffset, kFillerSize), DrawFiller);
  Cipher().Encipher(stored_);
}

bool PackageHeader::IsProtected() const { return Field(kProtectedOffset, 1) != 0; }

std::uint32_t PackageHeader::Crc() const { return Field(kCrcOffset, 4); }

void PackageHeader::Seal(std::string_view date, std::uint32_t crc) {
  const std::span<std::byte> plain = stored_;
  Cipher().Decipher(plain);
  ByteWriter(plain.subspan(kUpdateDateOffset)).Text(date, kDateSize);
  ByteWriter(plain.subspan(kCrcOffset)).Uint32(crc);
  Cipher().Encipher(plain);
}

std::optional<PackageHeader::DeletionNote> PackageHeader::Note() const {
  Stored plain = stored_;
  Cipher().Decipher(plain);
  const Bytes note = Bytes(plain).subspan(kFillerOffset, kNoteSize);
  if (!std::ranges::equal(note.first(kNoteTag.size()), kNoteTag)) return std::nullopt;
  const auto bytes = ReadHalfBytes(note.subspan(kNoteTag.size()));
  if (!bytes) return std::nullopt;
  ByteReader in(*bytes);
  const Bytes payload = in.Take(kNotePayload);
  if (in.Uint32() != Crc32(payload)) return std::nullopt;

  ByteReader fields(payload);
  DeletionNote found;
  found.header_offset = fields.Uint32();
  found.header_offset |= std::uint64_t{fields.Uint32()} << 32;
  std::ranges::copy(fields.TakeRest(), found.original.begin());
  return found;
}

void PackageHeader::SetNote(const DeletionNote& note) {
  std::array<std::byte, kNotePayload + 4> bytes{};
  ByteWriter out(bytes);
  out.Uint32(static_cast<std::uint32_t>(note.header_offset));
  out.Uint32(static_cast<std::uint32_t>(note.header_offset >> 32));
  std::ranges::copy(note.original, &bytes[8]);
  ByteWriter(std::span(bytes).subspan(kNotePayload))
      .Uint32(Crc32(Bytes(bytes).first(kNotePayload)));

  const std::span<std::byte> plain = stored_;
  Cipher().Decipher(plain);
  std::ranges::copy(kNoteTag, &plain[kFillerOffset]);
  WriteHalfBytes(bytes, plain.subspan(kFillerOffset + kNoteTag.size()));
  Cipher().Encipher(plain);
}

void PackageHeader::ClearNote() {
  const std::span<std::byte> plain = stored_;
  Cipher().Decipher(plain);
  std::ranges::generate(plain.subspan(kFillerOffset, kNoteSize), DrawFiller);
  Cipher().Encipher(plain);
}

std::uint32_t PackageHeader::Field(std::size_t offset, std::size_t size) const {
  std::array<std::byte, kCipherBlock> plain{};
  std::copy_n(&stored_[offset - offset % kCipherBlock], kCipherBlock, plain.begin());
  Cipher().Decipher(plain);
  return ByteReader(Bytes(plain).subspan(offset % kCipherBlock)).Unsigned(size);
}

}  // namespace qlm
