// The windows of a race follow it, on the offscreen platform over the demo day: opening another
// race closes every window but the main window, the race card and the jockey window, whichever
// way the race is chosen, so that nothing of the old race can be bet under the new one; a live
// reload of the race fills every open window of it again from the fresh odds at once.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/desktop/demo_day_session.h"
#include "app/desktop/kit/grid_view.h"
#include "base/text/numbers.h"
#include "patdata/combination/combination.h"
#include "program/main_window_state.h"
#include "windows/odds_matrix/matrix_value.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class RaceWindowsTest : public DemoDaySession {
 protected:
  void SetUp() override {
    StartOnDemoDay("tw_race_windows");
    ChooseMeeting(1);
  }

  static void Click(RaceCardWindow* card, const char* button) {
    auto* b = card->findChild<QToolButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isEnabled()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  }
  static void ClickCell(GridView* view, int row, int col) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(row, col).center());
  }

  // Opens the jockey window on a runner of the shown race whose jockey rides another race too;
  // returns the row of such a ride in the jockey window (0 when no runner's jockey does).
  int OpenJockeyWithAnotherRide(RaceCardWindow* card) {
    const std::string race = std::to_string(state_.mainWindow.combo2Index);
    for (int row = 1; row < card->Model().Grid().RowCount(); ++row) {
      card->Model().Grid().SetCurrent(row, 5);
      card->CommandAction(RaceCardCommand::ShowJockeyRides)->trigger();
      if (session_.Jockeys() == nullptr) return 0;
      const GridModel& rides = session_.Jockeys()->Grid()->Grid();
      for (int ride = 1; ride < rides.RowCount(); ++ride)
        if (rides.Text(ride, 0) != race) return ride;
    }
    return 0;
  }

  std::size_t BetCount() const { return session_.MainModel()->Bets().List().Size(); }
  const BetRow& LastBet() const {
    const BetList& list = session_.MainModel()->Bets().List();
    return list.At(list.Size() - 1);
  }
};

