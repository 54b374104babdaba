// The season window on the screen: opened from the main window's 予想 > シーズン集計, a folder of
// saved archives chosen in the folder dialog runs off the user-interface thread, and the grid and
// both charts show the season; a cancelled run shows nothing and the next one runs clean.
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "analysis/verification/report_format.h"
#include "app/desktop/demo_day_session.h"
#include "app/desktop/season_window.h"
#include "fixture/season_archives.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/lzh/lzh_archiver.h"
#include "windows/season/season_view.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Lets the window's timer poll until the run has ended (no fixed wait; bounded at two minutes).
void WaitForRun(SeasonWindow& window) { window.WaitForRun(120000); }

class SeasonWindowTest : public DemoDaySession {
 protected:
  void SetUp() override {
    StartOnDemoDay("tw_season_window");
    fixture::DayOptions first;
    first.date = "20260103";
    first.venues = {5, 9};
    first.seed = 7;
    LzhArchiver archiver;
    fixture::WriteSeasonArchives(first, 4, home_ / "season", archiver);
  }
  SeasonResult Direct() {
    CountingProgress progress;
    return RunSeasonFromArchives(SeasonJob{BatchModel::Hon, ReportKind::Quinella, (home_ / "season").string(), 0},
                                 progress, {});
  }
  struct CountingProgress : Progress {
    void Open() override {}
    void SetLabel(const std::string&) override {}
    void SetMaximum(int) override {}
    void SetValue(int) override {}
    void OfferCancel(std::function<void()>) override {}
    void Close() override {}
  };
};

TEST_F(SeasonWindowTest, MenuOpensTheWindowAndAChosenFolderFillsGridAndCharts) {
  state_.settings.SaveDir() = (home_ / "season").string() + "/";
  EXPECT_EQ(session_.Season(), nullptr);
  ASSERT_TRUE(session_.MainModel()->Enabled(MainCommand::SeasonWindow));
  session_.MainModel()->Run(MainCommand::SeasonWindow);
  QApplication::processEvents();
  SeasonWindow* window = session_.Season();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "シーズン集計");

  platform_.dialogs.folderAnswers.push_back((home_ / "season").string());
  QTest::mouseClick(window->FolderButton(), Qt::LeftButton);
  // The folder dialog starts at the saved-odds folder.
  ASSERT_EQ(platform_.dialogs.folderRequests.size(), 1u);
  EXPECT_EQ(platform_.dialogs.folderRequests[0].startFolder, (home_ / "season").string());
  EXPECT_FALSE(window->FolderButton()->isEnabled());
  EXPECT_TRUE(window->CancelButton()->isEnabled());
  WaitForRun(*window);
  ASSERT_EQ(window->Runner().Current(), SeasonRun::State::Finished);
  EXPECT_EQ(window->ProgressBar()->value(), 8);
  EXPECT_EQ(window->ProgressBar()->maximum(), 8);
  EXPECT_FALSE(window->CancelButton()->isEnabled());

  const SeasonResult direct = Direct();
  GridModel expected;
  FillSeasonGrid(expected, &direct.summary);
  GridModel& shown = window->Summary();
  ASSERT_EQ(shown.DataRowCount(), 3);
  for (int r = 0; r < expected.RowCount(); ++r)
    for (int c = 0; c < kSeasonColumnCount; ++c) EXPECT_EQ(shown.Text(r, c), expected.Text(r, c)) << r << "," << c;
  ASSERT_GE(direct.summary.total.purchase, 1000);
  EXPECT_EQ(shown.Text(shown.FixedRows() + 2, kSeasonPurchase), FormatThousands(direct.summary.total.purchase));

  const SeasonCharts charts = SeasonChartsOf(direct);
  ASSERT_EQ(window->ProfitChart()->chart()->series().size(), 1);
  auto* line = qobject_cast<QLineSeries*>(window->ProfitChart()->chart()->series().front());
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(line->at(i).x(), double(i + 1));  // the first race day is day 1
    EXPECT_EQ(line->at(i).y(), double(charts.days[std::size_t(i)].cumulative));
  }
  // The day axis names the race days by their dates; the yen axis writes 1,000 as Japanese does.
  QChart* profit = window->ProfitChart()->chart();
  ASSERT_EQ(profit->axes(Qt::Horizontal).size(), 1);
  auto* days = qobject_cast<QCategoryAxis*>(profit->axes(Qt::Horizontal).front());
  ASSERT_NE(days, nullptr);
  QStringList dates;
  for (const SeasonAxisLabel& label : SeasonDayLabels(charts.days, 10)) {
    dates << QString::fromStdString(label.text);
    EXPECT_EQ(days->endValue(QString::fromStdString(label.text)), label.position);
  }
  EXPECT_EQ(days->categoriesLabels(), dates);
  EXPECT_EQ(dates.front(), "1/3");
  EXPECT_EQ(days->titleText(), "開催日 (2026年)");
  EXPECT_TRUE(profit->localizeNumbers());
  EXPECT_EQ(profit->locale().toString(1234500.0, 'f', 0), "1,234,500");
  ASSERT_EQ(window->RatesChart()->chart()->series().size(), 1);
  auto* bars = qobject_cast<QBarSeries*>(window->RatesChart()->chart()->series().front());
  ASSERT_NE(bars, nullptr);
  ASSERT_EQ(bars->count(), 2);
  ASSERT_EQ(bars->barSets()[0]->count(), 2);
  EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(1), charts.venues[1].hitRate);
  EXPECT_DOUBLE_EQ(bars->barSets()[1]->at(0), charts.venues[0].returnRate);
  // A drawn frame of the whole window.
  const QImage frame = window->grab().toImage();
  EXPECT_FALSE(frame.isNull());
}

