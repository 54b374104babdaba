// The batch window for a 24-race day and the season window for 100 race days, each drawn by the
// real widgets (offscreen) beside the same report made headless, and the season run's peak
// resident memory for 100 race days against 10.
//
//   bench_reports [--cache DIR] [benchmark options]
//
// The day (東京 and 阪神, twelve races each) and the two seasons (10 and 100 race days, two venues
// a day, saved as the program saves days) are generated once into DIR (default: season-cache in
// the build folder) and reused by later runs. Reported in one run:
//   batch    Menu_YH(0) over the day: the batch run, its report and the drawn batch window, beside
//            the main-window model running the same command into the headless batch window model
//   season   the season window over 100 race days: run off the user-interface thread, polled,
//            grid and charts filled and drawn, beside RunSeasonFromArchives and the grid alone
//   memory   the season window's whole run in a child process over 10 and over 100 race days,
//            peak resident memory (getrusage ru_maxrss) of each
// The goals: drawn <= 2 x headless + one frame (16 ms); peak memory(100) <= 1.5 x peak memory(10).
#include <QApplication>
#include <QFont>
#include <QPixmap>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/desktop/day_verification_window.h"
#include "app/desktop/desktop_session.h"
#include "app/desktop/season_window.h"
#include "common/drawn_vs_headless.h"
#include "fixture/season_archives.h"
#include "platform/fake/fake_platform.h"
#include "platform/lzh/lzh_archiver.h"
#include "program/startup.h"
#include "windows/day_verification/day_verification_model.h"
#include "windows/season/season_view.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace tw;
using tw::bench::Measure;

fs::path& Cache() {
  static fs::path cache = TW_BENCH_CACHE;
  return cache;
}

fs::path Home() {
  static const fs::path home = fs::temp_directory_path() / ("tw_bench_reports_" + std::to_string(::getpid()));
  return home;
}

fixture::DayOptions FirstDay() {
  fixture::DayOptions first;
  first.date = "20260103";
  first.venues = {5, 9};
  first.races = 12;
  first.seed = 2026;
  return first;
}

// The 24-race day as the PAT software leaves it.
fs::path Day() {
  const fs::path day = Cache() / "day-24";
  if (!fs::exists(day / "day.json")) fixture::WriteDay(FirstDay(), day);
  return day;
}

// A season of days race days saved as archives.
fs::path Season(int days) {
  const fs::path folder = Cache() / ("season-" + std::to_string(days) + "d");
  const fs::path done = folder / ".complete";
  if (!fs::exists(done)) {
    fs::remove_all(folder);
    LzhArchiver archiver;
    fixture::WriteSeasonArchives(FirstDay(), days, folder, archiver);
    std::ofstream(done) << days << "\n";
  }
  return folder;
}

struct Fixture {
  Fixture() {
    state.programFolder = Home();
    state.settings.PatDir() = Day().string() + "/";
    state.settings.OddsDir() = Day().string() + "/";
    state.settings.KsInfo = 1;
  }
  void StartOnDay() {
    Main(state, services);
    state.PatDir = state.OddsDir = Day().string() + "/";
  }
  ~Fixture() { state.instanceLock.reset(); }
  FakePlatform platform;
  AppState state;
  AppServices services{platform.dialogs, platform.clock, platform.help, {}, {}, {}};
  MainWindowServices more{platform.beeper, platform.progress, platform.archiver, platform.shell};
};

constexpr MainCommand kBatchCommand = MainCommand::MainQuinella;  // 予想 > 本紙 > 馬連: the day's batch

void BM_BatchHeadless(benchmark::State& state) {
  Fixture f;
  std::unique_ptr<MainWindowModel> frm;
  std::unique_ptr<DayVerificationModel> zen;
  f.services.ShowMainWindow = [](AppState&) {};  // the model is made below, once the batch window is hooked up
  f.StartOnDay();
  ZenServices services;
  services.table = [&] { return frm->LastBatch(); };
  services.patType = [] { return 0; };
  services.programFolder = Home();
  zen = std::make_unique<DayVerificationModel>(f.state.settings, f.platform.dialogs, services);
  f.more.ShowDayVerification = [&](const DayVerificationContent& window) { zen->Show(window); };
  frm = std::make_unique<MainWindowModel>(f.state, f.services, f.more);
  frm->LoadMeetingList();
  Measure(state, "batch_headless", [&] {
    frm->Run(kBatchCommand);
    benchmark::DoNotOptimize(zen->Detail().RowCount());
  });
  if (zen->Detail().DataRowCount() != 24) state.SkipWithError("the batch did not report 24 races");
}

