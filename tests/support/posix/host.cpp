#include "support/host.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace qlm::test {
namespace {

constexpr uid_t kNobody = 65534;

void BecomeUser(uid_t user) {
  if (seteuid(user) != 0) std::abort();
}

}  // namespace

FullDisk::FullDisk(std::size_t size) : usual_handler_(std::signal(SIGXFSZ, SIG_IGN)) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  usual_limit_ = limit.rlim_cur;
  limit.rlim_cur = size;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = usual_limit_;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, usual_handler_);
}

ReadOnly::ReadOnly(std::filesystem::path path) : path_(std::move(path)), was_root_(geteuid() == 0) {
  using std::filesystem::perms;
  permissions(std::filesystem::current_path(), perms::all);
  permissions(path_, perms::owner_write | perms::group_write | perms::others_write,
              std::filesystem::perm_options::remove);
  if (was_root_) BecomeUser(kNobody);
}

ReadOnly::~ReadOnly() {
  if (was_root_) BecomeUser(0);
  permissions(path_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

NamedPipe::NamedPipe(const std::filesystem::path& path, bool reader) {
  if (mkfifo(path.c_str(), 0666) != 0) std::abort();
  // Not blocking, so that opening it does not wait for a writer, nor reading it for more.
  if (reader) reader_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
}

NamedPipe::~NamedPipe() {
  if (reader_ >= 0) close(reader_);
}

std::string NamedPipe::Drain() {
  std::string bytes;
  std::array<char, 4096> buffer;
  for (ssize_t count; (count = read(reader_, buffer.data(), buffer.size())) > 0;) {
    bytes.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return bytes;
}

OutputToFile::OutputToFile(const std::filesystem::path& path, bool append) {
  std::fflush(stdout);
  usual_ = dup(STDOUT_FILENO);
  const int file =
      open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
  if (usual_ < 0 || file < 0 || dup2(file, STDOUT_FILENO) < 0) std::abort();
  close(file);
}

OutputToFile::~OutputToFile() {
  std::fflush(stdout);
  dup2(usual_, STDOUT_FILENO);
  close(usual_);
}

void OutputToFile::Print(std::string_view text) const {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) std::abort();
}

void UnsetEnvironment(const char* name) { unsetenv(name); }

}  // namespace qlm::test
