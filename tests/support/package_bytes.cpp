/*
 * Builds package files byte by byte, in a version 3 and a version 4 layout, so that tests can also
 * hold malformed ones. Blocks are laid out first and joined by the caller, then PackageBytes or
 * Version3Bytes puts the header in front. Version 4 enciphers its header, and the CRC inside it
 * covers what follows, so Resealed must run again after a change to the blocks.
 */
#include "support/package_bytes.h"

#include <ucl/ucl.h>

#include "core/crc32.h"
#include "core/package/blowfish.h"

namespace qlm::test {
namespace {

const Blowfish& Cipher() {
  static const Blowfish cipher(
      AsBytes("\x51\x9C\x75\x69\x6C\x6C\xE3\x6D\x61\x72\x2D\xB4\x44\x50\x46\x34"));
  return cipher;
}

// A size that was set wins over the real length, so a block can lie about itself.
std::string Sizes(const BlockBytes& block) {
  return Le32(block.size.value_or(block.stored.size())) +
         Le32(block.stored_size.value_or(block.stored.size()));
}

}  // namespace

std::string Le32(std::size_t value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
          static_cast<char>(value >> 24)};
}

// A longer text is cut to `size`, so later fields keep their offsets.
std::string Padded(std::string_view text, std::size_t size) {
  std::string field(text);
  field.resize(size);
  return field;
}

std::string Enciphered(std::string plain) {
  Cipher().Encipher(std::as_writable_bytes(std::span(plain)));
  return plain;
}

std::string Deciphered(std::string stored) {
  Cipher().Decipher(std::as_writable_bytes(std::span(stored)));
  return stored;
}

std::string Compressed(std::string_view data) {
  // Data that does not compress grows, hence the extra room.
  std::string stored(data.size() * 2 + 256, '\0');
  ucl_uint size = 0;
  ucl_nrv2b_99_compress(
      reinterpret_cast<const ucl_byte*>(data.data()), static_cast<ucl_uint>(data.size()),
      reinterpret_cast<ucl_byte*>(stored.data()), &size, nullptr, 6, nullptr, nullptr);
  return stored.substr(0, size);
}

std::string BlockBytes::Version4() const {
  // The literal is split because the B of "Block" would count as another digit of the \x escape.
  // Fields take 80 bytes, and 5 stored bytes are then padded to 8.
  return std::string("\xB7\xAE\xCE") + "Block-Data\xCE\xAF\xB7" + Padded(name, 32) +
         Padded(type, 8) + Le32(static_cast<std::size_t>(mode)) + Padded(Sizes(*this), 20) +
         Padded(stored, (stored.size() + 7) / 8 * 8);
}

std::string BlockBytes::Version3(std::string_view marker) const {
  return std::string(marker) + Padded(name, 32) + Padded(type, 5) + static_cast<char>(mode) +
         Sizes(*this) + stored;
}

std::string PackageBytes(std::string_view blocks, bool is_protected) {
  // The texts end at 29 + 32 + 32 = 93, where the protection byte goes. With 412 bytes of filler
  // the header has 512.
  const std::string header = Padded("Another program", 29) + Padded("Long ago", 32) +
                             Padded("Some time ago", 32) + (is_protected ? "\x80" : "");
  return Resealed(Padded("DPFv4.0", 8) + Enciphered(Padded(header, 100) + std::string(412, 'f')) +
                  std::string(blocks));
}

std::string Version3Bytes(std::string_view blocks) {
  // The fields end at 8 + 29 + 219 = 256, where the blocks start.
  return Padded("DPFv3.0", 8) + Padded("An old program", 29) +
         Padded("Mon Jan  5 10:00:00 2004", 219) + std::string(blocks);
}

std::string Resealed(std::string package) {
  // 8 bytes of version and 512 of header come before the blocks. Anything shorter has no whole
  // header to decipher and comes back as it was.
  if (package.size() < 520) return package;
  std::string header = Deciphered(package.substr(8, 512));
  header.replace(96, 4, Le32(Crc32(AsBytes(package).subspan(520))));
  return package.replace(8, 512, Enciphered(header));
}

}  // namespace qlm::test