void BM_BatchDrawn(benchmark::State& state) {
  Fixture f;
  DesktopSession session(f.services, f.more);
  f.StartOnDay();
  session.MainModel()->LoadMeetingList();
  Measure(state, "batch_drawn", [&] {
    session.MainModel()->Run(kBatchCommand);
    const QPixmap frame = session.Batch()->grab();
    benchmark::DoNotOptimize(frame.cacheKey());
  });
  if (session.Batch() == nullptr || session.Batch()->Model().Detail().DataRowCount() != 24)
    state.SkipWithError("the batch window did not show 24 races");
}

struct NoProgress : Progress {
  void Open() override {}
  void SetLabel(const std::string&) override {}
  void SetMaximum(int) override {}
  void SetValue(int) override {}
  void OfferCancel(std::function<void()>) override {}
  void Close() override {}
};

constexpr int kSeasonDays = 100;

void BM_SeasonHeadless(benchmark::State& state) {
  const fs::path season = Season(kSeasonDays);
  GridModel grid;
  int races = 0;
  Measure(state, "season_headless", [&] {
    NoProgress progress;
    const SeasonResult result =
        RunSeasonFromArchives(SeasonJob{BatchModel::Hon, ReportKind::Quinella, season.string(), 0}, progress, {});
    FillSeasonGrid(grid, &result.summary);
    const SeasonCharts charts = SeasonChartsOf(result);
    benchmark::DoNotOptimize(charts.days.size());
    races = result.summary.total.races;
  });
  if (races != kSeasonDays * 24) state.SkipWithError("the season did not count every race");
}

// Runs the window over folder until the grid and charts are filled, at most ten minutes. True
// when the run finished.
bool RunSeasonWindow(SeasonWindow& window, const fs::path& folder) {
  return window.Run(folder.string()) && window.WaitForRun(600000) == SeasonRun::State::Finished;
}

void BM_SeasonDrawn(benchmark::State& state) {
  const fs::path season = Season(kSeasonDays);
  FakePlatform platform;
  SeasonWindow window(platform.dialogs);
  window.resize(900, 640);
  window.show();
  bool finished = true;
  Measure(state, "season_drawn", [&] {
    finished = RunSeasonWindow(window, season) && finished;
    const QPixmap frame = window.grab();
    benchmark::DoNotOptimize(frame.cacheKey());
  });
  if (!finished) state.SkipWithError("the season window's run did not finish");
}

BENCHMARK(BM_BatchHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BatchDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SeasonHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SeasonDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The child's side of the memory measure: the season window's whole run over one folder, then
// its peak resident memory in KiB on stdout.
int SeasonMemoryChild(const char* folder) {
  FakePlatform platform;
  SeasonWindow window(platform.dialogs);
  window.resize(900, 640);
  window.show();
  if (!RunSeasonWindow(window, folder)) return 1;
  const QPixmap frame = window.grab();
  benchmark::DoNotOptimize(frame.cacheKey());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}

// Peak resident memory (KiB) of a child run of this program over folder; -1 when it failed.
long SeasonPeakMemory(const fs::path& folder) {
  const fs::path out = Home() / "memory.txt";
  fs::create_directories(Home());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string flag = "--season-memory";
  std::string path = folder.string();
  char* argv[] = {self.data(), flag.data(), path.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  long kib = -1;
  std::ifstream(out) >> kib;
  return kib;
}

void Summary() {
  bench::PrintAgainstGoal("batch window, 24-race day", "batch_drawn", "batch_headless");
  bench::PrintAgainstGoal("season window, 100 race days", "season_drawn", "season_headless");

  const long small = SeasonPeakMemory(Season(10));
  const long large = SeasonPeakMemory(Season(kSeasonDays));
  if (small <= 0 || large <= 0) {
    std::printf("season peak memory: a child run failed\n");
    return;
  }
  const double ratio = double(large) / double(small);
  std::printf("season peak memory: 10 race days %ld KiB, 100 race days %ld KiB, ratio %.2f, goal <= 1.50: %s\n", small,
              large, ratio, ratio <= 1.5 ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--cache") == 0) Cache() = argv[i + 1];
  QApplication app(argc, argv);
  QFont::insertSubstitution(QString::fromUtf8("ＭＳ ゴシック"), "IPAGothic");
  QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic");
  QApplication::setFont(QFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 9));
  if (argc == 3 && std::strcmp(argv[1], "--season-memory") == 0) return SeasonMemoryChild(argv[2]);
  // --cache DIR is ours; the rest goes to the benchmark library.
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--cache") == 0 && i + 1 < argc) {
      ++i;
      continue;
    }
    rest.push_back(argv[i]);
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Summary();
  std::error_code ec;
  fs::remove_all(Home(), ec);
  return 0;
}
