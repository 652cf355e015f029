/*
 * Turns block data into its stored form and back, by UCL compression, by XOR or as a plain copy.
 * Pack chooses by mode, while a reader calls Decompress or Xor itself. BlockBuffer supplies the
 * memory with the slack that decompression needs.
 */
#include "core/package/storage.h"

#include <ucl/ucl.h>

#include <algorithm>
#include <new>

namespace qlm {
namespace {

constexpr int kCompressionLevel = 6;
constexpr std::byte kXorConstant{QUILLMAR_PACKAGE_XOR};

/// Even UCL's checked decompressor notices the end of either buffer only just after passing it.
constexpr std::size_t kSlack = 8;

const ucl_byte* Input(Bytes bytes) { return reinterpret_cast<const ucl_byte*>(bytes.data()); }

ucl_byte* Output(std::span<std::byte> bytes) { return reinterpret_cast<ucl_byte*>(bytes.data()); }

std::optional<std::vector<std::byte>> Compress(Bytes data) {
  // For 800 bytes this reserves 800 + 100 + 256 = 1156; the resize below trims it to what was
  // used.
  std::vector<std::byte> stored(data.size() + data.size() / 8 + 256);  // UCL's worst case.
  ucl_uint size = 0;
  const int result =
      ucl_nrv2b_99_compress(Input(data), static_cast<ucl_uint>(data.size()), Output(stored), &size,
                            nullptr, kCompressionLevel, nullptr, nullptr);
  if (result != UCL_E_OK || size > kMaxBlockSize) return std::nullopt;
  stored.resize(size);
  return stored;
}

}  // namespace

BlockBuffer::BlockBuffer(std::uint32_t size)
    : memory_(size <= kMaxBlockSize ? new (std::nothrow) char[size + kSlack] : nullptr),
      size_(size) {
  // The slack is set to zero, so that reading just past the data meets known bytes.
  if (memory_) std::fill_n(&memory_[size], kSlack, '\0');
}

// The span leaves out the slack. Test the buffer first: after a failed allocation size_ still has
// the requested size.
std::span<std::byte> BlockBuffer::bytes() const {
  return std::as_writable_bytes(std::span(memory_.get(), size_));
}

bool StartCompressor() { return ucl_init() == UCL_E_OK; }

std::optional<std::vector<std::byte>> Pack(Bytes data, std::uint8_t mode) {
  if (mode == kStoreCompressed) return Compress(data);
  // A copy, because Xor works in place and the caller's data must stay unchanged.
  std::vector<std::byte> stored(data.begin(), data.end());
  if (mode == kStoreXored) Xor(stored);
  return stored;
}

bool Decompress(const BlockBuffer& stored, BlockBuffer& data) {
  // Goes in as the room available and comes back as the bytes produced. Data that expands to 90
  // bytes in a buffer of 100 is refused, although UCL reports success.
  auto size = static_cast<ucl_uint>(data.bytes().size());
  const int result = ucl_nrv2b_decompress_safe_8(Input(stored.bytes()),
                                                 static_cast<ucl_uint>(stored.bytes().size()),
                                                 Output(data.bytes()), &size, nullptr);
  return result == UCL_E_OK && size == data.bytes().size();
}

// XOR with one constant is its own inverse, so a second call restores the data.
void Xor(std::span<std::byte> bytes) {
  for (std::byte& byte : bytes) byte ^= kXorConstant;
}

}  // namespace qlm
