// Loading every one of N compressed 4 KB resources, from first contact with the archive.

#include <Quillmar/Quillmar.h>

#include <benchmark/benchmark.h>
#include <physfs.h>
#include <zlib.h>

#include <random>
#include <string>

#include "support/files.h"
#include "support/package_bytes.h"

namespace {

using namespace qlm::test;

constexpr std::size_t kResourceSize = 4096;

std::string Name(std::int64_t number) { return "resource" + std::to_string(number); }

/// Words in random order, which shrink to about a third.
std::string Resource(std::int64_t number) {
  // Seeded with the number, so that the package and the zip hold the same data under the same
  // name.
  std::mt19937 random(static_cast<unsigned>(number));
  std::string text;
  while (text.size() < kResourceSize) text += std::to_string(random() % 200 * 1'000'003) + ' ';
  // The last word may overshoot, so the text is cut to exactly 4096 bytes, the size that both
  // loaders check.
  return text.substr(0, kResourceSize);
}

std::string Package(std::int64_t count) {
  std::string blocks;
  for (std::int64_t i = 0; i < count; ++i) {
    blocks += BlockBytes{Name(i), "FILE", Compressed(Resource(i)), 0, kResourceSize}.Version4();
  }
  return PackageBytes(blocks);
}

// Keeps the first two bytes of the four, so values from 65536 on would lose their upper part.
std::string Le16(std::size_t value) { return Le32(value).substr(0, 2); }

std::string Deflated(const std::string& data) {
  std::string stream(compressBound(data.size()), '\0');
  // Goes in as the room available and comes out as the length written.
  uLongf size = stream.size();
  compress(reinterpret_cast<Bytef*>(stream.data()), &size,
           reinterpret_cast<const Bytef*>(data.data()), data.size());
  // Zip stores the bare deflate stream: 2 bytes go at the front and the 4 of the Adler-32 at the
  // end, 6 in all.
  return stream.substr(2, size - 6);  // Without zlib's header and checksum.
}

std::string Zip(std::int64_t count) {
  std::string files;
  std::string directory;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::string data = Resource(i);
    const std::string stored = Deflated(data);
    const auto crc = static_cast<Uint32>(Quillmar.CRC32(data.data(), kResourceSize));
    // The 26 bytes that a file's local header and its directory record have in common, from the
    // version needed to the length of the extra field. The CRC is that of the uncompressed data.
    const std::string entry = Le16(20) + Le16(0) + Le16(Z_DEFLATED) + Le32(0) + Le32(crc) +
                              Le32(stored.size()) + Le32(data.size()) + Le16(Name(i).size()) +
                              Le16(0);
    // Has to come before the append to `files`, whose size is at this moment the offset of the
    // file's local header: 0 for the first. The padding from 26 to 36 bytes leaves comment length,
    // disk number and attributes at zero.
    directory.append("PK\1\2" + Le16(20) + Padded(entry, 36) + Le32(files.size()) + Name(i));
    files.append("PK\3\4").append(entry).append(Name(i)).append(stored);
  }
  const std::string entries = Le16(static_cast<std::size_t>(count));
  // The end record: two zero disk numbers, the count for this disk and again for the whole
  // archive, the directory's size and offset, and an empty comment.
  return files + directory + "PK\5\6" + Le32(0) + entries + entries + Le32(directory.size()) +
         Le32(files.size()) + Le16(0);
}

/// As the loaders do it: the package is opened by its path for each resource.
void FromPackage(benchmark::State& state) {
  const ScratchFolder folder;
  WriteFile("data.dpf", Package(state.range()));
  for ([[maybe_unused]] auto iteration : state) {
    // A new manager in each pass, so that none starts with what an earlier one held. FromZip
    // mounts and unmounts its archive in each pass for the same effect.
    Quillmar_IStuffDPF manager;
    for (std::int64_t i = 0; i < state.range(); ++i) {
      sDataBlock block;
      const int handle = manager.Open("data.dpf");
      const int size = manager.LoadBlock(handle, "FILE", Name(i).c_str(), &block);
      manager.Close(handle);
      // The caller owns the loaded data, and frees it before the size check can return.
      delete[] block.data;
      if (size != kResourceSize) return state.SkipWithError("A block did not load.");
    }
  }
}

void FromZip(benchmark::State& state) {
  const ScratchFolder folder;
  WriteFile("data.zip", Zip(state.range()));
  PHYSFS_init(nullptr);
  for ([[maybe_unused]] auto iteration : state) {
    // A null mount point is the root, so the files are found by their bare names.
    PHYSFS_mount("data.zip", nullptr, 0);
    for (std::int64_t i = 0; i < state.range(); ++i) {
      char data[kResourceSize];
      PHYSFS_File* file = PHYSFS_openRead(Name(i).c_str());
      if (!file || PHYSFS_readBytes(file, data, sizeof data) != sizeof data) {
        return state.SkipWithError("A file did not load.");
      }
      PHYSFS_close(file);
    }
    PHYSFS_unmount("data.zip");
  }
  PHYSFS_deinit();
}

void Counts(benchmark::internal::Benchmark* load) {
  // Ten times as many resources show whether the cost of each one grows with the archive.
  load->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(FromPackage)->Name("Resources/Quillmar")->Apply(Counts);
BENCHMARK(FromZip)->Name("Resources/PhysicsFS")->Apply(Counts);

}  // namespace
