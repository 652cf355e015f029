/*
 * Reads the magic and header at the start of a package, computes the CRC over all that follows
 * them, and builds that start for a new package. Checking a package means comparing CalculateCRC
 * with the CRC in the header that ReadHeader gives.
 */
#include "core/package/preamble.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/crc32.h"
#include "core/local_time.h"
#include "core/log.h"

namespace qlm {

Magic ReadMagic(const platform::File& file) {
  Magic magic;
  file.ReadSome(0, std::as_writable_bytes(std::span(magic.text)));
  return magic;
}

std::optional<PackageHeader> ReadHeader(const platform::File& file) {
  PackageHeader::Stored stored;
  if (!file.Read(kHeaderOffset, stored)) return std::nullopt;
  return PackageHeader(stored);
}

std::optional<std::uint32_t> CalculateCRC(const platform::File& file) {
  std::array<std::byte, kChunkSize> chunk;
  std::uint32_t crc = 0;
  // A read shorter than the chunk marks the end. Blocks of exactly 0x10000 bytes take two reads,
  // the second of which gets 0 bytes and leaves the CRC as it is.
  for (std::uint64_t offset = kFirstBlockOffset;; offset += chunk.size()) {
    const std::optional<std::size_t> size = file.ReadSome(offset, chunk);
    if (!size) {
      ILogSystem.Msg(kLogError, " . [IStuffDPF->CalculateCRC('%d')] Error: %s\n", file.descriptor(),
                     std::strerror(errno));
      return std::nullopt;
    }
    crc = Crc32(Bytes(chunk).first(*size), crc);
    if (*size < chunk.size()) return crc;
  }
}

Preamble MakePreamble(std::uint32_t crc, std::string_view maker,
                      std::optional<std::string_view> creation_date) {
  const auto now = LocalTimeText();
  std::srand(SDL_GetTicks());
  PackageHeader header(maker, creation_date.value_or(now.data()));
  header.Seal(now.data(), crc);

  Preamble preamble{};
  // Seven characters in a field of eight; the '4' at index 4 is what MajorVersion returns.
  ByteWriter(preamble).Text("DPFv4.0", kHeaderOffset);
  std::ranges::copy(header.stored(), &preamble[kHeaderOffset]);
  return preamble;
}

}  // namespace qlm
