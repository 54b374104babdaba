// The ledger's speed goals, in one run:
//   - a day of 500 bets (three venues, twelve races each, every pool) settled by the pure rule, and
//     through a ledger file (read the open bets, settle, write each result): goal under 50 ms;
//   - the 収支 window over 20,000 bets: the window made, filled and painted beside the headless
//     model's fill alone; goal: drawn within one frame (16 ms) of the headless work.
// The report ends with one line per goal (measured, goal, ratio).
#include <QApplication>
#include <QFont>
#include <QPixmap>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "app/desktop/ledger_window.h"
#include "common/drawn_vs_headless.h"
#include "platform/fake/fake_dialogs.h"

namespace {

namespace fs = std::filesystem;
using tw::bench::Means;
using tw::bench::Measure;

// Both Day and Bets index this list, and both use races 1 to 12, so every generated bet names a
// race that Day gives an outcome for.
const char* const kVenues[] = {"東京", "京都", "福島"};

// The outcome of each race of the day: a winner, the place horses, one entry per pool, a dead heat
// for first in every fifth race, a scratched horse in every seventh.
std::vector<tw::RaceOutcome> Day(const std::string& date) {
  // 3 venues times 12 races gives 36 outcomes, each with a distinct RaceId.
  std::vector<tw::RaceOutcome> races;
  for (const char* venue : kVenues) {
    for (int r = 1; r <= 12; ++r) {
      tw::RaceOutcome o;
      o.race = tw::RaceId{date, venue, r};
      o.hasResults = true;
      // Three horse numbers in 1 to 16 are derived from the race number. For example, r = 3 gives
      // a = 4, b = 16, c = 5. When r is a multiple of 4, (r * 5) % 16 + 1 equals a, so b moves on:
      // r = 4 gives a = 5, b = 7, c = 13.
      const int a = r % 16 + 1, b = (r * 5) % 16 + 1 == a ? a % 16 + 2 : (r * 5) % 16 + 1, c = (a + b) % 16 + 1;
      // This returns a reference into o.payouts indexed by the pool, so the assignments below
      // write straight into the outcome.
      auto pool = [&o](tw::BetPool p) -> std::vector<tw::PayoutEntry>& { return o.payouts[static_cast<int>(p)]; };
      pool(tw::BetPool::Win) = {{{a}, "350"}};
      // Every fifth race adds a second Win entry with its own payout.
      if (r % 5 == 0) pool(tw::BetPool::Win).push_back({{b}, "1,120"});
      pool(tw::BetPool::Place) = {{{a}, "150"}, {{b}, "290"}, {{c}, "410"}};
      // Horse numbers fold into brackets as (n + 1) / 2, the same rule Bets uses. For example, a =
      // 4 and b = 16 give brackets 2 and 8.
      pool(tw::BetPool::BracketQuinella) = {{{(a + 1) / 2, (b + 1) / 2}, "880"}};
      pool(tw::BetPool::Quinella) = {{{a, b}, "2,340"}};
      pool(tw::BetPool::Wide) = {{{a, b}, "760"}, {{a, c}, "1,050"}, {{b, c}, "1,980"}};
      pool(tw::BetPool::Exacta) = {{{a, b}, "4,410"}};
      pool(tw::BetPool::Trio) = {{{a, b, c}, "12,870"}};
      if (r % 7 == 0) o.scratched = {16};
      races.push_back(std::move(o));
    }
  }
  return races;
}

// The bets are drawn from the caller's generator, so a fixed seed gives the same list on every
// run.
std::vector<tw::LedgerEntry> Bets(const std::string& date, int count, std::mt19937& random) {
  std::vector<tw::LedgerEntry> bets;
  std::uniform_int_distribution<int> venue(0, 2), race(1, 12), horse(1, 16), pool(0, 6), amount(1, 30);
  for (int i = 0; i < count; ++i) {
    tw::LedgerEntry e;
    e.placedAt = date + " 10:00:00";
    e.race = tw::RaceId{date, kVenues[venue(random)], race(random)};
    e.pool = tw::kBetPools[static_cast<std::size_t>(pool(random))];
    // NumbersIn sets how many numbers the pool takes. Each number is drawn on its own.
    for (int k = 0; k < tw::NumbersIn(e.pool); ++k) {
      int n = horse(random);
      // Bracket pools get brackets 1 to 8, folded the same way as Day.
      if (e.pool == tw::BetPool::BracketQuinella) n = (n + 1) / 2;
      e.numbers[static_cast<std::size_t>(k)] = n;
    }
    // The stake is 100 to 3,000 in steps of 100.
    e.amount = 100 * amount(random);
    e.odds = 5.0;
    // "20240526" becomes the target "24052601.bet".
    e.target = date.substr(2) + "01.bet";
    bets.push_back(std::move(e));
  }
  return bets;
}

fs::path Folder() {
  // The folder is computed once per process and named by its pid. main removes it at the end.
  static const fs::path folder = fs::temp_directory_path() / ("tw_bench_ledger_" + std::to_string(::getpid()));
  return folder;
}

void BM_SettleDayPure(benchmark::State& state) {
  std::mt19937 random(7);
  const std::vector<tw::RaceOutcome> races = Day("20240526");
  const std::vector<tw::LedgerEntry> bets = Bets("20240526", 500, random);
  Measure(state, "settle_pure", [&] {
    std::int64_t returned = 0;
    // Each bet is matched by scanning all 36 outcomes, and only its own race settles. The returns
    // are summed and passed to DoNotOptimize so the work is kept.
    for (const tw::LedgerEntry& e : bets)
      for (const tw::RaceOutcome& o : races)
        if (o.race == e.race) returned += tw::Settle(e.Bet(), &o).returnYen;
    benchmark::DoNotOptimize(returned);
  });
}

void BM_SettleDayLedger(benchmark::State& state) {
  std::mt19937 random(7);
  const std::vector<tw::RaceOutcome> races = Day("20240526");
  std::vector<tw::KnownOutcome> known;
  for (const tw::RaceOutcome& o : races) known.push_back({o.race, o});
  fs::create_directories(Folder());
  const fs::path file = Folder() / "settle.sqlite";
  double total = 0;
  // Only the time from just before SettleWith to just after it is reported. Making the file and
  // recording the bets are not timed.
  for (auto _ : state) {
    // Each iteration starts from a new file that holds only this iteration's 500 open bets, which
    // the check below counts on.
    fs::remove(file);
    tw::Ledger ledger(file);
    // random is not reseeded, so each iteration records a different set of 500 bets.
    std::vector<tw::LedgerEntry> bets = Bets("20240526", 500, random);
    ledger.Record(bets);
    const auto start = std::chrono::steady_clock::now();
    tw::SettleReport report;
    tw::SettleWith(ledger, known, report);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (report.settled != 500) state.SkipWithError("not every bet was settled");
    state.SetIterationTime(seconds);
    total += seconds;
  }
  // This stores the mean seconds per iteration under the key that Summary reads.
  Means()["settle_ledger"] = {total / static_cast<double>(state.iterations()), 0};
}

std::vector<tw::LedgerEntry> Season() {
  // 20,000 bets over 80 race days, settled by the rule against each day's outcomes.
  static const std::vector<tw::LedgerEntry> season = [] {
    std::mt19937 random(11);
    std::vector<tw::LedgerEntry> all;
    for (int day = 0; day < 80; ++day) {
      char date[16];
      // There are 8 days a month, three days apart. Day 0 is "20240101", day 9 is "20240204" and
      // day 79 is "20241022". 80 days times 250 bets gives 20,000.
      std::snprintf(date, sizeof date, "2024%02d%02d", 1 + day / 8, 1 + (day % 8) * 3);
      const std::vector<tw::RaceOutcome> races = Day(date);
      for (tw::LedgerEntry& e : Bets(date, 250, random)) {
        for (const tw::RaceOutcome& o : races) {
          if (!(o.race == e.race)) continue;
          // The settlement's status and return are copied onto the entry, so the window gets bets
          // that are already settled.
          const tw::Settlement s = tw::Settle(e.Bet(), &o);
          e.status = s.status;
          e.returnYen = s.returnYen;
          e.payoutPer100 = s.payoutPer100;
        }
        all.push_back(std::move(e));
      }
    }
    return all;
  }();
  return season;
}

void BM_LedgerWindowHeadless(benchmark::State& state) {
  const std::vector<tw::LedgerEntry> season = Season();
  tw::FakeDialogs dialogs;
  Measure(state, "ledger_headless", [&] {
    // The model is built inside the timed body, so its construction counts as part of the headless
    // work.
    tw::LedgerWindowModel model(tw::LedgerWindowServices{dialogs, Folder() / "none.sqlite", {}, ""});
    model.Show(season);
    benchmark::DoNotOptimize(model.Bets().DataRowCount());
  });
}

void BM_LedgerWindowDrawn(benchmark::State& state) {
  const std::vector<tw::LedgerEntry> season = Season();
  tw::FakeDialogs dialogs;
  Measure(state, "ledger_drawn", [&] {
    tw::LedgerWindowModel model(tw::LedgerWindowServices{dialogs, Folder() / "none.sqlite", {}, ""});
    // The window is built on the model before Show, so the fill happens with the window attached.
    tw::LedgerWindow window(model);
    model.Show(season);
    window.show();
    // grab paints the window into a pixmap, which forces a full draw under the offscreen platform.
    const QPixmap frame = window.grab();
    benchmark::DoNotOptimize(frame.width());
    window.close();
  });
}

// With manual time, the reported times are the ones Measure or SetIterationTime supply. Each
// benchmark runs a fixed number of iterations.
BENCHMARK(BM_SettleDayPure)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SettleDayLedger)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LedgerWindowHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LedgerWindowDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// This prints one goal row. For example, 40 ms against 50 ms gives ratio 0.80, met.
void Against(const char* what, double measured, double goal) {
  std::printf("%-40s %9.2f ms  goal <= %9.2f ms  ratio %.2f: %s\n", what, measured, goal, measured / goal,
              measured <= goal ? "met" : "NOT met");
}

