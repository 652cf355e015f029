#include <cstdint>

#include "fuzz/fuzzer.h"

namespace fs = std::filesystem;
using namespace qlm::test;

namespace {

/// Runs `action` in an empty folder, in memory where possible because packages are committed.
template <class Action>
void WithFreshEngine(Action action) {
  const ScratchFolder folder(fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path());
  Require(Quillmar.Init(SDL_INIT_NOPARACHUTE) == 1, "the engine starts");
  action();
  Quillmar.Quit();
}

}  // namespace

// A size from a file may be more than the machine has. That is the engine's to handle.
extern "C" const char* __asan_default_options() {  // NOLINT(bugprone-reserved-identifier)
  return "allocator_may_return_null=1:max_allocation_size_mb=64";
}

/// Writes the seeds into NAME_fuzzer.corpus, beside the program, and has libFuzzer use that.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::string corpus = fs::absolute((*argv)[0]).string() + ".corpus";
  static std::vector<char*> arguments(*argv, *argv + *argc);
  fs::create_directory(corpus);
  WithFreshEngine([] {
    int number = 0;
    for (const std::string& seed : Seeds()) {
      WriteFile(fs::path(corpus) / ("seed" + std::to_string(++number)), seed);
    }
  });

  const bool replays_files = *argc > 1 && arguments.back()[0] != '-';
  if (!replays_files) arguments.push_back(corpus.data());
  *argc = static_cast<int>(arguments.size());
  *argv = arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WithFreshEngine([&] { Try(std::string(data, data + size)); });
  return 0;
}
