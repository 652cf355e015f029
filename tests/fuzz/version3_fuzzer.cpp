/*
 * Opens the input as a version 3 package and checks what that leaves in the folder. Either a new
 * package stands beside the original, which was renamed, or the package is refused and the
 * original is alone.
 */
#include "core/package/manager.h"
#include "fuzz/fuzzer.h"
#include "support/package_bytes.h"

namespace qlm::test {

std::vector<std::string> Seeds() {
  return {Version3Bytes(""),
          Version3Bytes(BlockBytes{"a", "FONT2", Compressed("some data"), 0, 9}.Version3() +
                        BlockBytes{"b", "DELE", "gone"}.Version3() +
                        BlockBytes{"c", "IMG", "raw"}.Version3("\xB7"
                                                               "BlockData\xB7"))};
}

void Try(const std::string& input) {
  // An input shorter than five bytes is replaced whole, so even an empty one becomes "DPFv3".
  const std::string original = std::string(input).replace(0, 5, "DPFv3");
  WriteFile("a.dpf", original);
  const ScopedPackage package(IStuffDPF->Open("a.dpf"));
  Require(ListFiles().size() == (package ? 2 : 1), "nothing else is left behind");
  Require(ReadFile(package ? "a_v3.dpf" : "a.dpf") == original, "the original survives");
  if (!package) return;

  sDataBlock record;
  int found = IStuffDPF->FindFirst(package.handle(), &record);
  while (found == 1) found = IStuffDPF->FindNext(package.handle(), &record);
  // Only 0 means the end of the list; a loop that stopped on another value has failed.
  Require(found == 0, "the new package can be listed to its end");
}

}  // namespace qlm::test
