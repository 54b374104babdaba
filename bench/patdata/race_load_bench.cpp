// Race loads beside the floor of reading the same files, in one run; prints each ratio.
//
//   build/bench/patdata/bench_race_load [benchmark options]
//
//   BM_DemoRaces_Load / BM_DemoRaces_RawRead
//       the 24 races of the demo day loaded with LoadRace (fresh readers each), against a C loop
//       that only opens, reads (one read into a buffer) and closes the files those loads read
//   BM_NoResults_Load/N / BM_NoResults_RawRead/N
//       an 18-runner race whose results file is missing, in a folder of N other files, against
//       the raw read of its six files: the ratio should not grow with N
//   BM_LoadRace / BM_LoadRace_RawRead
//       a full generated 18-runner race (seven files) with its win order built
// Times are CPU times (steadier than wall time on a shared machine).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "patdata/readers/race.h"
#include "race_files.h"
#ifdef TW_HAVE_RANKING
#include "analysis/ranking/race_odds_source.h"
#endif

namespace {

using tw::testing::TempFolder;

// Reads each file once as a C program would: open, one read into a buffer, close.
std::size_t RawRead(const std::vector<std::string>& paths) {
  static char buffer[1 << 16];
  std::size_t total = 0;
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) continue;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n > 0) total += static_cast<std::size_t>(n);
  }
  benchmark::DoNotOptimize(buffer);
  return total;
}

// The files a live load of key reads (the results file only when the win odds name one).
std::vector<std::string> FilesOfRace(const tw::RaceFolders& folders, const std::string& key) {
  std::vector<std::string> paths;
  for (const char* p : {"De-", "Ut-", "Zo-", "Uo-", "So-", "Yo-"}) paths.push_back(tw::LiveFileName(folders, p, key));
  tw::RaceState race;
  tw::LoadRace(race, key, false, folders);
  if (race.SeiLoaded) paths.push_back(tw::LiveFileName(folders, "Ks-", race.CurWak->SeiFile()));
  return paths;
}

// ---- the demo day ----

const std::vector<std::string>& DemoKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const char* venue : {"57", "87"})
      for (const char* race : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C"})
        k.push_back(std::string(venue) + race);
    return k;
  }();
  return keys;
}

const tw::RaceFolders& DemoFolders() {
  static const tw::RaceFolders folders{std::string(TW_DEMO_DIR) + "/", std::string(TW_DEMO_DIR) + "/", 0};
  return folders;
}

void BM_DemoRaces_Load(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& key : DemoKeys()) {
      tw::RaceState race;
      tw::LoadRace(race, key, false, DemoFolders());
      if (!race.WakLoaded) state.SkipWithError("demo race not loaded");
      benchmark::DoNotOptimize(race);
    }
  }
  state.counters["races"] = static_cast<double>(DemoKeys().size());
}

void BM_DemoRaces_RawRead(benchmark::State& state) {
  std::vector<std::string> paths;
  for (const std::string& key : DemoKeys())
    for (std::string& p : FilesOfRace(DemoFolders(), key)) paths.push_back(std::move(p));
  for (auto _ : state)
    if (RawRead(paths) == 0) state.SkipWithError("demo files missing");
  state.counters["files"] = static_cast<double>(paths.size());
}

// ---- a race without its results, in folders of several sizes ----

// A folder holding one generated race without its results file and others - 1 more files (other
// races' files), its time stamp an hour back, as a PAT folder between two writes.
const TempFolder& NoResultsFolder(int others) {
  static std::map<int, std::unique_ptr<TempFolder>> folders;
  auto& slot = folders[others];
  if (!slot) {
    slot = std::make_unique<TempFolder>();
    auto records = tw::testing::RaceRecords(0, 18);
    for (const char* p : {"De-", "Ut-", "Zo-", "Uo-", "So-", "Yo-"})
      slot->Write(std::string(p) + "52B.jra", records[p]);
    for (int i = 0; i < others; ++i) slot->Write("Ot-" + std::to_string(i) + ".jra", "x");
    const timespec old{::time(nullptr) - 3600, 0};
    const timespec times[2] = {old, old};
    ::utimensat(AT_FDCWD, slot->Dir().c_str(), times, 0);
  }
  return *slot;
}

void BM_NoResults_Load(benchmark::State& state) {
  const std::string dir = NoResultsFolder(static_cast<int>(state.range(0))).Dir();
  const tw::RaceFolders folders{dir, dir, 0};
  for (auto _ : state) {
    tw::RaceState race;
    tw::LoadRace(race, "52B", false, folders);
    if (!race.WakLoaded || race.SeiLoaded) state.SkipWithError("race not loaded as expected");
    benchmark::DoNotOptimize(race);
  }
}

void BM_NoResults_RawRead(benchmark::State& state) {
  const std::string dir = NoResultsFolder(static_cast<int>(state.range(0))).Dir();
  const std::vector<std::string> paths = FilesOfRace({dir, dir, 0}, "52B");
  for (auto _ : state)
    if (RawRead(paths) == 0) state.SkipWithError("files missing");
}

// ---- a full generated race with its win order ----

const TempFolder& FullRaceFolder() {
  static TempFolder dir;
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
  const tw::RaceFolders folders{FullRaceFolder().Dir(), FullRaceFolder().Dir(), 0};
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

void BM_LoadRace_RawRead(benchmark::State& state) {
  const std::string dir = FullRaceFolder().Dir();
  const std::vector<std::string> paths = FilesOfRace({dir, dir, 0}, "52B");
  for (auto _ : state)
    if (RawRead(paths) == 0) state.SkipWithError("files missing");
}

BENCHMARK(BM_DemoRaces_Load);
BENCHMARK(BM_DemoRaces_RawRead);
BENCHMARK(BM_NoResults_Load)->Arg(0)->Arg(1000)->Arg(5168);
BENCHMARK(BM_NoResults_RawRead)->Arg(0)->Arg(1000)->Arg(5168);
BENCHMARK(BM_LoadRace);
BENCHMARK(BM_LoadRace_RawRead);

// Keeps the mean CPU time per iteration of each benchmark (over its repetitions) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type != Run::RT_Iteration && r.aggregate_name != "mean") continue;
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
      Mean& m = (r.run_type == Run::RT_Iteration ? perIteration : means)[name];
      m.sum += r.GetAdjustedCPUTime();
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
  auto& times = reporter.perIteration.empty() ? reporter.means : reporter.perIteration;
  auto ratio = [&](const std::string& label, const std::string& ours, const std::string& floor, const char* goal) {
    const auto a = times.find(ours);
    const auto b = times.find(floor);
    if (a == times.end() || b == times.end() || b->second.value() <= 0) return;
    std::cout << "ratio " << label << ": " << ours << " / " << floor << " = " << a->second.value() / b->second.value()
              << " (goal " << goal << ")\n";
  };
  ratio("24 demo races", "BM_DemoRaces_Load", "BM_DemoRaces_RawRead", "<= 1.3");
  for (const char* n : {"0", "1000", "5168"})
    ratio(std::string("no results, ") + n + " other files", std::string("BM_NoResults_Load/") + n,
          std::string("BM_NoResults_RawRead/") + n, "<= 1.3, flat");
  ratio("full race with win order", "BM_LoadRace", "BM_LoadRace_RawRead", "<= 3");
  benchmark::Shutdown();
  return 0;
}
