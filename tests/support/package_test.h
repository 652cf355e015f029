#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/engine_test.h"
#include "support/package_bytes.h"

namespace qlm::test {

/// The package operations, in terms of strings, on the package that was opened last.
class PackageTest : public EngineTest {
 protected:
  explicit PackageTest(bool dummy_video = true) : EngineTest(dummy_video) {}

  static constexpr char kPath[] = "game.dpf";

  /// Writes a file and opens it.
  int OpenBytes(const std::string& bytes) {
    WriteFile(kPath, bytes);
    return handle = IStuffDPF->Open(kPath);
  }

  /// Texts that fill their fields are left without a terminator.
  static sDataBlock Record(const std::string& name, const std::string& type) {
    sDataBlock record{};
    name.copy(record.name, sizeof record.name);
    type.copy(record.type, sizeof record.type);
    return record;
  }

  int Add(const std::string& name, const std::string& type, std::string data, Uint8 mode = 1) {
    sDataBlock record = Record(name, type);
    record.mode = mode;
    record.size = static_cast<Uint32>(data.size());
    record.data = data.data();
    return IStuffDPF->AddData(handle, &record);
  }

  int Delete(const std::string& name, const std::string& type) {
    const sDataBlock record = Record(name, type);
    return IStuffDPF->Delete(handle, &record);
  }

  /// The block's data; empty on failure.
  std::string Load(const std::string& name, const std::string& type) {
    sDataBlock record;
    const int size = IStuffDPF->LoadBlock(handle, type.c_str(), name.c_str(), &record);
    const std::unique_ptr<char[]> data(record.data);
    EXPECT_EQ(size > 0, data != nullptr);
    return data ? std::string(data.get(), static_cast<std::size_t>(size)) : "";
  }

  /// "NAME/TYPE" for each block that FindFirst and FindNext give, and then their last result.
  std::vector<std::string> List() {
    std::vector<std::string> blocks;
    sDataBlock record;
    int result = IStuffDPF->FindFirst(handle, &record);
    for (; result == 1; result = IStuffDPF->FindNext(handle, &record)) {
      blocks.push_back(std::string(record.name) + "/" + record.type);
    }
    blocks.push_back(std::to_string(result));
    return blocks;
  }

  /// A log line of the package manager, with H standing for the handle in `call`.
  std::string Line(std::string call, const std::string& text) const {
    const std::size_t mark = call.find("(H");
    if (mark != std::string::npos) call.replace(mark + 1, 1, std::to_string(handle));
    return " . [IStuffDPF->" + call + "] " + text + "\n";
  }

  /// The blocks of a package file, which must carry their CRC.
  static std::string SealedBlocks(const std::string& path = kPath) {
    const std::string bytes = ReadFile(path);
    EXPECT_TRUE(bytes == Resealed(bytes)) << "The CRC is wrong.";
    return bytes.substr(520);
  }

  int handle = 0;
};

}  // namespace qlm::test
