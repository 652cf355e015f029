#pragma once

// Real failures of the file system, each for as long as its object lives.

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <filesystem>

namespace qlm::test {

/// No file can be written beyond `size`, the log included.
class FullDisk {
 public:
  explicit FullDisk(std::size_t size) {
    getrlimit(RLIMIT_FSIZE, &usual_);
    const rlimit limit = {size, usual_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &usual_);
    std::signal(SIGXFSZ, usual_handler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit usual_{};
  void (*usual_handler_)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

/// The file or folder cannot be written, not even when root runs the test.
class ReadOnly {
 public:
  explicit ReadOnly(std::filesystem::path path) : path_(std::move(path)) {
    using std::filesystem::perms;
    permissions(std::filesystem::current_path(), perms::all);
    permissions(path_, perms::owner_write | perms::group_write | perms::others_write,
                std::filesystem::perm_options::remove);
    if (was_root_) BecomeUser(kNobody);
  }
  ~ReadOnly() {
    if (was_root_) BecomeUser(0);
    permissions(path_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  }
  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;

 private:
  static constexpr uid_t kNobody = 65534;

  static void BecomeUser(uid_t user) {
    if (seteuid(user) != 0) std::abort();
  }

  std::filesystem::path path_;
  bool was_root_ = geteuid() == 0;
};

}  // namespace qlm::test
