// The rule simulator and the calibration of the discounted model over a season of saved race days,
// against the season backtest over the same archives.
//
//   bench_simulation [--days N] [--cache DIR] [benchmark options]
//
// A season of N race days (default 100; venues 東京 and 阪神, twelve races each: 2N archives and
// 24N races, 2,400 by default) is generated once into DIR/season-<N>d (default: season-cache in the
// build folder) and reused by later runs. Reported in one run:
//   BM_Season         RunSeason (what `tarnwick-cli batch --archives` runs), model 本紙, quinella report
//   BM_Simulate       RunSimulation of a rule over quinella, wide and trio with a value condition and
//                     Kelly stakes (what `tarnwick-cli simulate` runs)
//   BM_Calibrate      CalibrateSeason: every archive unpacked, its win odds and results read, gamma
//                     and delta fitted (goal: under 2 s for 2,400 races)
//   BM_Fit            FitDiscountedModel alone over the season's races, already read
//   BM_Comparison     season and simulation one after the other, several rounds:
//                     ratio = simulation / season (goal <= 1.1)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/simulation/calibration.h"
#include "analysis/simulation/simulator.h"
#include "analysis/verification/season.h"
#include "fixture/season_archives.h"
#include "platform/lzh/lzh_archiver.h"

namespace {

namespace fs = std::filesystem;
using namespace tw;

fs::path g_season;

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tw-bench-simulation-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Dir() const { return path_.string() + "/"; }
  fs::path Lzh() const { return path_ / "Lzh"; }

 private:
  fs::path path_;
};

fs::path EnsureSeason(const fs::path& cache, int days) {
  const fs::path folder = cache / ("season-" + std::to_string(days) + "d");
  if (fs::is_directory(folder)) return folder;
  fs::create_directories(cache);
  const fs::path partial = cache / ("partial-" + std::to_string(::getpid()));
  fs::remove_all(partial);
  fixture::DayOptions first;
  first.date = "20260103";
  first.venues = {5, 9};
  first.seed = 2026;
  LzhArchiver archiver;
  std::cerr << "generating " << days << " race days into " << folder << " ...\n";
  fixture::WriteSeasonArchives(first, days, partial, archiver);
  fs::rename(partial, folder);
  return folder;
}

// Each run in a fresh work folder. The season and the simulator read each archive into memory, as
// the commands do; the calibration unpacks into the work folder, as its command does.
struct Reading {
  ScratchFolder work;
  LzhArchiver archiver;
  BatchRunner runner{RaceFolders{"", work.Dir(), 0}};
  ArchiveExtractor Extractor() { return InMemoryExtractor(runner, ReadLzhFiles); }
  ArchiveExtractor DiskExtractor() {
    SavedOddsFolders folders;
    folders.SaveDir = work.Dir();
    folders.WorkDir = work.Lzh();
    return SavedOddsExtractor(folders, archiver);
  }
};

std::int64_t Season() {
  Reading r;
  const SeasonResult result =
      RunSeason(r.runner, BatchModel::Hon, ReportKind::Quinella, g_season.string(), r.Extractor(), nullptr);
  return result.summary.total.races;
}

const SimulationRule& Rule() {
  static const SimulationRule rule = ParseRule(
      "pools = quinella, wide, trio\nvalue = 1.05\nodds = 3-200\nfair = discounted\nstake = kelly 0.25\n"
      "bankroll = 200000\ncap = 5000\n");
  return rule;
}

std::int64_t Simulate() {
  Reading r;
  return RunSimulation(Rule(), r.runner, g_season.string(), r.Extractor(), nullptr).total.bets;
}

CalibrationFit Calibrate() {
  Reading r;
  return CalibrateSeason(r.runner.Folders(), g_season.string(), r.DiskExtractor(), nullptr).fit;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_Season(benchmark::State& state) {
  std::int64_t races = 0;
  for (auto _ : state) races = Season();
  state.counters["races"] = static_cast<double>(races);
}

void BM_Simulate(benchmark::State& state) {
  std::int64_t bets = 0;
  for (auto _ : state) bets = Simulate();
  state.counters["bets"] = static_cast<double>(bets);
}

void BM_Calibrate(benchmark::State& state) {
  CalibrationFit fit;
  for (auto _ : state) fit = Calibrate();
  state.counters["races"] = static_cast<double>(fit.races);
  state.counters["gamma"] = fit.gamma;
  state.counters["delta"] = fit.delta;
}

void BM_Fit(benchmark::State& state) {
  // The season's races read once, through the same hook.
  std::vector<FinishObservation> races;
  {
    Reading r;
    r.runner.SetRaceHook([&](const RaceState& race, const PredictionModel*) {
      if (auto o = ObserveFinish(race)) races.push_back(std::move(*o));
    });
    for (const std::string& file : ArchivesIn(g_season.string()))
      RunBatchFromArchiveFile(r.runner, BatchModel::Hon, file, r.DiskExtractor());
  }
  CalibrationFit fit;
  for (auto _ : state) fit = FitDiscountedModel(races);
  state.counters["races"] = static_cast<double>(fit.races);
}

void BM_Comparison(benchmark::State& state) {
  for (auto _ : state) {
    constexpr int kRounds = 5;
    double season = 0, simulation = 0;
    for (int i = 0; i < kRounds; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(Season());
      const auto t1 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(Simulate());
      const auto t2 = std::chrono::steady_clock::now();
      season += Seconds(t1 - t0);
      simulation += Seconds(t2 - t1);
    }
    state.counters["season_ms"] = season / kRounds * 1000.0;
    state.counters["simulate_ms"] = simulation / kRounds * 1000.0;
    state.counters["ratio"] = simulation / season;
  }
}

BENCHMARK(BM_Season)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Simulate)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Calibrate)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Fit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Comparison)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  int days = 100;
  fs::path cache = TW_BENCH_CACHE;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--days") == 0 && i + 1 < argc) {
      days = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--cache") == 0 && i + 1 < argc) {
      cache = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  try {
    g_season = EnsureSeason(cache, days);
  } catch (const std::exception& e) {
    std::cerr << "bench_simulation: " << e.what() << "\n";
    return 1;
  }
  std::cerr << "season: " << days << " race days in " << g_season << "\n";
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
