#include "support/host.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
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

void UnsetEnvironment(const char* name) { unsetenv(name); }

}  // namespace qlm::test
