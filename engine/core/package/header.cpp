#include "core/package/header.h"

#include <algorithm>
#include <cstdlib>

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
  std::ranges::generate(std::span(stored_).subspan(kFillerOffset, kFillerSize),
                        [] { return static_cast<std::byte>(std::rand() % 255); });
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

std::uint32_t PackageHeader::Field(std::size_t offset, std::size_t size) const {
  std::array<std::byte, kCipherBlock> plain{};
  std::copy_n(&stored_[offset - offset % kCipherBlock], kCipherBlock, plain.begin());
  Cipher().Decipher(plain);
  return ByteReader(Bytes(plain).subspan(offset % kCipherBlock)).Unsigned(size);
}

}  // namespace qlm
