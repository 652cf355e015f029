/*
 * Brings about real system conditions with POSIX and Linux calls: size limits, permissions, pipes,
 * locks and other users. Most classes change the process in the constructor and undo it in the
 * destructor, so objects that touch the same setting must end in reverse order. ReadOnly changes
 * just the effective user, which can be taken back, while AsNobody and Spy give up root for good
 * and so do it in a forked child. Setup steps whose failure would make a test meaningless mostly
 * abort.
 */
#include "support/host.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qlm::test {
namespace {

// The user goes last, because without root the groups could no longer be changed. _exit keeps the
// child from running the exit handlers it shares with the test.
void BecomeNobody() {
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
}

/// Opens each file that the events on `watch` say has appeared in `folder`.
void OpenNewFiles(int watch, const std::filesystem::path& folder, std::vector<int>& opened) {
  // The kernel writes inotify_event records here, so the buffer needs their alignment.
  alignas(inotify_event) std::array<char, 4096> events{};
  const ssize_t size = read(watch, events.data(), events.size());
  for (ssize_t at = 0; at < size;) {
    const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
    const std::string name = (folder / event->name).string();
    // A pipe without a writer cannot block this open, and a link is refused. A file that nobody
    // may not read is passed over.
    const int file = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
    if (file >= 0) opened.push_back(file);
    // Records vary in length: `len` counts the name with its padding.
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
  }
}

/// The spy's work, until it is killed: says on `ready` that it watches, and sends to `report`
/// whatever it reads.
[[noreturn]] void Watch(const std::filesystem::path& folder, int ready, int report) {
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0) _exit(3);
  // Sent once the watch stands, so that no file made after the constructor returns is missed.
  if (write(ready, "", 1) != 1) _exit(4);
  std::vector<int> opened;
  std::array<char, 4096> bytes{};
  for (;;) {
    pollfd waiting{.fd = watch, .events = POLLIN, .revents = 0};
    // Waits 1 ms at most, then turns to the open files again, as inotify is asked about new files
    // only and not about writes.
    if (poll(&waiting, 1, 1) == 1) OpenNewFiles(watch, folder, opened);
    // What is written to a file that it could open is there to read sooner or later.
    for (const int file : opened) {
      // Reads from the start each round, so the report may repeat the same bytes. Access was
      // checked at the open, so a later change of mode does not stop this.
      const ssize_t got = pread(file, bytes.data(), bytes.size(), 0);
      if (got > 0 && write(report, bytes.data(), static_cast<std::size_t>(got)) < 0) _exit(5);
    }
  }
}

void BecomeUser(uid_t user) {
  // The real user stays root, which is what lets ReadOnly switch back.
  if (seteuid(user) != 0) std::abort();
}

}  // namespace

// Unhandled, SIGXFSZ would end the process at the limit. Ignored, it leaves the write to fail with
// EFBIG.
FullDisk::FullDisk(std::size_t size) : usual_handler_(std::signal(SIGXFSZ, SIG_IGN)) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  usual_limit_ = limit.rlim_cur;
  // The hard limit stays as it is, so the destructor may raise the soft one again.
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
  // After the switch to nobody the test must still be able to work in this folder. This comes
  // before the removal, as `path_` may be the folder itself.
  permissions(std::filesystem::current_path(), perms::all);
  permissions(path_, perms::owner_write | perms::group_write | perms::others_write,
              std::filesystem::perm_options::remove);
  // Permission bits do not stop root, so root has to step down for them to count.
  if (was_root_) BecomeUser(kNobody);
}

ReadOnly::~ReadOnly() {
  // Root comes back first, since nobody cannot change the mode of a file it does not own.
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
  // Ends at 0 when no writer is left, and at -1 when a writer has the pipe open but nothing waits.
  for (ssize_t count; (count = read(reader_, buffer.data(), buffer.size())) > 0;) {
    bytes.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return bytes;
}

OutputToFile::OutputToFile(const std::filesystem::path& path, bool append) {
  // What was printed before still belongs to the usual output.
  std::fflush(stdout);
  usual_ = dup(STDOUT_FILENO);
  const int file =
      open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
  if (usual_ < 0 || file < 0 || dup2(file, STDOUT_FILENO) < 0) std::abort();
  // Descriptor 1 keeps the file open, and dup2 did not copy the close-on-exec flag to it, so
  // started programs write there too.
  close(file);
}

OutputToFile::~OutputToFile() {
  // Text still held by the stream must reach the file before the descriptor changes back.
  std::fflush(stdout);
  dup2(usual_, STDOUT_FILENO);
  close(usual_);
}

void OutputToFile::Print(std::string_view text) const {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) std::abort();
}

