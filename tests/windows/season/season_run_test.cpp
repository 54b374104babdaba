#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/verification/report_format.h"
#include "fixture/season_archives.h"
#include "platform/lzh/lzh_archiver.h"
#include "platform/progress.h"
#include "run_program.h"
#include "windows/season/season_run.h"
#include "windows/season/season_view.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using tw::testing::ReadAll;
using tw::testing::RunProgram;

// A season of six race days (two venues each: twelve archives), made once for all tests.
class SeasonRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new fs::path(fs::temp_directory_path() / ("tw_season_run_" + std::to_string(::getpid())));
    fs::remove_all(*root_);
    fixture::DayOptions first;
    first.date = "20260103";
    first.venues = {5, 9};
    first.seed = 2026;
    LzhArchiver archiver;
    fixture::WriteSeasonArchives(first, 6, *root_ / "season", archiver);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete root_;
  }
  static fs::path Season() { return *root_ / "season"; }
  static SeasonJob Job(const fs::path& folder) {
    return SeasonJob{BatchModel::Hon, ReportKind::Quinella, folder.string(), 0};
  }

  static fs::path* root_;
};
fs::path* SeasonRunTest::root_ = nullptr;

nlohmann::json LineJson(const SeasonLine& l) {
  return {{"venue", l.venue},
          {"races", l.races},
          {"hits", l.hits},
          {"purchase", l.purchase},
          {"payout", l.payout},
          {"hitRate", l.HitRate()},
          {"returnRate", l.ReturnRate()}};
}

TEST_F(SeasonRunTest, SummaryGridAndChartsEqualTheBatchCommand) {
  SeasonRun run;
  ASSERT_TRUE(run.Start(Job(Season())));
  ASSERT_EQ(run.Wait(), SeasonRun::State::Finished) << run.Error();
  ASSERT_TRUE(run.Result().has_value());
  const SeasonResult& result = *run.Result();
  EXPECT_EQ(run.Done(), 12);
  EXPECT_EQ(run.Total(), 12);
  EXPECT_FALSE(result.stopped);

  const fs::path out = *root_ / "batch.json";
  ASSERT_EQ(
      RunProgram({TW_CLI_PROGRAM, "batch", "--archives", Season().string(), "--model", "hon", "--report", "quinella"},
                 out),
      0);
  const nlohmann::json cli = nlohmann::json::parse(ReadAll(out));
  nlohmann::json venues = nlohmann::json::array();
  for (const SeasonLine& l : result.summary.venues) venues.push_back(LineJson(l));
  EXPECT_EQ(venues, cli["season"]["venues"]);
  EXPECT_EQ(LineJson(result.summary.total), cli["season"]["total"]);
  ASSERT_EQ(cli["season"]["venues"].size(), 2u);
  EXPECT_GT(result.summary.total.races, 0);

  // The grid shows the same figures: one row per venue, then the total.
  GridModel grid;
  FillSeasonGrid(grid, &result.summary);
  ASSERT_EQ(grid.DataRowCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json& line = i < 2 ? cli["season"]["venues"][i] : cli["season"]["total"];
    const int row = grid.FixedRows() + i;
    EXPECT_EQ(grid.Text(row, kSeasonVenue), line["venue"].get<std::string>());
    EXPECT_EQ(grid.Text(row, kSeasonRaces), std::to_string(line["races"].get<std::int64_t>()));
    EXPECT_EQ(grid.Text(row, kSeasonHits), std::to_string(line["hits"].get<std::int64_t>()));
    EXPECT_EQ(grid.Text(row, kSeasonPurchase), FormatThousands(line["purchase"].get<std::int64_t>()));
    EXPECT_EQ(grid.Text(row, kSeasonPayout), FormatThousands(line["payout"].get<std::int64_t>()));
    EXPECT_EQ(grid.Text(row, kSeasonHitRate), line["hitRate"].get<std::string>());
    EXPECT_EQ(grid.Text(row, kSeasonReturnRate), line["returnRate"].get<std::string>());
  }
  EXPECT_EQ(grid.Text(grid.FixedRows() + 2, kSeasonVenue), "合計");

  // Charts: six race days in order, the last cumulative profit is the season's; rates per venue.
  const SeasonCharts charts = SeasonChartsOf(result);
  ASSERT_EQ(charts.days.size(), 6u);
  EXPECT_EQ(charts.days.front().day, "20260103");
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < charts.days.size(); ++i) {
    if (i > 0) EXPECT_LT(charts.days[i - 1].day, charts.days[i].day);
    sum += charts.days[i].profit;
    EXPECT_EQ(charts.days[i].cumulative, sum);
  }
  EXPECT_EQ(sum, result.summary.total.payout - result.summary.total.purchase);
  ASSERT_EQ(charts.venues.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const SeasonLine& l = result.summary.venues[i];
    EXPECT_EQ(charts.venues[i].venue, l.venue);
    EXPECT_DOUBLE_EQ(charts.venues[i].hitRate, double(l.hits) / double(l.races) * 100.0);
    EXPECT_DOUBLE_EQ(charts.venues[i].returnRate, double(l.payout) / double(l.purchase) * 100.0);
  }
}

