/*
 * Times the engine's CRC-32 against zlib's over the same 32 MiB of repeatable pseudo-random bytes,
 * after a check that the two agree.
 */
#include <Quillmar/Quillmar.h>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int kSize = 32 << 20;

// Without the cast to 32 bits, a signed result would widen with its sign and differ from zlib's in
// a 64-bit uLong.
uLong Ours(const char* data) { return static_cast<Uint32>(Quillmar.CRC32(data, kSize)); }

uLong Zlibs(const char* data) { return crc32(0, reinterpret_cast<const Bytef*>(data), kSize); }

template <auto kChecksum>
void Checksum(benchmark::State& state) {
  std::vector<char> data(kSize);
  std::ranges::generate(data, std::minstd_rand());
  if (Ours(data.data()) != Zlibs(data.data())) state.SkipWithError("The checksums differ.");
  for ([[maybe_unused]] auto iteration : state) benchmark::DoNotOptimize(kChecksum(data.data()));
}

BENCHMARK(Checksum<Ours>)->Name("CRC32/Quillmar")->Unit(benchmark::kMillisecond);
BENCHMARK(Checksum<Zlibs>)->Name("CRC32/zlib")->Unit(benchmark::kMillisecond);

}  // namespace