void UnsetEnvironment(const char* name) { unsetenv(name); }

bool RunsAsRoot() { return geteuid() == 0; }

bool AsNobody(const std::function<bool()>& work) {
  // Otherwise the child would inherit buffered text and might write it a second time.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    BecomeNobody();
    _exit(work() ? 0 : 1);
  }
  int status = 0;
  // A child that was killed, or that could not become nobody and left with 2, counts as false.
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

Ownership OwnershipOf(const std::filesystem::path& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return {};
  // The mask drops the file type, so 0100644 becomes 0644.
  return {.owner = status.st_uid, .group = status.st_gid, .mode = status.st_mode & 07777};
}

void SetOwnership(const std::filesystem::path& path, const Ownership& ownership) {
  // The owner goes first, because chown may clear the set-user and set-group bits that chmod then
  // sets.
  if (chown(path.c_str(), ownership.owner, ownership.group) != 0 ||
      chmod(path.c_str(), ownership.mode) != 0) {
    std::abort();
  }
}

std::map<std::string, std::string> ExtendedAttributes(const std::filesystem::path& path) {
  std::map<std::string, std::string> attributes;
  std::vector<char> names(65536);
  const ssize_t size = llistxattr(path.c_str(), names.data(), names.size());
  // Names are separated by zero bytes: after "user.a" at 0 the next starts at 7. An error gives -1
  // and so no attributes.
  for (ssize_t start = 0; start < size;) {
    const std::string name(names.data() + start);
    std::vector<char> value(65536);
    const ssize_t length = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (length >= 0) attributes[name].assign(value.data(), static_cast<std::size_t>(length));
    start += static_cast<ssize_t>(name.size()) + 1;
  }
  return attributes;
}

void SetExtendedAttribute(const std::filesystem::path& path, const std::string& name,
                          std::string_view value) {
  if (setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) != 0) std::abort();
}

HeldFile::HeldFile(const std::filesystem::path& path)
    : descriptor_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
  // Waits while another open of the file has the lock. Closing the descriptor gives it up.
  if (descriptor_ < 0 || flock(descriptor_, LOCK_EX) != 0) std::abort();
}

HeldFile::~HeldFile() { close(descriptor_); }

Spy::Spy(const std::filesystem::path& folder) {
  std::array<int, 2> report{};
  std::array<int, 2> ready{};
  if (pipe(report.data()) != 0 || pipe(ready.data()) != 0) std::abort();
  std::fflush(nullptr);
  child_ = fork();
  if (child_ == 0) {
    close(report[0]);
    BecomeNobody();
    Watch(folder, ready[1], report[1]);
  }
  // With its own write ends closed, the parent sees the end of a pipe once the child is gone,
  // instead of waiting for ever.
  close(report[1]);
  close(ready[1]);
  report_ = report[0];
  char signal = 0;
  // Blocks until the child watches. If it ended early, this reads 0 bytes and aborts.
  if (child_ < 0 || read(ready[0], &signal, 1) != 1) std::abort();
  close(ready[0]);
}

Spy::~Spy() { Finish(); }

std::string Spy::Finish() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    // Once the child is reaped nothing more can arrive, but what it sent still waits in the pipe.
    waitpid(child_, nullptr, 0);
    child_ = -1;
  }
  std::string bytes;
  std::array<char, 4096> buffer{};
  for (ssize_t count; report_ >= 0 && (count = read(report_, buffer.data(), buffer.size())) > 0;) {
    bytes.append(buffer.data(), static_cast<std::size_t>(count));
  }
  if (report_ >= 0) close(report_);
  // The destructor calls this again, and then finds neither child nor pipe and returns nothing.
  report_ = -1;
  return bytes;
}

}  // namespace qlm::test
