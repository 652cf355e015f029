#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace qlm::test {

/// The whole file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

/// A text file that a program wrote, with Windows' line ends read as "\n".
std::string ReadText(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

/// Every file and folder below `folder`, as relative paths.
std::set<std::string> ListFiles(const std::filesystem::path& folder = ".");

/// A new, empty folder that is the working folder while this object lives.
class ScratchFolder {
 public:
  explicit ScratchFolder(
      const std::filesystem::path& parent = std::filesystem::temp_directory_path());
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  std::filesystem::path previous_ = std::filesystem::current_path();
  std::filesystem::path path_;
};

}  // namespace qlm::test
