// Batch prediction speed in races per second: the demo day and a generated season of race days
// (two venues, twelve races each), each beside a plain read of the files the batch reads.
//
//   bench_prediction_batch [--season-days N] [benchmark options]
//
// The season is generated once into a temporary folder (N race days, default 100) and removed
// at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "fixture/day_generator.h"
#include "patdata/meetings/meetings.h"
#include "windows/day_verification/day_verification_commands.h"

namespace {

namespace fs = std::filesystem;
using namespace tw;

struct Day {
  std::string folder;  // ends with "/"
  std::vector<BatchMeeting> meetings;
  // Only files starting Zo-, Uo-, So-, Yo- or Ks- are listed.
  std::vector<std::string> files;  // the files one batch reads
};

// main fills these before any benchmark runs.
std::vector<Day> g_demo;
std::vector<Day> g_season;

// The folder's reports become the batch meetings, and the day's matching files are listed for
// PlainRead.
Day LoadDay(const fs::path& folder) {
  Day day;
  day.folder = folder.string() + "/";
  MeetingTable table;
  LoadMeetingsFromReports(table, day.folder);
  day.meetings = BatchMeetingsOf(table);
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // rfind at position 0 is a starts-with test. The prefixes are distinct and all three
    // characters long, so a file is listed at most once.
    for (const char* prefix : {"Zo-", "Uo-", "So-", "Yo-", "Ks-"})
      if (name.rfind(prefix, 0) == 0) day.files.push_back(entry.path().string());
  }
  return day;
}

// A new runner is made for each day on each pass, so no state carries over between days or
// iterations.
void Batch(benchmark::State& state, const std::vector<Day>& days, BatchModel model) {
  long long races = 0;
  for (auto _ : state) {
    for (const Day& day : days) {
      BatchRunner runner(RaceFolders{day.folder, "", 0});
      runner.RunBatchFromPat(model, day.meetings, nullptr);
      races += runner.Table().BatchCount();
      benchmark::DoNotOptimize(runner.Table().Records.data());
    }
  }
  // kIsRate divides the total by elapsed time, giving races per second. races is per pass: for
  // example, 240 over 10 iterations reports 24.
  state.counters["races/s"] = benchmark::Counter(static_cast<double>(races), benchmark::Counter::kIsRate);
  state.counters["races"] = static_cast<double>(races) / static_cast<double>(state.iterations());
}

// Reads every file the batch reads, whole, and nothing else: the floor under the batch.
void PlainRead(benchmark::State& state, const std::vector<Day>& days) {
  // One race is counted for each Zo- file, so this races/s lines up with the batch's.
  long long races = 0, bytes = 0;
  std::string buffer;
  for (auto _ : state) {
    for (const Day& day : days) {
      for (const std::string& file : day.files) {
        std::ifstream in(file, std::ios::binary);
        // Each file is read whole into one reused buffer.
        buffer.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        bytes += static_cast<long long>(buffer.size());
        if (file.find("/Zo-") != std::string::npos) ++races;
      }
    }
  }
  state.counters["races/s"] = benchmark::Counter(static_cast<double>(races), benchmark::Counter::kIsRate);
  // SetBytesProcessed makes the library report bytes per second as well.
  state.SetBytesProcessed(bytes);
}

void BM_DemoBatchHon(benchmark::State& s) { Batch(s, g_demo, BatchModel::Hon); }
void BM_DemoBatchAna(benchmark::State& s) { Batch(s, g_demo, BatchModel::Ana); }
void BM_DemoPlainRead(benchmark::State& s) { PlainRead(s, g_demo); }
void BM_SeasonBatchHon(benchmark::State& s) { Batch(s, g_season, BatchModel::Hon); }
void BM_SeasonBatchAna(benchmark::State& s) { Batch(s, g_season, BatchModel::Ana); }
void BM_SeasonPlainRead(benchmark::State& s) { PlainRead(s, g_season); }

BENCHMARK(BM_DemoBatchHon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoBatchAna)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoPlainRead)->Unit(benchmark::kMillisecond);
// The season runs get at least two seconds of measuring each.
BENCHMARK(BM_SeasonBatchHon)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SeasonBatchAna)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SeasonPlainRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  int seasonDays = 100;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    // --season-days and its value are consumed here. A non-number gives 0 days. When the flag is
    // last, with no value, it goes on to the benchmark library.
    if (std::strcmp(argv[i], "--season-days") == 0 && i + 1 < argc) {
      seasonDays = std::atoi(argv[++i]);
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());

  g_demo.push_back(LoadDay(fs::path(TW_SOURCE_DIR) / "data" / "demo"));
  // The pid in the name keeps concurrent runs apart.
  const fs::path seasonFolder = fs::temp_directory_path() / ("tw_bench_season_" + std::to_string(::getpid()));
  tw::fixture::DayOptions first;
  first.date = "20260103";
  first.venues = {5, 8};
  first.seed = 2026;
  // The season starts on first's date, venues and seed. Each returned day folder is loaded once,
  // before timing.
  for (const fs::path& day : tw::fixture::WriteSeason(first, seasonDays, seasonFolder))
    g_season.push_back(LoadDay(day));
  std::cerr << "season: " << g_season.size() << " race days in " << seasonFolder << "\n";

  benchmark::Initialize(&restCount, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Only the generated season is removed. The demo folder is left as it is.
  fs::remove_all(seasonFolder);
  return 0;
}
