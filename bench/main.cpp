// Runs the benchmarks, and then sets each one named CASE/Quillmar against the others of its case.

#include <Quillmar/Quillmar.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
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
    std::printf("\nThe engine's time as a multiple of its peers' (medians):\n");
    for (auto& [name, contenders] : times_) {
      auto ours = contenders.extract("Quillmar");
      if (!ours) continue;
      for (auto& [peer, times] : contenders) {
        std::printf("  %-28s %5.2f x %s\n", name.c_str(), Median(ours.mapped()) / Median(times),
                    peer.c_str());
      }
    }
  }

 private:
  static double Median(std::vector<double>& times) {
    std::ranges::sort(times);
    return times[times.size() / 2];
  }

  /// Seconds per iteration in each repetition, by case and contender.
  std::map<std::string, std::map<std::string, std::vector<double>>> times_;
};

}  // namespace

int main(int argc, char** argv) {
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
