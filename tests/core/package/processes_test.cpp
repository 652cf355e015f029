// Packages that other processes change at the same time, or that a process is killed while it
// changes.

#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "support/host.h"
#include "support/package_test.h"

namespace qlm::test {
namespace {

namespace fs = std::filesystem;

constexpr char kConfig[] = "config.xml";

/// Whether the system call `number` writes to a file or waits for its disk; its first argument
/// is then the descriptor.
bool ChangesAFile(std::uint64_t number) {
  constexpr std::array<long, 6> kCalls = {SYS_write,     SYS_pwrite64, SYS_pwritev,
                                          SYS_ftruncate, SYS_fsync,    SYS_fdatasync};
  return std::ranges::find(kCalls, static_cast<long>(number)) != kCalls.end();
}

/// Runs `work` in a child process and kills that as it enters its `step`-th system call that
/// writes to `path` or waits for its disk: every state that a kill can leave, one at a time.
/// @return Whether the work was done first.
template <class Work>
bool KillAtStep(const fs::path& path, int step, Work work) {
  const pid_t child = fork();
  if (child == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    raise(SIGSTOP);
    work();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  const fs::path target = fs::absolute(path);
  int steps = 0;
  for (int signal = 0;;) {
    ptrace(PTRACE_SYSCALL, child, nullptr, signal);
    waitpid(child, &status, 0);
    if (WIFEXITED(status) || WIFSIGNALED(status)) return true;
    signal = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
    __ptrace_syscall_info call{};
    if (signal != 0 || ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) <= 0 ||
        call.op != PTRACE_SYSCALL_INFO_ENTRY || !ChangesAFile(call.entry.nr)) {
      continue;
    }
    std::error_code error;
    const fs::path file = fs::read_symlink(
        "/proc/" + std::to_string(child) + "/fd/" + std::to_string(call.entry.args[0]), error);
    if (file != target || ++steps < step) continue;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
  }
}

/// Runs `work` in `count` child processes at once. @return How many of them failed.
template <class Work>
int RunTogether(int count, Work work) {
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t child = fork();
    if (child == 0) _exit(work(i) ? 0 : 1);
    children.push_back(child);
  }
  int failed = 0;
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  return failed;
}

using ::testing::AnyOf;

class OtherProcesses : public PackageTest {
 protected:
  static Quillmar_Main::sConfig Configuration(Uint16 width) {
    Quillmar_Main::sConfig config = Quillmar.config;
    config.resolutionx = width;
    return config;
  }

  static bool Save(const char* package, Uint16 width) {
    Quillmar_Main::sConfig config = Configuration(width);
    return Quillmar.SaveConfig(package, kConfig, &config) == 1;
  }

  /// The width that the package's configuration gives, or 0 when it cannot be read.
  static int SavedWidth(const char* package) {
    Quillmar_Main::sConfig config = Configuration(0);
    return Quillmar.LoadConfig(package, kConfig, &config) == 1 ? config.resolutionx : 0;
  }

  /// A package with a configuration of width 640 and another block.
  static void MakePackage(const char* path) {
    ASSERT_TRUE(Save(path, 640));
    const ScopedHandle package(IStuffDPF->Open(path));
    std::string data(5000, 'x');
    sDataBlock record{"other", "T", 1, static_cast<Uint32>(data.size()), 0, data.data()};
    ASSERT_GT(IStuffDPF->AddData(package.handle, &record), 0);
  }

  /// Whether the file passes the check of any reader, the engine's caches aside.
  static bool IsWhole(const char* path) {
    const std::string bytes = ReadFile(path);
    return bytes.size() >= 520 && bytes == Resealed(bytes);
  }

