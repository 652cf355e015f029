// Version 4 packages, resealed so that the CRC lets every change through.

#include "core/crc32.h"
#include "core/internals.h"
#include "core/package/manager.h"
#include "fuzz/fuzzer.h"
#include "support/package_bytes.h"

namespace qlm::test {
namespace {

/// Loads each block that can be listed. @return The last one.
sDataBlock LoadAll(int handle) {
  sDataBlock record{};
  for (int found = IStuffDPF->FindFirst(handle, &record); found == 1;
       found = IStuffDPF->FindNext(handle, &record)) {
    // Loading by name leads back to the first of two twins, so the place in the list is kept.
    std::uint64_t& position = Internals::Of(*IStuffDPF).search_position;
    const std::uint64_t listed_to = position;
    const LoadedBlock block(handle, record.type, record.name);
    if (block) Crc32(block.bytes().last(1));
    position = listed_to;
  }
  return record;
}

}  // namespace

std::vector<std::string> Seeds() {
  const std::string text = "to be or not to be, to be or not to be";
  return {PackageBytes(""), PackageBytes(BlockBytes{"a", "T", "data"}.Version4(), true),
          PackageBytes(BlockBytes{"packed", "SND", Compressed(text), 0, text.size()}.Version4() +
                       BlockBytes{"?one", "DELETED", text, 1}.Version4() +
                       BlockBytes{"xored", "IMG", text, 2}.Version4())};
}

void Try(const std::string& input) {
  WriteFile("a.dpf", Resealed(input));
  ScopedPackage package(IStuffDPF->Open("a.dpf"));
  if (!package) return;
  const sDataBlock last = LoadAll(package.handle());
  IStuffDPF->Delete(package.handle(), &last);

  char data[] = "new data";
  sDataBlock added = {"added", "T", 2, sizeof data, 0, data};
  const bool was_added = IStuffDPF->AddData(package.handle(), &added) > 0;
  Require(package.Close(), "the changes are sealed");

  const ScopedPackage again(IStuffDPF->Open("./a.dpf"));  // Under another name, so it is checked.
  Require(again.handle() > 0, "the package stays valid");
  Require(!was_added || LoadedBlock(again.handle(), "T", "added"), "what was added loads");
}

}  // namespace qlm::test
