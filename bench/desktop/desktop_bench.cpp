// Start to the first drawn main window, a 900-row bet list fill, choosing an 18-runner race to
// its drawn race card and refilling an 18 x 18 odds matrix, each drawn by the real widgets
// (offscreen) beside the same work done headless (the model alone; for the race card, the
// engine's load of the race alone). The report ends with
// the goal: drawn ≤ 2 × headless + one frame (16 ms); the odds matrix drawn within one frame.
#include <QApplication>
#include <QFont>
#include <QPixmap>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>

#include "app/desktop/bet_list_view.h"
#include "app/desktop/desktop_session.h"
#include "app/desktop/odds_matrix_window.h"
#include "app/desktop/race_card_window.h"
#include "app/desktop/trio_popularity_window.h"
#include "common/drawn_vs_headless.h"
#include "patdata/readers/race.h"
#include "platform/fake/fake_platform.h"
#include "program/startup.h"

namespace {

namespace fs = std::filesystem;
using tw::AppServices;
using tw::AppState;
using tw::FakePlatform;
using tw::MainWindowServices;
using tw::bench::Measure;

const std::string kDemo = std::string(TW_SOURCE_DIR) + "/data/demo/";

struct Fixture {
  explicit Fixture(const fs::path& home) {
    state.programFolder = home;
    state.settings.PatDir() = kDemo;
    state.settings.OddsDir() = kDemo;
    state.settings.KsInfo = 1;
  }
  FakePlatform platform;
  AppState state;
  AppServices services{platform.dialogs, platform.clock, platform.help, {}, {}, {}};
  MainWindowServices more{platform.beeper, platform.progress, platform.archiver, platform.shell};
};

fs::path Home() {
  static const fs::path home = fs::temp_directory_path() / ("tw_bench_desktop_" + std::to_string(::getpid()));
  return home;
}

void BM_StartHeadless(benchmark::State& state) {
  Measure(state, "start_headless", [] {
    Fixture f(Home());
    f.services.ShowMainWindow = [&f](AppState& s) {
      auto frm = std::make_unique<tw::MainWindowModel>(s, f.services, f.more);
      // No settings file here: the folders are set as the file would set them.
      s.PatDir = s.OddsDir = kDemo;
      frm->LoadMeetingList();
      benchmark::DoNotOptimize(frm->Model().combo1Items.size());
    };
    tw::Main(f.state, f.services);
    f.state.instanceLock.reset();
  });
}

void BM_StartDrawn(benchmark::State& state) {
  Measure(state, "start_drawn", [] {
    Fixture f(Home());
    tw::DesktopSession session(f.services, f.more);
    tw::Main(f.state, f.services);
    f.state.PatDir = f.state.OddsDir = kDemo;
    session.MainModel()->LoadMeetingList();
    // The first drawn frame of the window.
    const QPixmap frame = session.Window()->grab();
    benchmark::DoNotOptimize(frame.cacheKey());
    f.state.instanceLock.reset();
  });
}

void Fill(tw::MainWindowModel& frm) {
  frm.Run(tw::MainCommand::NewBetList);
  for (int i = 0; i < 900; ++i)
    frm.AddBet(i % 2 ? "馬連" : "単勝", std::to_string(1 + i % 18), std::to_string(1 + (i + 5) % 18), "", "12.3");
  frm.UpdateBetTotals();
}

void BM_FillHeadless(benchmark::State& state) {
  Fixture f(Home());
  tw::MainWindowModel frm(f.state, f.services, f.more);
  frm.LoadMeetingList();
  frm.SelectMeeting(1);
  frm.SelectRace(11);
  Measure(state, "fill_headless", [&] {
    Fill(frm);
    benchmark::DoNotOptimize(frm.Bets().List().Size());
  });
}

// The real program's windows started on the demo day with its first meeting chosen.
struct DrawnDay {
  DrawnDay() {
    tw::Main(f.state, f.services);
    f.state.PatDir = f.state.OddsDir = kDemo;
    frm().LoadMeetingList();
    frm().SelectMeeting(1);
  }
  ~DrawnDay() { f.state.instanceLock.reset(); }
  tw::MainWindowModel& frm() { return *session.MainModel(); }