  struct ScopedHandle {
    explicit ScopedHandle(int opened) : handle(opened) {}
    ~ScopedHandle() { IStuffDPF->Close(handle); }
    int handle;
  };
};

TEST_F(OtherProcesses, AKillAtAnyStepOfASaveLeavesAPackageWithTheOldOrTheNewContent) {
  int step = 1;
  for (bool done = false; !done; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    const std::string path = "game" + std::to_string(step) + ".dpf";
    MakePackage(path.c_str());
    TakeLog();
    done = KillAtStep(path, step, [&] { Save(path.c_str(), 800); });

    // A user who may only read the package reads it as the kill left it.
    if (RunsAsRoot()) {
      EXPECT_TRUE(AsNobody([&] {
        const int width = SavedWidth(path.c_str());
        return width == 640 || width == 800;
      }));
    }
    const int width = SavedWidth(path.c_str());
    EXPECT_TRUE(width == 640 || width == 800) << width;
    EXPECT_TRUE(!done || width == 800);
    EXPECT_THAT(TakeLog(), Not(HasSubstr("corrupted")));
    EXPECT_TRUE(IsWhole(path.c_str()));
    const ScopedHandle package(IStuffDPF->Open(path.c_str()));
    sDataBlock other;
    EXPECT_EQ(IStuffDPF->LoadBlock(package.handle, "T", "other", &other), 5000);
    delete[] other.data;
  }
  EXPECT_GT(step, 6);  // Appending, noting, marking, sealing, and the disk's waits between.
}

TEST_F(OtherProcesses, AKillAtAnyMomentOfASaveLeavesAPackageThatOpens) {
  std::mt19937 random(20270102);
  std::uniform_int_distribution<int> delay(0, 3000);
  MakePackage(kPath);
  for (int attempt = 0; attempt < 200; ++attempt) {
    const pid_t child = fork();
    if (child == 0) {
      for (Uint16 width = 700;; ++width) Save(kPath, width);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_NE(SavedWidth(kPath), 0) << attempt;
  }
  EXPECT_THAT(TakeLog(), Not(HasSubstr("corrupted")));
  EXPECT_TRUE(IsWhole(kPath));
}

TEST_F(OtherProcesses, APackageThatTheGameHoldsOpenIsWholeWhenSaveConfigReturns) {
  MakePackage(kPath);
  const pid_t child = fork();
  if (child == 0) {
    IStuffDPF->Open(kPath);            // As a game that loads its resources on demand.
    _exit(Save(kPath, 1024) ? 0 : 1);  // Killed, in effect: nothing is closed.
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(IsWhole(kPath));
  EXPECT_EQ(SavedWidth(kPath), 1024);
}

TEST_F(OtherProcesses, WritersNeverCrossAndReadersNeverSeeAHalfChangedPackage) {
  MakePackage(kPath);
  constexpr int kWriters = 3;
  constexpr int kSaves = 100;
  const int failed = RunTogether(kWriters + 1, [](int process) {
    for (int i = 0; i < kSaves * (process == kWriters ? kWriters : 1); ++i) {
      const bool done = process == kWriters ? SavedWidth(kPath) != 0
                                            : Save(kPath, static_cast<Uint16>(1000 * process + i));
      if (!done) return false;
    }
    return true;
  });
  EXPECT_EQ(failed, 0);
  EXPECT_THAT(TakeLog(), Not(AnyOf(HasSubstr("corrupted"), HasSubstr("Error"))));
  EXPECT_TRUE(IsWhole(kPath));

  // One live configuration, the last one saved, and every other one deleted.
  const ScopedHandle package(IStuffDPF->Open(kPath));
  handle = package.handle;
  const std::vector<std::string> blocks = List();
  EXPECT_EQ(std::ranges::count(blocks, std::string(kConfig) + "/FILE"), 1);
  EXPECT_EQ(std::ranges::count(blocks, "?onfig.xml/DELETED"), kWriters * kSaves);
}

TEST_F(OtherProcesses, ProcessesThatMakeAPackageAtOnceAllSaveIntoIt) {
  for (int round = 0; round < 20; ++round) {
    const std::string path = "new" + std::to_string(round) + "/game.dpf";
    const int failed = RunTogether(4, [&](int process) {
      Quillmar_Main::sConfig config = Configuration(static_cast<Uint16>(100 + process));
      const std::string name = "config" + std::to_string(process) + ".xml";
      return Quillmar.SaveConfig(path.c_str(), name.c_str(), &config) == 1;
    });
    EXPECT_EQ(failed, 0);
    for (int process = 0; process < 4; ++process) {
      Quillmar_Main::sConfig config = Configuration(0);
      const std::string name = "config" + std::to_string(process) + ".xml";
      EXPECT_EQ(Quillmar.LoadConfig(path.c_str(), name.c_str(), &config), 1) << round;
      EXPECT_EQ(config.resolutionx, 100 + process);
    }
    EXPECT_TRUE(IsWhole(path.c_str()));
  }
}

TEST_F(OtherProcesses, OneOfTheProcessesThatOpenAnOldPackageAtOnceConvertsIt) {
  const BlockBytes block = {"block", "T", "data"};
  for (int round = 0; round < 10; ++round) {
    const ScratchFolder folder(fs::current_path());
    WriteFile(kPath, Version3Bytes(block.Version3()));
    const int failed = RunTogether(4, [](int) {
      const ScopedHandle package(IStuffDPF->Open(kPath));
      sDataBlock loaded;
      const bool read = IStuffDPF->LoadBlock(package.handle, "T", "block", &loaded) == 4;
      delete[] loaded.data;
      return read;
    });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(ListFiles(), (std::set<std::string>{"game.dpf", "game_v3.dpf"}));
    EXPECT_EQ(SealedBlocks(), block.Version4());
  }
}

}  // namespace
}  // namespace qlm::test