TEST_F(RaceWindowsTest, OpeningAnotherRaceClosesEveryWindowButTheRaceCardAndTheJockeyWindow) {
  // The batch window exists from a batch run; each round shows it again.
  session_.MainModel()->Run(MainCommand::MainQuinella);
  ASSERT_NE(session_.Batch(), nullptr);

  struct Way {
    const char* name;
    std::function<void(RaceCardWindow*, int jockeyRide)> open;
  };
  const Way ways[] = {
      {"race selector", [this](RaceCardWindow*, int) { ChooseRace(11); }},
      {"次のレース", [](RaceCardWindow* card, int) { Click(card, "NextRaceButton"); }},
      {"前のレース", [](RaceCardWindow* card, int) { Click(card, "PreviousRaceButton"); }},
      {"jockey window",
       [this](RaceCardWindow*, int ride) {
         GridView* view = session_.Jockeys()->Grid();
         QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(ride, 6).center());
         QApplication::processEvents();
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    RaceCardWindow* card = ChooseRace(10);
    ASSERT_NE(card, nullptr);
    const int ride = OpenJockeyWithAnotherRide(card);
    ASSERT_NE(ride, 0) << "a demo jockey of race 10 rides another race";
    // 本紙予想 with a quinella pick selected, and every other window of the race.
    Click(card, "ShowMainPredictionButton");
    PredictionWindow* prediction = session_.Prediction();
    ASSERT_NE(prediction, nullptr);
    ClickCell(prediction->Grid(), 1, 3);
    ASSERT_EQ(prediction->Grid()->Grid().SelectedCells().size(), 1u);
    Click(card, "ShowQuinellaOddsButton");
    Click(card, "ShowPopularityViewButton");
    Click(card, "ShowTrioPopularityButton");
    Click(card, "ShowResultsButton");
    session_.Batch()->show();
    session_.MainModel()->Run(MainCommand::SeasonWindow);
    ASSERT_NE(session_.OddsWindow(OddsMatrixKind::Quinella), nullptr);
    ASSERT_NE(session_.Popularity(), nullptr);
    ASSERT_NE(session_.TrioPopularity(), nullptr);
    ASSERT_NE(session_.Results(), nullptr);
    ASSERT_NE(session_.Season(), nullptr);
    ASSERT_TRUE(session_.Season()->isVisible());
    const std::string shown = session_.MainModel()->Race().RaceKey;
    const std::size_t bets = BetCount();

    way.open(card, ride);
    ASSERT_NE(session_.MainModel()->Race().RaceKey, shown);
    EXPECT_EQ(session_.Prediction(), nullptr);
    EXPECT_EQ(session_.OddsWindow(OddsMatrixKind::Quinella), nullptr);
    EXPECT_EQ(session_.Popularity(), nullptr);
    EXPECT_EQ(session_.TrioPopularity(), nullptr);
    EXPECT_EQ(session_.Results(), nullptr);
    EXPECT_FALSE(session_.Batch()->isVisible());
    EXPECT_FALSE(session_.Season()->isVisible());
    EXPECT_EQ(session_.RaceCard(), card);
    EXPECT_NE(session_.Jockeys(), nullptr);
    EXPECT_TRUE(session_.Window()->isVisible());
    EXPECT_EQ(BetCount(), bets);
  }

  // The prediction opened on the race now shown bets that race at its own odds.
  RaceCardWindow* card = ChooseRace(11);
  ASSERT_NE(card, nullptr);
  Click(card, "ShowMainPredictionButton");
  PredictionWindow* prediction = session_.Prediction();
  ASSERT_NE(prediction, nullptr);
  const GridModel& picks = prediction->Grid()->Grid();
  const std::string pick = picks.Text(1, 2);
  ASSERT_EQ(pick.size(), 5u);
  ClickCell(prediction->Grid(), 1, 3);
  prediction->CommandAction(PredictionCommand::AddBets)->trigger();
  const RaceState& race = session_.MainModel()->Race();
  const int index = PairIndex(std::stoi(pick.substr(0, 2)), std::stoi(pick.substr(3, 2)), race.RunnerCount);
  EXPECT_EQ(LastBet().race, "11");
  EXPECT_EQ(LastBet().odds, Trim(race.CurUma->Odds(index)));
}

// A race whose files are missing: the windows of the race shown close, the race card is emptied
// with a warning, and its 買目追加 has nothing to add.
TEST_F(RaceWindowsTest, ARaceWithoutFilesLeavesNothingOfThePreviousRaceOnScreen) {
  const fs::path odds = home_ / "odds";
  fs::create_directories(odds);
  for (const auto& file : fs::directory_iterator(fs::path(TW_SOURCE_DIR) / "data/demo"))
    if (file.path().filename().string().find("574") == std::string::npos) fs::copy(file.path(), odds);
  state_.OddsDir = state_.PatDir = odds.string() + "/";
  RaceCardWindow* card = ChooseRace(10);
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(session_.MainModel()->Race().RaceKey, "57A");
  Click(card, "ShowQuinellaOddsButton");
  Click(card, "ShowMainPredictionButton");
  ASSERT_NE(session_.OddsWindow(OddsMatrixKind::Quinella), nullptr);
  ClickCell(card->Grid(), 1, 9);
  ASSERT_EQ(card->Grid()->Grid().SelectedCells().size(), 1u);

  EXPECT_EQ(ChooseRace(4), card);
  EXPECT_EQ(session_.OddsWindow(OddsMatrixKind::Quinella), nullptr);
  EXPECT_EQ(session_.Prediction(), nullptr);
  EXPECT_EQ(card->Grid()->Grid().DataRowCount(), 0);
  EXPECT_EQ(card->windowTitle(), QString::fromUtf8("出馬表"));
  for (QLabel* panel : card->Panels()) EXPECT_TRUE(panel->text().isEmpty()) << panel->text().toStdString();
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_NE(platform_.dialogs.messages[0].text.find("ファイルが見つかりません"), std::string::npos);
  card->CommandAction(RaceCardCommand::AddBets)->trigger();
  EXPECT_EQ(BetCount(), 0u);
}

// The odds of 15:40 as the PAT software writes them in place: every win odds and every quinella
// odds of the race moves.
void WriteOddsOf1540(const fs::path& folder, const std::string& key) {
  auto rewrite = [](const fs::path& file, std::size_t first, std::size_t step, int count, int width, double add) {
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    bytes.replace(44, 4, "1540");
    for (int k = 0; k < count; ++k) {
      const std::size_t at = first + step * static_cast<std::size_t>(k);
      const std::string old = bytes.substr(at, static_cast<std::size_t>(width));
      if (!IsNumberText(Trim(old)) || NumericValue(Trim(old)) <= 0) continue;
      char text[16];
      std::snprintf(text, sizeof text, "%*.1f", width, NumericValue(Trim(old)) + add);
      if (std::string(text).size() == static_cast<std::size_t>(width))
        bytes.replace(at, static_cast<std::size_t>(width), text);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  };
  rewrite(folder / ("Zo-" + key + ".jra"), 142 + 3, 18, 18, 5, 0.7);   // win odds of horses 1..18
  rewrite(folder / ("Uo-" + key + ".jra"), 144 + 7, 25, 153, 6, 3.0);  // quinella odds of pairs 1..153
}

std::string Fixed2(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

TEST_F(RaceWindowsTest, ALiveReloadFillsTheOpenWindowsOfTheRaceFromTheFreshOdds) {
  const fs::path odds = home_ / "odds";
  fs::create_directories(odds);
  fs::copy(fs::path(TW_SOURCE_DIR) / "data/demo", odds);
  state_.OddsDir = state_.PatDir = odds.string() + "/";
  RaceCardWindow* card = ChooseRace(10);
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(session_.OddsWatch()->Following());

  // The 馬連 matrix tinted by value with one combination selected, 人気順 with one quinella
  // selected, and 本紙予想 with its first quinella pick selected.
  Click(card, "ShowQuinellaOddsButton");
  OddsMatrixWindow* matrix = session_.OddsWindow(OddsMatrixKind::Quinella);
  ASSERT_NE(matrix, nullptr);
  QTest::mouseClick(matrix->Command(OddsMatrixCommand::ValueTint), Qt::LeftButton);
  ASSERT_TRUE(matrix->Model().ValueTint());
  const GridModel& cells = matrix->Grid()->Grid();
  ClickCell(matrix->Grid(), 1, 2);
  ASSERT_EQ(cells.SelectedCells().size(), 1u);
  const std::string column = cells.Text(0, 2), row = cells.Text(1, 0);
  Click(card, "ShowPopularityViewButton");
  PopularityWindow* popularity = session_.Popularity();
  ASSERT_NE(popularity, nullptr);
  const GridModel& table = popularity->Grid()->Grid();
  ClickCell(popularity->Grid(), 1, 2);
  ASSERT_EQ(table.SelectedCells().size(), 1u);
  const std::string popular = table.Text(1, 7);
  Click(card, "ShowMainPredictionButton");
  PredictionWindow* prediction = session_.Prediction();
  ASSERT_NE(prediction, nullptr);
  const GridModel& picks = prediction->Grid()->Grid();
  ClickCell(prediction->Grid(), 1, 3);
  const std::string pick = picks.Text(1, 2);
  ASSERT_EQ(pick.size(), 5u);

  WriteOddsOf1540(odds, session_.MainModel()->Race().RaceKey);
  const ReloadCheck check = session_.OddsWatch()->Check();
  ASSERT_EQ(check.verdict, ReloadVerdict::Shown) << check.detail;
  const RaceState& race = session_.MainModel()->Race();
  ASSERT_EQ(race.CurUma->GetOddsTime(), "15:40");
  ASSERT_EQ(race.CurWak->GetOddsTime(), "15:40");
  const int n = race.RunnerCount;
  auto quinella = [&](const std::string& a, const std::string& b) {
    return race.CurUma->Odds(PairIndex(static_cast<int>(IntegerValue(a)), static_cast<int>(IntegerValue(b)), n));
  };

  // The matrix: every cell holds the odds of 15:40, and its tint the fair odds of the same moment.
  const CellValueLookup fair = MatrixValueLookup(OddsMatrixKind::Quinella, race);
  int compared = 0;
  for (int r = 1; r < cells.RowCount(); ++r)
    for (int c = 1; c < cells.ColumnCount(); ++c) {
      const int a = static_cast<int>(IntegerValue(cells.Text(0, c)));
      const int b = static_cast<int>(IntegerValue(cells.Text(r, 0)));
      if (a == b) continue;
      ASSERT_EQ(cells.Text(r, c), quinella(cells.Text(0, c), cells.Text(r, 0))) << a << "-" << b;
      const std::optional<CellValue> value = fair(a, b, 0);
      if (!value || !value->fair) continue;
      const std::string& tip = cells.Cell(r, c).toolTip;
      EXPECT_NE(tip.find("オッズ " + std::string(Trim(cells.Text(r, c)))), std::string::npos) << tip;
      EXPECT_NE(tip.find("公正オッズ " + Fixed2(*value->fair)), std::string::npos) << tip;
      ++compared;
    }
  EXPECT_GT(compared, 0);
  EXPECT_EQ(matrix->Model().Panels()[3].text, "15:40 現在");
  // The selected combination stays selected and is bet at the odds of 15:40.
  ASSERT_EQ(cells.SelectedCells().size(), 1u);
  const CellPos selected = cells.SelectedCells()[0];
  EXPECT_EQ(cells.Text(0, selected.col), column);
  EXPECT_EQ(cells.Text(selected.row, 0), row);
  QTest::mouseClick(matrix->Command(OddsMatrixCommand::AddBets), Qt::LeftButton);
  EXPECT_EQ(LastBet().odds, quinella(column, row));

  // 人気順: the quinella odds of every row are those of 15:40; the selection follows its pair.
  for (int r = 1; r < table.RowCount(); ++r) {
    const std::string pair(Trim(table.Text(r, 7)));
    if (pair.size() != 5) continue;
    EXPECT_EQ(Trim(table.Text(r, 2)), Trim(quinella(pair.substr(0, 2), pair.substr(3, 2)))) << pair;
  }
  ASSERT_EQ(table.SelectedCells().size(), 1u);
  EXPECT_EQ(table.Text(table.SelectedCells()[0].row, 7), popular);
  popularity->Model().Run(PopularityCommand::AddBets);
  EXPECT_EQ(Trim(LastBet().odds), Trim(quinella(popular.substr(0, 2), popular.substr(3, 2))));

  // 本紙予想: its pick carries the odds of 15:40.
  ASSERT_EQ(picks.SelectedCells().size(), 1u);
  EXPECT_EQ(picks.Text(picks.SelectedCells()[0].row, 2), pick);
  prediction->CommandAction(PredictionCommand::AddBets)->trigger();
  EXPECT_EQ(LastBet().odds, Trim(quinella(pick.substr(0, 2), pick.substr(3, 2))));
}

}  // namespace
}  // namespace tw
