/*
 * Reads and writes files as raw bytes, lists folder trees, and gives a test a working folder of
 * its own. ScratchFolder notes the old working folder before it enters the new one, and goes back
 * there before it deletes. Nested objects must therefore end in reverse order.
 */
#include "support/files.h"

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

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
    // "a\r\n" becomes "a\n", while a '\r' with no '\n' after it stays.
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
  // On Windows a program that the test started holds the folder until it has ended.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::error_code busy;
  // remove_all gives -1 on an error, and 0 when nothing is left.
  while (fs::remove_all(path_, busy) == static_cast<std::uintmax_t>(-1) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace qlm::test