  Fixture f{Home()};
  tw::DesktopSession session{f.services, f.more};
};

void BM_FillDrawn(benchmark::State& state) {
  DrawnDay day;
  day.frm().SelectRace(11);
  Measure(state, "fill_drawn", [&] {
    Fill(day.frm());
    const QPixmap frame = day.session.Window()->grab();
    benchmark::DoNotOptimize(frame.cacheKey());
  });
}

// 東京 race 10 of the demo day: 18 runners with every file (card, weights, all odds, results).
constexpr int kFullRace = 10;

void BM_RaceLoadEngine(benchmark::State& state) {
  Fixture f(Home());
  f.state.PatDir = f.state.OddsDir = kDemo;
  tw::MainWindowModel frm(f.state, f.services, f.more);
  frm.LoadMeetingList();
  const std::string key = tw::RaceKeyFor(f.state.mainWindow.combo1Items.at(1), kFullRace);
  tw::RaceState race;
  Measure(state, "race_load", [&] {
    tw::LoadRace(race, key, false, tw::RaceFolders{kDemo, "", 0});
    benchmark::DoNotOptimize(race.RunnerCount);
  });
  if (race.RunnerCount != 18) state.SkipWithError("the demo race does not have 18 runners");
}

void BM_RaceCardDrawn(benchmark::State& state) {
  DrawnDay day;
  Measure(state, "race_card_drawn", [&] {
    day.frm().SelectRace(kFullRace);  // loads the race, fills the race card and shows it
    const QPixmap frame = day.session.RaceCard()->grab();
    benchmark::DoNotOptimize(frame.cacheKey());
  });
  if (day.frm().Race().RunnerCount != 18) state.SkipWithError("the demo race does not have 18 runners");
}

// The trio popularity list of the same race: all 816 trios filled and ranked by their odds, in the
// headless window alone and in the drawn window (filled and painted).
class NoBets : public tw::RaceCardHost {
 public:
  int RaceEntry() const override { return 0; }
  int RaceEntryCount() const override { return 0; }
  void ChooseRaceEntry(int) override {}
  bool AddBet(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view) override {
    return false;
  }
  void UpdateBetTotals() override {}
};

void BM_TrioListHeadless(benchmark::State& state) {
  Fixture f(Home());
  f.state.PatDir = f.state.OddsDir = kDemo;
  tw::MainWindowModel frm(f.state, f.services, f.more);
  frm.LoadMeetingList();
  tw::RaceState race;
  tw::LoadRace(race, tw::RaceKeyFor(f.state.mainWindow.combo1Items.at(1), kFullRace), false,
               tw::RaceFolders{kDemo, "", 0});
  NoBets host;
  tw::TrioPopularityModel trio(race, f.state.settings, f.platform.dialogs, host);
  Measure(state, "trio_list_headless", [&] {
    trio.ShowPopularityList();
    benchmark::DoNotOptimize(trio.Grid().Text(1, 2));
  });
  if (trio.Grid().DataRowCount() != 816) state.SkipWithError("the trio list does not have 816 rows");
}

void BM_TrioListDrawn(benchmark::State& state) {
  DrawnDay day;
  day.frm().SelectRace(kFullRace);
  day.session.RaceCard()->Model().Run(tw::RaceCardCommand::ShowTrioPopularity);
  tw::TrioPopularityWindow* window = day.session.TrioPopularity();
  if (window == nullptr) {
    state.SkipWithError("the trio popularity window did not open");
    return;
  }
  Measure(state, "trio_list_drawn", [&] {
    window->Model().Run(tw::TrioPopularityCommand::ShowPopularityList);
    const QPixmap frame = window->grab();
    benchmark::DoNotOptimize(frame.cacheKey());
  });
  if (window->Model().Grid().DataRowCount() != 816) state.SkipWithError("the trio list does not have 816 rows");
}

// The quinella matrix of an 18-runner race in its busiest arrangement (win order × summed
// quinella order, so both rankings run), refilled: by the model alone, and filled and drawn by the
// window offscreen.
struct MatrixRace {
  MatrixRace() {
    tw::LoadRace(race, "57A", false, tw::RaceFolders{kDemo, "", 0});
    settings.UmaOdds = 3;
  }
  tw::RaceState race;
  tw::Settings settings;
  NoBets host;
  tw::OddsMatrixModel matrix{tw::OddsMatrixKind::Quinella, race, settings, host};
};

void BM_MatrixFillHeadless(benchmark::State& state) {
  MatrixRace m;
  Measure(state, "matrix_headless", [&] {
    m.matrix.Fill();
    benchmark::DoNotOptimize(m.matrix.Grid().Text(18, 18));
  });
  if (m.matrix.Grid().RowCount() != 19) state.SkipWithError("the demo race does not have 18 runners");
}

void BM_MatrixFillDrawn(benchmark::State& state) {
  MatrixRace m;
  tw::OddsMatrixWindow window(m.matrix);
  window.show();
  QApplication::processEvents();
  Measure(state, "matrix_drawn", [&] {
    m.matrix.Fill();
    const QPixmap frame = window.grab();
    benchmark::DoNotOptimize(frame.cacheKey());
  });
  if (m.matrix.Grid().RowCount() != 19) state.SkipWithError("the demo race does not have 18 runners");
}

BENCHMARK(BM_StartHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FillHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FillDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RaceLoadEngine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_RaceCardDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_TrioListHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_TrioListDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_MatrixFillHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_MatrixFillDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

void Summary() {
  using tw::bench::PrintAgainstGoal;
  PrintAgainstGoal("start to drawn window", "start_drawn", "start_headless");
  PrintAgainstGoal("900-row bet list", "fill_drawn", "fill_headless");
  PrintAgainstGoal("race to drawn card", "race_card_drawn", "race_load");
  PrintAgainstGoal("816-row trio list", "trio_list_drawn", "trio_list_headless");
  PrintAgainstGoal("18 x 18 odds matrix", "matrix_drawn", "matrix_headless", true);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QFont::insertSubstitution(QString::fromUtf8("ＭＳ ゴシック"), "IPAGothic");
  QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic");
  QApplication::setFont(QFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 9));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Summary();
  std::error_code ec;
  fs::remove_all(Home(), ec);
  return 0;
}
