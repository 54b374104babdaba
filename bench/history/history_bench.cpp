// The odds history on a generated morning (tarnwick-fixture's morning: late money on a few runners
// of each race), with ratios against a baseline measured in the same run:
//   BM_StoreSnapshot    storing one 18-runner race's next snapshot (goal < 5 ms); baseline
//                       BM_WriteSnapshotFiles, writing the same files into a folder
//   BM_ReadSeries       reading one race's whole series of 200 snapshots, every pool (goal
//                       < 10 ms); baseline BM_ReadSeriesFiles, reading the same files from disk
//   BM_HistorySize      counters: history bytes, LZH bytes (each snapshot's files packed as one
//                       archive by the program's LZH writer) and size_ratio (goal <= 0.5)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "analysis/history/odds_history.h"
#include "fixture/morning.h"
#include "platform/lzh/lzh_archiver.h"

namespace fs = std::filesystem;

namespace {

fs::path g_root;
constexpr const char* kRace = "51C";  // the last race of the day: the longest morning
std::vector<tw::OddsSnapshot> g_series;
std::vector<fs::path> g_seriesFolders;
double g_storeMs = 0, g_writeMs = 0, g_readMs = 0, g_readFilesMs = 0;

tw::fixture::MorningOptions Morning(int stepMinutes, int fromMinute) {
  tw::fixture::MorningOptions o;
  o.day.date = "20261212";
  o.day.venues = {5};
  o.day.races = 12;
  o.day.resultsUpto = 12;
  o.day.seed = 2026;
  o.stepMinutes = stepMinutes;
  o.fromMinute = fromMinute;
  return o;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A minute-by-minute morning of the last race: its series of 200 snapshots, kept in memory and as
// one folder per snapshot on disk.
void Setup() {
  std::string pattern = (fs::temp_directory_path() / "tw-bench-history-XXXXXX").string();
  g_root = mkdtemp(pattern.data());
  tw::OddsHistory history(g_root / "minutes.sqlite");
  tw::fixture::StoreMorning(Morning(1, 9 * 60), history);
  g_series = history.Series("20261212", kRace);
  if (g_series.size() < 201) throw std::runtime_error("the morning has too few snapshots of the race");
  g_series.resize(201);
  for (std::size_t i = 0; i < g_series.size(); ++i) {
    const fs::path folder = g_root / "files" / std::to_string(i);
    fs::create_directories(folder);
    for (const auto& f : g_series[i].files) WriteFile(folder / f.name, f.bytes);
    g_seriesFolders.push_back(folder);
  }
}

// Each iteration stores the next snapshot of the race into a history that holds the ones before.
void BM_StoreSnapshot(benchmark::State& state) {
  const fs::path file = g_root / "store.sqlite";
  fs::remove(file);
  tw::OddsHistory history(file);
  std::size_t next = 0;
  for (auto _ : state) {
    tw::OddsSnapshot snapshot = g_series[next % 200];
    snapshot.head.id = 0;
    // Past the series, the same moments again on later days: always a new snapshot.
    snapshot.head.day = std::to_string(20261212 + next / 200);
    benchmark::DoNotOptimize(history.Store(snapshot));
    ++next;
  }
}

void BM_WriteSnapshotFiles(benchmark::State& state) {
  const fs::path folder = g_root / "write";
  fs::create_directories(folder);
  std::size_t next = 0;
  for (auto _ : state) {
    for (const auto& f : g_series[next % 200].files) WriteFile(folder / f.name, f.bytes);
    ++next;
  }
}

void BM_ReadSeries(benchmark::State& state) {
  tw::OddsHistory history(g_root / "minutes.sqlite", tw::OddsHistory::Access::ReadOnly);
  const std::int64_t last = g_series[199].head.id;
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto series = history.Series("20261212", kRace);
    // Only the first 200 count as the series read; the morning holds a few more.
    bytes = 0;
    for (const auto& s : series)
      if (s.head.id <= last)
        for (const auto& f : s.files) bytes += f.bytes.size();
    benchmark::DoNotOptimize(series);
  }
  state.counters["snapshots"] = 200;
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ReadSeriesFiles(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < 200; ++i)
      for (const auto& entry : fs::directory_iterator(g_seriesFolders[i])) bytes += ReadFile(entry.path()).size();
    benchmark::DoNotOptimize(bytes);
  }
}