void Summary() {
  auto& m = Means();
  std::printf("\n");
  // The means are in seconds, so they are scaled to ms. A row is printed only when its benchmark
  // ran and stored a mean.
  if (m.count("settle_pure")) Against("500 bets settled (rule)", m["settle_pure"].wall * 1000, 50);
  if (m.count("settle_ledger")) Against("500 bets settled (ledger file)", m["settle_ledger"].wall * 1000, 50);
  // The drawn goal follows the measured headless mean. For example, 120 ms headless gives a goal
  // of 136 ms.
  if (m.count("ledger_drawn") && m.count("ledger_headless"))
    Against("収支 window, 20,000 bets, drawn", m["ledger_drawn"].wall * 1000, m["ledger_headless"].wall * 1000 + 16);
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform is the default, so the run needs no display. A platform that is already
  // set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The fonts the windows name are mapped to IPA fonts.
  QFont::insertSubstitution(QString::fromUtf8("ＭＳ ゴシック"), "IPAGothic");
  QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic");
  QApplication::setFont(QFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 9));
  // QApplication must exist before any benchmark builds a widget.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Summary runs after all benchmarks, because it reads the means they stored.
  Summary();
  std::error_code ec;
  // The error_code overload keeps a cleanup failure from throwing at exit.
  fs::remove_all(Folder(), ec);
  return 0;
}