TEST_F(SeasonWindowTest, CancelShowsNothingAndTheNextRunIsWhole) {
  std::atomic<int> calls{0};
  std::atomic<bool> waiting{false};
  FakeDialogs dialogs;
  // The first run waits for the cancel the way a long season would; the next runs the folder.
  SeasonWindow window(dialogs, [&](const SeasonJob& job, Progress& progress, const std::function<bool()>& stop) {
    if (calls++ == 0) {
      progress.SetMaximum(8);
      waiting = true;
      while (!stop()) std::this_thread::yield();
      SeasonResult r;
      r.stopped = true;
      return r;
    }
    return RunSeasonFromArchives(job, progress, stop);
  });
  window.show();
  ASSERT_TRUE(window.Run((home_ / "season").string()));
  while (!waiting) QTest::qWait(5);
  QTest::qWait(150);  // the window keeps polling while the worker runs
  EXPECT_TRUE(window.Runner().Running());
  EXPECT_EQ(window.ProgressBar()->maximum(), 8);
  QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
  WaitForRun(window);
  EXPECT_EQ(window.Runner().Current(), SeasonRun::State::Cancelled);
  EXPECT_EQ(window.Status()->text(), "中止しました");
  EXPECT_EQ(window.Summary().DataRowCount(), 0);
  EXPECT_TRUE(window.ProfitChart()->chart()->series().isEmpty());
  EXPECT_TRUE(window.FolderButton()->isEnabled());

  dialogs.folderAnswers.push_back((home_ / "season").string());
  QTest::mouseClick(window.FolderButton(), Qt::LeftButton);
  WaitForRun(window);
  ASSERT_EQ(window.Runner().Current(), SeasonRun::State::Finished);
  EXPECT_EQ(window.Runner().Done(), 8);
  const SeasonResult direct = Direct();
  EXPECT_EQ(window.Summary().DataRowCount(), 3);
  EXPECT_EQ(window.Summary().Text(window.Summary().FixedRows() + 2, kSeasonRaces),
            std::to_string(direct.summary.total.races));
  EXPECT_EQ(window.Summary().Text(window.Summary().FixedRows() + 2, kSeasonReturnRate),
            direct.summary.total.ReturnRate());
}

}  // namespace
}  // namespace tw
