// The season backtest over a folder of saved race days against lhasa merely unpacking them.
//
//   bench_backtest [--days N] [--cache DIR] [benchmark options]
//
// A season of N race days (default 100; venues 東京 and 阪神, twelve races each, so 2N archives)
// is generated once, as the program saves days, into DIR/season-<N>d (default: season-cache in
// the build folder) and reused by later runs. Reported in one run:
//   BM_Backtest     RunSeason (what `tarnwick-cli batch --archives` runs): every archive unpacked
//                   into memory and its twelve races predicted and verified
//   BM_BacktestThroughDisk  the same with every archive unpacked into the unpack folder through
//                   ExtractArchive and read back from disk
//   BM_LhasaUnpack  `lhasa xqfw=DIR ARCHIVE` once per archive (its time includes starting lhasa
//                   once per archive, as a script over the folder would)
//   BM_Comparison   BM_Backtest and lhasa, one after the other, five rounds: ratio = ours / lhasa
//                   in wall time, cpu_ratio in CPU time (ours: this process; lhasa: its children)
//                   (goal <= 0.4)
// Times are wall-clock times (lhasa works in child processes), and BM_Comparison adds CPU times.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/verification/season.h"
#include "fixture/season_archives.h"
#include "platform/lzh/lzh_archiver.h"
#include "windows/day_verification/day_verification_commands.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace tw;

fs::path g_season;                    // the folder of archives
std::vector<std::string> g_archives;  // its archives, in name order

// A fresh private folder, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tw-bench-backtest-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Generates the season into cache/season-<days>d unless a complete one is there.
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
  fs::rename(partial, folder);  // only a complete season gets the name
  return folder;
}

// Our whole backtest, as `batch --archives` and the season window run it: RunSeason with each
// archive unpacked into memory and its races read from there. Returns the races verified.
std::int64_t Backtest() {
  ScratchFolder work;
  const std::string dir = work.path().string() + "/";
  BatchRunner runner(RaceFolders{"", dir, 0});
  const ArchiveExtractor extract =
      InMemoryExtractor(runner, [](const fs::path& archive, std::vector<ArchiveFile>& files) {
        LzhArchiver archiver;
        return archiver.ReadFiles(archive, files);
      });
  const SeasonResult result =
      RunSeason(runner, BatchModel::Hon, ReportKind::Quinella, g_season.string(), extract, nullptr);
  if (result.archives.size() != g_archives.size()) throw std::runtime_error("backtest missed archives");
  return result.summary.total.races;
}

// The same season with every archive unpacked into the unpack folder and read back from disk (as
// a batch over one archive the user opens still does): a private work folder, RunSeason with the
// archive extractor of the saved-odds module, the work folder removed.
std::int64_t BacktestThroughDisk() {
  ScratchFolder work;
  const std::string dir = work.path().string() + "/";
  BatchRunner runner(RaceFolders{"", dir, 0});
  SavedOddsFolders folders;
  folders.SaveDir = dir;
  folders.WorkDir = work.path() / "Lzh";
  LzhArchiver archiver;
  const SeasonResult result = RunSeason(runner, BatchModel::Hon, ReportKind::Quinella, g_season.string(),
                                        SavedOddsExtractor(folders, archiver), nullptr);
  if (result.archives.size() != g_archives.size()) throw std::runtime_error("backtest missed archives");
  return result.summary.total.races;
}

// lhasa x of one archive into folder: posix_spawn with an argument list, no shell.
void LhasaExtract(const std::string& archive, const fs::path& folder) {
  // lhasa takes its command and options as one word: x (extract), q (quiet), f (overwrite),
  // w=DIR (into DIR).
  const std::string word = "xqfw=" + folder.string();
  std::vector<char*> argv = {const_cast<char*>("/usr/bin/lhasa"), const_cast<char*>(word.c_str()),
                             const_cast<char*>(archive.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start /usr/bin/lhasa: " + std::string(std::strerror(rc)));
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("lhasa x failed on " + archive);
}

// lhasa unpacking every archive of the season into one fresh folder.
std::uint64_t LhasaUnpackAll() {
  ScratchFolder out;
  for (const std::string& archive : g_archives) LhasaExtract(archive, out.path());
  std::uint64_t files = 0;
  for (const auto& item : fs::directory_iterator(out.path())) files += item.is_regular_file() ? 1 : 0;
  return files;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_Backtest(benchmark::State& state) {
  std::int64_t races = 0;
  for (auto _ : state) races = Backtest();
  state.counters["archives"] = static_cast<double>(g_archives.size());
  state.counters["races"] = static_cast<double>(races);
}

void BM_BacktestThroughDisk(benchmark::State& state) {
  std::int64_t races = 0;
  for (auto _ : state) races = BacktestThroughDisk();
  state.counters["archives"] = static_cast<double>(g_archives.size());
  state.counters["races"] = static_cast<double>(races);
}

void BM_LhasaUnpack(benchmark::State& state) {
  std::uint64_t files = 0;
  for (auto _ : state) files = LhasaUnpackAll();
  state.counters["archives"] = static_cast<double>(g_archives.size());
  state.counters["files"] = static_cast<double>(files);
}

// CPU seconds (user and system) of this process (RUSAGE_SELF) or of its waited-for children
// (RUSAGE_CHILDREN) so far.
double CpuSeconds(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_Comparison(benchmark::State& state) {
  for (auto _ : state) {
    constexpr int kRounds = 5;
    double ours = 0, lhasa = 0, oursCpu = 0, lhasaCpu = 0;
    for (int i = 0; i < kRounds; ++i) {
      const double self0 = CpuSeconds(RUSAGE_SELF);
      const auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(Backtest());
      const auto t1 = std::chrono::steady_clock::now();
      const double self1 = CpuSeconds(RUSAGE_SELF);
      const double children0 = CpuSeconds(RUSAGE_CHILDREN);
      benchmark::DoNotOptimize(LhasaUnpackAll());
      const auto t2 = std::chrono::steady_clock::now();
      ours += Seconds(t1 - t0);
      lhasa += Seconds(t2 - t1);
      oursCpu += self1 - self0;
      lhasaCpu += CpuSeconds(RUSAGE_CHILDREN) - children0;
    }
    state.counters["ours_ms"] = ours / kRounds * 1000.0;
    state.counters["lhasa_ms"] = lhasa / kRounds * 1000.0;
    state.counters["ratio"] = ours / lhasa;
    // CPU time: what the work itself costs, steady on a busy machine where wall times wait for a core.
    state.counters["ours_cpu_ms"] = oursCpu / kRounds * 1000.0;
    state.counters["lhasa_cpu_ms"] = lhasaCpu / kRounds * 1000.0;
    state.counters["cpu_ratio"] = oursCpu / lhasaCpu;
  }
}

BENCHMARK(BM_Backtest)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BacktestThroughDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_LhasaUnpack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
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
    g_archives = ArchivesIn(g_season.string());
  } catch (const std::exception& e) {
    std::cerr << "bench_backtest: " << e.what() << "\n";
    return 1;
  }
  std::cerr << "season: " << days << " race days, " << g_archives.size() << " archives in " << g_season << "\n";
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
