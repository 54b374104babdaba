// Loads one whole race (all seven files, 18 runners) into fresh readers and builds the win
// order, beside a plain read of the same seven files in the same run; prints the ratio.
//
//   build/bench/patdata/bench_race_load
#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <map>

#include "patdata/readers/race.h"
#include "race_files.h"
#ifdef TW_HAVE_RANKING
#include "analysis/ranking/race_odds_source.h"
#endif

namespace {

tw::testing::TempFolder& Folder() {
  static tw::testing::TempFolder dir;
  static bool written = false;
  if (!written) {
    auto records = tw::testing::RaceRecords(0, 18);
    for (const char* p : {"De-", "Ut-", "Zo-", "Uo-", "So-", "Yo-"}) dir.Write(std::string(p) + "52B.jra", records[p]);
    dir.Write("Ks-5942B.jra", records["Ks-"]);
    written = true;
  }
  return dir;
}

void BM_LoadRace(benchmark::State& state) {
  const tw::RaceFolders folders{Folder().Dir(), Folder().Dir(), 0};
  for (auto _ : state) {
    tw::RaceState race;
    tw::LoadRace(race, "52B", false, folders);
    if (!race.SeiLoaded || race.RunnerCount != 18) state.SkipWithError("race not loaded");
#ifdef TW_HAVE_RANKING
    tw::SortTable table;
    tw::WinOrder order;
    tw::BuildWinOrder(race, race.RunnerCount, table, order);
    benchmark::DoNotOptimize(order);
#endif
    benchmark::DoNotOptimize(race);
  }
}

void BM_PlainRead(benchmark::State& state) {
  const std::string dir = Folder().Dir();
  const char* const names[] = {"De-52B.jra", "Ut-52B.jra", "Zo-52B.jra",  "Uo-52B.jra",
                               "So-52B.jra", "Yo-52B.jra", "Ks-5942B.jra"};
  for (auto _ : state) {
    std::size_t total = 0;
    for (const char* name : names) {
      std::ifstream in(dir + name, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      total += bytes.size();
      benchmark::DoNotOptimize(bytes);
    }
    if (total == 0) state.SkipWithError("files missing");
  }
}

BENCHMARK(BM_LoadRace);
BENCHMARK(BM_PlainRead);

// Keeps the mean CPU time per iteration of each benchmark (over its repetitions) for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean") {
        // Both benchmarks report in the same unit; with only aggregates reported, their mean counts.
        Mean& m = (r.run_type == Run::RT_Iteration ? perIteration : means)[r.run_name.function_name];
        m.sum += r.GetAdjustedCPUTime();  // CPU time: steadier than wall time on a busy machine
        ++m.count;
      }
  }
  struct Mean {
    double sum = 0;
    int count = 0;
    double value() const { return count ? sum / count : 0; }
  };
  std::map<std::string, Mean> perIteration;
  std::map<std::string, Mean> means;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.perIteration.empty()) reporter.perIteration = reporter.means;
  const auto load = reporter.perIteration.find("BM_LoadRace");
  const auto plain = reporter.perIteration.find("BM_PlainRead");
  if (load != reporter.perIteration.end() && plain != reporter.perIteration.end() && plain->second.value() > 0)
    std::cout << "ratio LoadRace / PlainRead = " << load->second.value() / plain->second.value() << " (goal <= 3)\n";
  benchmark::Shutdown();
  return 0;
}