template <typename Work>
double MeanMs(int runs, Work work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) work(i);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
}

// The ratios of the goals, measured side by side here.
void BM_Ratios(benchmark::State& state) {
  for (auto _ : state) {
    const fs::path file = g_root / "ratios.sqlite";
    fs::remove(file);
    tw::OddsHistory store(file);
    const fs::path folder = g_root / "ratios";
    fs::create_directories(folder);
    g_storeMs = MeanMs(200, [&](int i) { store.Store(g_series[static_cast<std::size_t>(i)]); });
    g_writeMs = MeanMs(200, [&](int i) {
      for (const auto& f : g_series[static_cast<std::size_t>(i)].files) WriteFile(folder / f.name, f.bytes);
    });
    tw::OddsHistory read(g_root / "minutes.sqlite", tw::OddsHistory::Access::ReadOnly);
    g_readMs = MeanMs(20, [&](int) { benchmark::DoNotOptimize(read.Series("20261212", kRace)); });
    g_readFilesMs = MeanMs(5, [&](int) {
      for (std::size_t i = 0; i < 200; ++i)
        for (const auto& entry : fs::directory_iterator(g_seriesFolders[i]))
          benchmark::DoNotOptimize(ReadFile(entry.path()));
    });
  }
  state.counters["store_ms"] = g_storeMs;
  state.counters["store_vs_write_files"] = g_storeMs / g_writeMs;
  state.counters["series_ms"] = g_readMs;
  state.counters["series_vs_read_files"] = g_readMs / g_readFilesMs;
}

// A morning of the whole day in ten-minute steps: the history's file against each snapshot's
// files packed as an LZH archive.
void BM_HistorySize(benchmark::State& state) {
  double historyBytes = 0, lzhBytes = 0, snapshots = 0;
  for (auto _ : state) {
    const fs::path file = g_root / "day.sqlite";
    fs::remove(file);
    std::vector<tw::SnapshotHead> heads;
    {
      tw::OddsHistory history(file);
      auto options = Morning(10, 9 * 60);
      options.day.venues = {5, 8};
      tw::fixture::StoreMorning(options, history);
      for (const auto& race : history.Races("20261212"))
        for (const auto& head : history.Snapshots("20261212", race)) heads.push_back(head);
      // The checkpoint folds the write-ahead journal into the file that is measured.
      history.QuickCheck();
    }
    historyBytes = static_cast<double>(fs::file_size(file));
    tw::OddsHistory history(file, tw::OddsHistory::Access::ReadOnly);
    tw::LzhArchiver archiver;
    lzhBytes = 0;
    for (const auto& head : heads) {
      const fs::path folder = g_root / "pack";
      fs::remove_all(folder);
      fs::create_directories(folder);
      const auto snapshot = history.Snapshot(head.id);
      for (const auto& f : snapshot->files) WriteFile(folder / f.name, f.bytes);
      const fs::path archive = g_root / "snapshot.lzh";
      fs::remove(archive);
      if (!archiver.MoveFolderIntoArchive(archive, folder).ok) throw std::runtime_error("cannot pack a snapshot");
      lzhBytes += static_cast<double>(fs::file_size(archive));
    }
    snapshots = static_cast<double>(heads.size());
  }
  state.counters["snapshots"] = snapshots;
  state.counters["history_bytes"] = historyBytes;
  state.counters["lzh_bytes"] = lzhBytes;
  state.counters["size_ratio"] = historyBytes / lzhBytes;
}

BENCHMARK(BM_StoreSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSnapshotFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSeries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSeriesFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratios)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HistorySize)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  Setup();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(g_root);
  return 0;
}