// Every other model and report gives the command tool's season too (本紙 馬連 is checked above,
// with the grid and charts).
TEST_F(SeasonRunTest, EveryModelAndReportEqualsTheBatchCommand) {
  struct Case {
    BatchModel model;
    ReportKind report;
    const char* modelArg;
    const char* reportArg;
  };
  const Case cases[] = {
      {BatchModel::Hon, ReportKind::Exacta, "hon", "exacta"},
      {BatchModel::Hon, ReportKind::Trio, "hon", "trio"},
      {BatchModel::Ana, ReportKind::Quinella, "ana", "quinella"},
      {BatchModel::Ana, ReportKind::Exacta, "ana", "exacta"},
      {BatchModel::Ana, ReportKind::Trio, "ana", "trio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.modelArg) + " " + c.reportArg);
    SeasonRun run;
    ASSERT_TRUE(run.Start(SeasonJob{c.model, c.report, Season().string(), 0}));
    ASSERT_EQ(run.Wait(), SeasonRun::State::Finished) << run.Error();
    const SeasonSummary& summary = run.Result()->summary;

    const fs::path out = *root_ / (std::string("batch_") + c.modelArg + "_" + c.reportArg + ".json");
    ASSERT_EQ(RunProgram({TW_CLI_PROGRAM, "batch", "--archives", Season().string(), "--model", c.modelArg, "--report",
                          c.reportArg},
                         out),
              0);
    const nlohmann::json cli = nlohmann::json::parse(ReadAll(out));
    nlohmann::json venues = nlohmann::json::array();
    for (const SeasonLine& l : summary.venues) venues.push_back(LineJson(l));
    EXPECT_EQ(venues, cli["season"]["venues"]);
    EXPECT_EQ(LineJson(summary.total), cli["season"]["total"]);
    EXPECT_GT(summary.total.purchase, 0);
  }
}

// Cancel asked for after the second archive: the run stops before the third, hands over nothing,
// and the next run starts from zero and gives the whole season.
TEST_F(SeasonRunTest, CancelLeavesNoResultAndTheNextRunStartsClean) {
  SeasonRun* self = nullptr;
  int archivesSeenAtStop = -1;
  SeasonRun run([&](const SeasonJob& job, Progress& progress, const std::function<bool()>& stop) {
    std::function<bool()> stopAfterTwo = [&, stop] {
      if (self->Done() == 2 && !self->CancelRequested()) self->Cancel();
      if (stop()) {
        archivesSeenAtStop = self->Done();
        return true;
      }
      return false;
    };
    return RunSeasonFromArchives(job, progress, stopAfterTwo);
  });
  self = &run;
  ASSERT_TRUE(run.Start(Job(Season())));
  EXPECT_FALSE(run.Start(Job(Season())) && run.Running());
  EXPECT_EQ(run.Wait(), SeasonRun::State::Cancelled);
  EXPECT_EQ(archivesSeenAtStop, 2);
  EXPECT_EQ(run.Done(), 2);
  EXPECT_EQ(run.Total(), 12);
  EXPECT_FALSE(run.Result().has_value());
  EXPECT_TRUE(run.Error().empty());

  SeasonRun plain;
  ASSERT_TRUE(plain.Start(Job(Season())));
  ASSERT_EQ(plain.Wait(), SeasonRun::State::Finished);

  // A cancel right after the start (before or after the last archive, the run counts as
  // cancelled), then the same object runs the whole season from zero.
  SeasonRun again;
  ASSERT_TRUE(again.Start(Job(Season())));
  again.Cancel();
  const SeasonRun::State s = again.Wait();
  EXPECT_EQ(s, SeasonRun::State::Cancelled);
  EXPECT_FALSE(again.Result().has_value());
  ASSERT_TRUE(again.Start(Job(Season())));
  EXPECT_EQ(again.Done(), 0);
  ASSERT_EQ(again.Wait(), SeasonRun::State::Finished);
  EXPECT_EQ(again.Done(), 12);
  ASSERT_TRUE(again.Result().has_value());
  EXPECT_EQ(LineJson(again.Result()->summary.total), LineJson(plain.Result()->summary.total));
  EXPECT_EQ(again.Result()->archives.size(), 12u);
}

// A damaged archive, an archive of another kind: listed with their reasons, the rest still totalled.
TEST_F(SeasonRunTest, UnreadableArchivesAreListedAndTheRestTotalled) {
  const fs::path mixed = *root_ / "mixed";
  fs::create_directories(mixed);
  for (const auto& item : fs::directory_iterator(Season()))
    if (item.path().extension() == ".lzh") fs::copy_file(item.path(), mixed / item.path().filename());
  std::string bytes = ReadAll(Season() / "東京20260103.lzh");
  ASSERT_GT(bytes.size(), 200u);
  for (std::size_t i = 100; i < 140; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
  std::ofstream(mixed / "000damaged.lzh", std::ios::binary) << bytes;
  std::ofstream(mixed / "001text.lzh", std::ios::binary) << "not an archive at all";

  SeasonRun whole;
  ASSERT_TRUE(whole.Start(Job(Season())));
  ASSERT_EQ(whole.Wait(), SeasonRun::State::Finished);
  SeasonRun run;
  ASSERT_TRUE(run.Start(Job(mixed)));
  ASSERT_EQ(run.Wait(), SeasonRun::State::Finished) << run.Error();
  const SeasonResult& r = *run.Result();
  ASSERT_EQ(r.archives.size(), 14u);
  EXPECT_EQ(r.FailedArchives(), 2);
  EXPECT_EQ(r.archives[0].file, "000damaged.lzh");
  EXPECT_FALSE(r.archives[0].error.empty());
  EXPECT_EQ(r.archives[1].file, "001text.lzh");
  EXPECT_FALSE(r.archives[1].error.empty());
  EXPECT_EQ(LineJson(r.summary.total), LineJson(whole.Result()->summary.total));

  // An empty folder: no archive, no race, no failure; a missing folder: the folder's error.
  fs::create_directories(*root_ / "empty");
  ASSERT_TRUE(run.Start(Job(*root_ / "empty")));
  ASSERT_EQ(run.Wait(), SeasonRun::State::Finished);
  EXPECT_TRUE(run.Result()->archives.empty());
  EXPECT_EQ(run.Result()->summary.total.races, 0);
  ASSERT_TRUE(run.Start(Job(*root_ / "missing")));
  ASSERT_EQ(run.Wait(), SeasonRun::State::Finished);
  EXPECT_NE(run.Result()->error.find("not found"), std::string::npos);
}

// Yen amounts are written with thousands separators; counts and rates as they are.
TEST(SeasonGrid, AmountsHaveThousandsSeparators) {
  SeasonSummary summary;
  SeasonLine line{"東京"};
  line.races = 1234;
  line.hits = 56;
  line.purchase = 1234500;
  line.payout = 987600;
  summary.venues = {line, SeasonLine{"中山"}};
  summary.total = line;
  summary.total.venue = "合計";
  GridModel grid;
  FillSeasonGrid(grid, &summary);
  const int first = grid.FixedRows();
  EXPECT_EQ(grid.Text(first, kSeasonRaces), "1234");
  EXPECT_EQ(grid.Text(first, kSeasonPurchase), "1,234,500");
  EXPECT_EQ(grid.Text(first, kSeasonPayout), "987,600");
  EXPECT_EQ(grid.Text(first + 1, kSeasonPurchase), "0");
  EXPECT_EQ(grid.Text(first + 2, kSeasonPurchase), "1,234,500");
}

std::vector<SeasonDayPoint> Days(const std::vector<std::string>& days) {
  std::vector<SeasonDayPoint> points;
  for (const std::string& day : days) points.push_back({day, 0, 0});
  return points;
}

// The profit chart's axis names the race days by their dates.
TEST(SeasonChartAxis, DatesOfTheRaceDays) {
  const struct {
    std::vector<std::string> days;
    std::size_t maxLabels;
    std::vector<std::pair<double, std::string>> labels;
    std::string title;
  } cases[] = {
      {{}, 10, {}, "開催日"},
      {{"20260103"}, 10, {{1, "1/3"}}, "開催日 (2026年)"},
      {{"20260103", "20260104", "20260110", "20260111"},
       10,
       {{1, "1/3"}, {2, "1/4"}, {3, "1/10"}, {4, "1/11"}},
       "開催日 (2026年)"},
      // More days than labels: every second, then every third day from the first.
      {{"20251227", "20251228", "20260104", "20260105", "20260111"},
       3,
       {{1, "12/27"}, {3, "1/4"}, {5, "1/11"}},
       "開催日 (2025年〜2026年)"},
      {{"20260103", "20260104", "20260110", "20260111", "20260117", "20260118", "20260124"},
       3,
       {{1, "1/3"}, {4, "1/11"}, {7, "1/24"}},
       "開催日 (2026年)"},
      // A day named otherwise shows as it is and names no year.
      {{"day-one"}, 10, {{1, "day-one"}}, "開催日"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days.empty() ? std::string("none") : c.days.front());
    std::vector<std::pair<double, std::string>> labels;
    for (const SeasonAxisLabel& label : SeasonDayLabels(Days(c.days), c.maxLabels))
      labels.emplace_back(label.position, label.text);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(SeasonDayAxisTitle(Days(c.days)), c.title);
  }
}

}  // namespace
}  // namespace tw
