#include "support/files.h"

#include <fstream>
#include <random>
#include <sstream>

namespace qlm::test {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

std::string ReadText(const fs::path& path) {
  std::string text;
  for (const char each : ReadFile(path)) {
    if (each == '\n' && text.ends_with('\r')) text.pop_back();
    text += each;
  }
  return text;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> ListFiles(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::path& path : fs::recursive_directory_iterator(folder)) {
    names.insert(path.lexically_relative(folder).generic_string());
  }
  return names;
}

ScratchFolder::ScratchFolder(const fs::path& parent) {
  std::random_device random;
  do {
    path_ = parent / ("quillmar-" + std::to_string(random()));
  } while (!fs::create_directory(path_));
  fs::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  fs::current_path(previous_);
  fs::remove_all(path_);
}

}  // namespace qlm::test
