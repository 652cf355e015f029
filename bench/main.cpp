// Runs the benchmarks, and then sets each one named CASE/Quillmar against the others of its case.

#include <Quillmar/Quillmar.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    // Of repeated runs only their median, as the ratios below give their spread.
    std::vector<Run> shown;
    std::ranges::copy_if(runs, std::back_inserter(shown), [](const Run& run) {
      return run.repetitions <= 1 || run.aggregate_name == "median" || run.error_occurred;
    });
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.real_accumulated_time <= 0) continue;
      const std::string& name = run.run_name.function_name;
      const std::size_t slash = name.rfind('/');
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      times_[name.substr(0, slash) + " " + run.run_name.args][name.substr(slash + 1)].push_back(
          seconds);
    }
  }

  void Finalize() override {
    std::printf(
        "\nThe engine's time as a multiple of its peers' (medians; with repetitions, in brackets "
        "the ratios of their quartiles farthest apart):\n");
    for (auto& [name, contenders] : times_) {
      auto ours = contenders.extract("Quillmar");
      if (!ours) continue;
      const Spread mine = SpreadOf(ours.mapped());
      for (auto& [peer, times] : contenders) {
        const Spread theirs = SpreadOf(times);
        std::printf("  %-30s %5.2f x %s", name.c_str(), mine.median / theirs.median, peer.c_str());
        if (ours.mapped().size() > 1 && times.size() > 1) {
          std::printf(" (%.2f to %.2f, of %zu and %zu runs)", mine.lower / theirs.upper,
                      mine.upper / theirs.lower, ours.mapped().size(), times.size());
        }
        std::printf("\n");
      }
    }
  }

 private:
  struct Spread {
    double lower;  ///< The first quartile.
    double median;
    double upper;  ///< The third quartile.
  };

  static Spread SpreadOf(std::vector<double>& times) {
    std::ranges::sort(times);
    const std::size_t quarter = times.size() / 4;
    return {times[quarter], times[times.size() / 2], times[times.size() - 1 - quarter]};
  }

  /// Seconds per iteration in each repetition, by case and contender.
  std::map<std::string, std::map<std::string, std::vector<double>>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // The machine's speed drifts: unless told otherwise, the contenders of a case take turns, nine
  // times each, so that each ratio compares runs made side by side.
  std::vector<char*> arguments(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=9";
  char interleaving[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + std::min(argc, 1), {repetitions, interleaving});
  argc = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  argv = arguments.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=dummy"));
  ILogSystem.Init(nullptr, LOG_STDOUT, 2, nullptr);
  if (Quillmar.Init(SDL_INIT_VIDEO) < 0) return 1;
  ILogSystem.Init(nullptr, 0, 0, nullptr);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  Quillmar.Quit();
  return 0;
}
