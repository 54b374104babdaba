// frmYosou as a headless window over the demo day: picks and their odds from the loaded readers,
// the hits of every bet type against the results, selection, header sort, 買目追加 and switching
// between the two models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/prediction/race_model_input.h"
#include "analysis/prediction/yosou_ana.h"
#include "analysis/prediction/yosou_hon.h"
#include "base/text/numbers.h"
#include "patdata/combination/combination.h"
#include "platform/fake/fake_dialogs.h"
#include "windows/prediction/prediction_picks_model.h"
#include "windows/recording_host.h"

namespace tw {
namespace {

using testing::Bet;
using testing::RecordingHost;

const std::string kDemo = std::string(TW_DEMO_DIR) + "/";
const char* const kKeys[] = {"571", "572", "573", "574", "575", "576", "577", "578", "579", "57A", "57B", "57C",
                             "871", "872", "873", "874", "875", "876", "877", "878", "879", "87A", "87B", "87C"};

// Trims before converting, so space-padded and zero-padded horse numbers compare equal: " 3" and
// "03" both give 3.
int Num(const std::string& text) { return static_cast<int>(IntegerValue(Trim(text))); }

// The picks of a model run on its own over the same readers.
std::unique_ptr<PredictionModel> RunModel(const RaceState& race, BatchModel model) {
  // BatchModel::Hon builds a YosouHon, and every other value builds a YosouAna, as
  // ShowPrediction's captions in the tests below also show.
  std::unique_ptr<PredictionModel> m;
  if (model == BatchModel::Hon)
    m = std::make_unique<YosouHon>();
  else
    m = std::make_unique<YosouAna>();
  // The model runs on its own RaceModelInput and a fresh SortTable, with the runner count narrowed
  // to int16, so the picks it returns are independent of anything the window does.
  RaceModelInput input(race);
  SortTable table;
  m->Yosou(input, table, static_cast<std::int16_t>(race.RunnerCount));
  return m;
}

// Expected hits, worked out from the horse numbers of the results.
struct Expected {
  // Each vector holds the grid rows 1..8 where that bet type hits. A row is pushed once for every
  // result line it matches, so it can appear more than once.
  std::vector<int> bracket, quinella, wide, exacta, trio;  // rows
};

// For each of the 8 pick rows, it checks the first 3 result lines for bracket and quinella, the
// first 5 for wide and exacta, and the first 4 for trio.
Expected ExpectedHits(const RaceState& race, const PredictionModel& m) {
  Expected e;
  const SeiReader& sei = *race.CurSei;
  // Reads the first two and the last two characters as numbers and keeps their order. " 3-12" and
  // "03>12" both give (3,12), but "12- 3" gives (12,3), so the separator never matters and the
  // order always does.
  auto pairOf = [](const std::string& t) { return std::make_pair(Num(t.substr(0, 2)), Num(t.substr(t.size() - 2))); };
  for (int k = 1; k <= 8; ++k) {
    const std::string wak = m.WakRen(k), uma = m.UmaRen(k), tan = m.UmaTan(k), fuk3 = m.UmaFuk3(k);
    for (int j = 1; j <= 3; ++j) {
      // The bracket match compares only the first and the last single character of the pick and of
      // the result line, after trimming the result.
      const std::string w(Trim(sei.WakRen(j)));
      if (!wak.empty() && !w.empty() && Num(w.substr(0, 1)) == Num(wak.substr(0, 1)) &&
          Num(w.substr(w.size() - 1)) == Num(wak.substr(wak.size() - 1)))
        e.bracket.push_back(k);
      const std::string q(Trim(sei.UmaRen(j)));
      // Quinella picks are compared in order after trimming the pick, so a result written the
      // other way round does not count here.
      if (!uma.empty() && !q.empty() && pairOf(q) == pairOf(std::string(Trim(uma)))) e.quinella.push_back(k);
    }
    for (int j = 1; j <= 5; ++j) {
      const std::string w(Trim(sei.WideRen(j)));
      if (!uma.empty() && !w.empty() && pairOf(w) == pairOf(std::string(Trim(uma)))) e.wide.push_back(k);
      const std::string x(Trim(sei.UmaTan(j)));
      // Only result lines containing '-' count as exacta results. A pick written with '>' still
      // matches because pairOf skips the separator.
      if (!tan.empty() && !x.empty() && x.find('-') != std::string::npos && pairOf(x) == pairOf(std::string(Trim(tan))))
        e.exacta.push_back(k);
    }
    for (int j = 1; j <= 4; ++j) {
      const std::string t = sei.UmaFuk3(j);
      // Trio is an exact comparison of the untrimmed strings. Trimming only rules out a blank
      // result line.
      if (!fuk3.empty() && !Trim(t).empty() && t == fuk3) e.trio.push_back(k);
    }
  }
  return e;
}

// Starts at row 1 to skip the header, so the result is the matching data rows in ascending order,
// ready to compare with Unique's output.
std::vector<int> RowsColoured(const GridModel& grid, int col, Rgb colour) {
  std::vector<int> rows;
  for (int r = 1; r < grid.RowCount(); ++r)
    if (grid.Cell(r, col).back == colour) rows.push_back(r);
  return rows;
}

// std::unique drops only adjacent repeats. That is enough here because ExpectedHits pushes all of
// one row's matches before moving to the next row.
std::vector<int> Unique(std::vector<int> rows) {
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

class PredictionPicksModelTest : public ::testing::Test {
 protected:
  // Both folders of RaceFolders point at the demo day; race_ stays default-constructed until a
  // test calls this.
  void Load(const std::string& key) { LoadRace(race_, key, false, RaceFolders{kDemo, kDemo, 0}); }

  FakeDialogs dialogs_;
  Settings settings_;
  RecordingHost host_;
  RaceState race_;
};

// A '>' pick and a '-' result are the same when both horse numbers match in order, whatever the
// padding and even with a trailing space in the result. A blank side, a pick written with '-', or
// numbers that are not digits give false, while two '>' strings compare equal.
TEST(SameExactaTest, ComparesTheTwoHorseNumbersInOrder) {
  struct Case {
    const char* pick;
    const char* result;
    bool same;
  } cases[] = {
      {" 3>12", " 3-12", true},  {" 3>12", "03-12", true},  {" 3>12", "12- 3", false}, {"12> 3", "12- 3", true},
      {" 3>12", " 3-11", false}, {" 3>12", "", false},      {"", " 3-12", false},      {" 3-12", " 3-12", false},
      {" 3>12", " 3>12", true},  {" 3>12", " 3-12 ", true}, {" 3> 1", " 3- 1", true},  {"xx>12", "xx-12", false},
  };
  // The pick and the result are streamed after a failure so the failing row of the table can be
  // identified.
  for (const Case& c : cases) EXPECT_EQ(SameExacta(c.pick, c.result), c.same) << c.pick << " / " << c.result;
}

TEST_F(PredictionPicksModelTest, StartsAsAnEmptyGridOfNineColumnsAndEightRows) {
  // Built before any race is loaded, so this checks only the layout the constructor sets up.
  PredictionPicksModel yosou(race_, settings_, dialogs_, host_);
  EXPECT_EQ(yosou.Caption(), "予想");
  EXPECT_EQ(yosou.WidthTwips(), 8380);
  EXPECT_EQ(yosou.HeightTwips(), 3485);
  const GridModel& g = yosou.Grid();
  ASSERT_EQ(g.ColumnCount(), 9);
  // Nine rows: the header row 0 plus pick rows 1..8.
  ASSERT_EQ(g.RowCount(), 9);
  EXPECT_EQ(g.FixedColumns(), 0);
  EXPECT_EQ(g.Bars(), ScrollBars::None);
  // In column order: bracket pick and its odds, quinella pick, quinella odds, wide odds, exacta
  // pick and its odds, trio pick and its odds. The later tests read the columns by these indexes.
  const std::vector<std::pair<std::string, int>> header = {{"枠連", 700},  {"配当", 1000},   {"連複", 700},
                                                           {"馬連", 1000}, {"ﾜｲﾄﾞ", 1000},   {"馬単", 700},
                                                           {"配当", 1000}, {"３連複", 1000}, {"配当", 1000}};
  const CellAlign aligns[] = {CellAlign::CentreBottom, CellAlign::RightBottom, CellAlign::CentreBottom,
                              CellAlign::RightBottom,  CellAlign::RightBottom, CellAlign::CentreBottom,
                              CellAlign::RightBottom,  CellAlign::RightBottom, CellAlign::RightBottom};
  for (int c = 0; c < 9; ++c) {
    EXPECT_EQ(g.Text(0, c), header[c].first);
    EXPECT_EQ(g.Column(c).width, header[c].second);
    EXPECT_EQ(g.Column(c).align, aligns[c]);
    EXPECT_EQ(g.Cell(0, c).fontSize, 10);
    // The header row uses font size 10, while the data rows use 10.5.
    EXPECT_EQ(g.Cell(1, c).fontSize, 10.5);
  }
  // There are five status panels, which the hit test below uses one per bet type, from bracket to
  // trio.
  ASSERT_EQ(yosou.Panels().size(), 5u);
  for (const StatusPanel& p : yosou.Panels()) EXPECT_EQ(p.alignment, PanelAlignment::Centre);
}

TEST_F(PredictionPicksModelTest, FillsEachModelsPicksWithTheOddsOfTheLoadedReaders) {
  Load("57A");
  // All four readers must be loaded, or the odds columns would be left empty, as the next test
  // shows.
  ASSERT_TRUE(race_.WakLoaded && race_.UmaLoaded && race_.TanLoaded && race_.Fuk3Loaded);
  const int n = race_.RunnerCount;
  PredictionPicksModel yosou(race_, settings_, dialogs_, host_);
  for (BatchModel model : {BatchModel::Hon, BatchModel::Ana}) {
    yosou.ShowPrediction(model);
    EXPECT_EQ(yosou.Caption(), model == BatchModel::Hon ? "本紙予想" : "馬の穴");
    EXPECT_EQ(yosou.Model(), model);
    const auto m = RunModel(race_, model);
    const GridModel& g = yosou.Grid();
    int filled = 0;
    for (int k = 1; k <= 8; ++k) {
      SCOPED_TRACE("model " + std::to_string(static_cast<int>(model)) + " row " + std::to_string(k));
      EXPECT_EQ(g.Text(k, 0), m->WakRen(k));
      EXPECT_EQ(g.Text(k, 2), m->UmaRen(k));
      EXPECT_EQ(g.Text(k, 5), m->UmaTan(k));
      EXPECT_EQ(g.Text(k, 7), m->UmaFuk3(k));
      if (!m->WakRen(k).empty()) {
        const std::string w = m->WakRen(k);
        // The bracket pick's first character and the text from index 2 give the two bracket
        // numbers, so a pick such as "1-5" reads BracketPairIndex(1,5).
        EXPECT_EQ(g.Text(k, 1), Trim(race_.CurWak->Odds(BracketPairIndex(Num(w.substr(0, 1)), Num(w.substr(2))))));
      }
      if (!m->UmaRen(k).empty()) {
        const std::string u = m->UmaRen(k);
        // Horse numbers sit at characters 0-1 and 3-4 of "aa-bb". One PairIndex over the runner
        // count serves both the quinella odds and the WideL text of the same pair.
        const int index = PairIndex(Num(u.substr(0, 2)), Num(u.substr(3, 2)), n);
        EXPECT_EQ(g.Text(k, 3), Trim(race_.CurUma->Odds(index)));
        EXPECT_EQ(g.Text(k, 4), Trim(race_.CurUma->WideL(index)));
        EXPECT_FALSE(g.Text(k, 3).empty());
        ++filled;
      }
      if (!m->UmaTan(k).empty()) {
        const std::string t = m->UmaTan(k);
        // ExactaIndex gets the horses in pick order, because an exacta depends on the order of the
        // first two horses.
        EXPECT_EQ(g.Text(k, 6), Trim(race_.CurTan->Odds(ExactaIndex(Num(t.substr(0, 2)), Num(t.substr(3, 2)), n))));
        EXPECT_FALSE(g.Text(k, 6).empty());
      }
      if (!m->UmaFuk3(k).empty()) {
        const std::string t = m->UmaFuk3(k);
        // The trio index also needs the reader's own TrioOffsets table, besides the three horse
        // numbers and the runner count.
        const int index =
            TrioIndex(race_.CurFuk3->TrioOffsets(), Num(t.substr(0, 2)), Num(t.substr(3, 2)), Num(t.substr(6, 2)), n);
        EXPECT_EQ(g.Text(k, 8), Trim(race_.CurFuk3->Odds(index)));
        EXPECT_FALSE(g.Text(k, 8).empty());
      }
    }
    // Each model must fill at least one quinella row, so the loop above cannot pass on an
    // all-empty grid.
    EXPECT_GT(filled, 0);
  }
  // A fill that went through leaves nothing to report when the window is shown.
  yosou.Shown();
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(PredictionPicksModelTest, OddsOfTypesNotLoadedStayEmpty) {
  Load("57A");
  // The readers stay loaded and only the flags are cleared. The quinella pick column 2 and the
  // odds columns 3, 4 and 6 stay blank, while the exacta pick in column 5 is still shown.
  race_.UmaLoaded = false;
  race_.TanLoaded = false;
  PredictionPicksModel yosou(race_, settings_, dialogs_, host_);
  yosou.ShowPrediction(BatchModel::Hon);
  const auto m = RunModel(race_, BatchModel::Hon);
  for (int k = 1; k <= 8; ++k) {
    for (int c : {2, 3, 4, 6}) EXPECT_EQ(yosou.Grid().Text(k, c), "") << k << "," << c;
    EXPECT_EQ(yosou.Grid().Text(k, 5), m->UmaTan(k));
  }
}

// Every finished race of the demo day under both models: each hit cell and panel as the results'
// horse numbers say, and the day holds a hit of every type, the exacta included.
TEST_F(PredictionPicksModelTest, MarksTheHitsOfEveryBetTypeOnTheDemoDay) {
  // Each counter counts race-and-model pairs with at least one hit of that type, and finished
  // counts races with results.
  int bracket = 0, quinella = 0, wide = 0, exacta = 0, trio = 0, finished = 0;
  std::string exactaRace;
  for (const char* key : kKeys) {
    RaceState race;
    LoadRace(race, key, false, RaceFolders{kDemo, kDemo, 0});
    // Races whose results did not load are skipped, and 20 of the 24 keys are expected to have
    // them.
    if (!race.SeiLoaded) continue;
    ++finished;
    // One window per race is reused for both models, so ShowPrediction must also clear the first
    // model's colouring.
    PredictionPicksModel yosou(race, settings_, dialogs_, host_);
    for (BatchModel model : {BatchModel::Hon, BatchModel::Ana}) {
      SCOPED_TRACE(std::string(key) + " model " + std::to_string(static_cast<int>(model)));
      yosou.ShowPrediction(model);
      const Expected e = ExpectedHits(race, *RunModel(race, model));
      const GridModel& g = yosou.Grid();
      // Bracket and wide hits each have their own background, while quinella, exacta and trio
      // share 0xC0FFFF.
      EXPECT_EQ(RowsColoured(g, 1, 0xC0FFC0), Unique(e.bracket));
      EXPECT_EQ(RowsColoured(g, 3, 0xC0FFFF), Unique(e.quinella));
      EXPECT_EQ(RowsColoured(g, 4, 0xFFC0C0), Unique(e.wide));
      EXPECT_EQ(RowsColoured(g, 6, 0xC0FFFF), Unique(e.exacta));
      EXPECT_EQ(RowsColoured(g, 8, 0xC0FFFF), Unique(e.trio));
      // Only odds cells get the hit background, and all 8 rows of each pick column keep 0xFFFFFF.
      for (int c : {0, 2, 5, 7})
        EXPECT_TRUE(RowsColoured(g, c, 0xFFFFFF).size() == 8u) << "pick column " << c << " keeps white";
      // With more than 8 runners the quinella and wide panels show a miss text. With 8 or fewer
      // they stay blank unless there is a hit. The bracket panel always shows hit or miss, and the
      // exacta and trio panels show hits only.
      const bool big = race.RunnerCount > 8;
      const auto& p = yosou.Panels();
      EXPECT_EQ(p[0].text, e.bracket.empty() ? "枠連外れ" : "枠連的中");
      EXPECT_EQ(p[1].text, !e.quinella.empty() ? "馬連的中" : big ? "馬連外れ" : "");
      EXPECT_EQ(p[2].text, !e.wide.empty() ? "ワイド的中" : big ? "ワイド外れ" : "");
      EXPECT_EQ(p[3].text, e.exacta.empty() ? "" : "馬単的中");
      EXPECT_EQ(p[4].text, e.trio.empty() ? "" : "３連複的中");
      // Each bool adds 0 or 1, so a race with several hit rows of one type counts once.
      bracket += !e.bracket.empty();
      quinella += !e.quinella.empty();
      wide += !e.wide.empty();
      trio += !e.trio.empty();
      if (!e.exacta.empty()) {
        ++exacta;
        // Only the first exacta hit is recorded, for the line printed at the end.
        if (exactaRace.empty()) exactaRace = std::string(key) + " model " + std::to_string(static_cast<int>(model));
      }
    }
  }
  EXPECT_EQ(finished, 20);
  EXPECT_GT(bracket, 0);
  EXPECT_GT(quinella, 0);
  EXPECT_GT(wide, 0);
  EXPECT_GT(trio, 0);
  EXPECT_GT(exacta, 0);
  std::printf("exacta hits: %d, first in %s; bracket %d quinella %d wide %d trio %d\n", exacta, exactaRace.c_str(),
              bracket, quinella, wide, trio);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// Race 3 of the first venue: the longshot model picked the exacta that won. The results write it
// "aa-bb", the pick reads "aa>bb"; it is a hit all the same.
TEST_F(PredictionPicksModelTest, AnExactaPickedInOrderIsAHit) {
  Load("573");
  ASSERT_TRUE(race_.SeiLoaded);
  PredictionPicksModel yosou(race_, settings_, dialogs_, host_);
  yosou.ShowPrediction(BatchModel::Ana);
  const std::vector<int> rows = RowsColoured(yosou.Grid(), 6, 0xC0FFFF);
  // Exactly one row carries the exacta hit background under the longshot model.
  ASSERT_EQ(rows.size(), 1u);
  const std::string pick = yosou.Grid().Text(rows[0], 5);
  ASSERT_NE(pick.find('>'), std::string::npos);
  const std::string winner(Trim(race_.CurSei->ChakUma(1))), second(Trim(race_.CurSei->ChakUma(2)));
  EXPECT_EQ(Num(pick.substr(0, 2)), Num(winner));
  EXPECT_EQ(Num(pick.substr(3, 2)), Num(second));
  // The result line differs from the pick as text, so the hit must come from comparing horse
  // numbers, not strings.
  EXPECT_NE(race_.CurSei->UmaTan(1), pick);
  EXPECT_EQ(yosou.Panels()[3].text, "馬単的中");
}

TEST_F(PredictionPicksModelTest, LeftPressTogglesANonBlankCellAndAHeaderPressSorts) {
  Load("57A");
  PredictionPicksModel yosou(race_, settings_, dialogs_, host_);
  yosou.ShowPrediction(BatchModel::Hon);
  GridModel& g = yosou.Grid();
  ASSERT_FALSE(g.Text(1, 3).empty());
  // A left press selects a cell and gives it 0x00FFFF; a right press changes nothing; a second
  // left press deselects it back to 0xFFFFFF.
  g.Press(1, 3, MouseButton::Left);
  EXPECT_EQ(g.Cell(1, 3).back, 0x00FFFFu);
  g.Press(1, 3, MouseButton::Right);
  EXPECT_EQ(g.Cell(1, 3).back, 0x00FFFFu);
  g.Press(1, 3, MouseButton::Left);
  EXPECT_EQ(g.Cell(1, 3).back, 0xFFFFFFu);
  // A blank cell takes no selection.
  int blankRow = 0;
  // Finds the first row with a blank bracket pick; when every row is filled, the blank-cell check
  // is skipped.
  for (int r = 1; r <= 8 && blankRow == 0; ++r)
    if (Trim(g.Text(r, 0)).empty()) blankRow = r;
  if (blankRow != 0) {
    g.Press(blankRow, 0, MouseButton::Left);
    EXPECT_EQ(g.Cell(blankRow, 0).back, 0xFFFFFFu);
  }
  // The header of the quinella odds: rows ascending by their odds, each row moving whole.
  std::vector<std::pair<std::string, std::string>> before;
  // Records each row's quinella pick with its odds before the header press, so the check can
  // confirm that rows move whole.
  for (int r = 1; r <= 8; ++r) before.emplace_back(g.Text(r, 2), g.Text(r, 3));
  // A left press on header row 0 sorts the rows by that column.
  g.Press(0, 3, MouseButton::Left);
  double last = -1;
  std::vector<std::pair<std::string, std::string>> after;
  for (int r = 1; r <= 8; ++r) {
    after.emplace_back(g.Text(r, 2), g.Text(r, 3));
    // Blank odds are left out of the order check, and last starts at -1, so the first odds read
    // always passes.
    if (g.Text(r, 3).empty()) continue;
    const double odds = NumericValue(g.Text(r, 3));
    EXPECT_GE(odds, last);
    last = odds;
  }
  // After sorting both snapshots, equality means the press only reordered rows, and no pick was
  // parted from its odds.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
}

TEST_F(PredictionPicksModelTest, AddBetsTurnsEverySelectedCellIntoItsBet) {
  Load("57A");
  PredictionPicksModel yosou(race_, settings_, dialogs_, host_);
  yosou.ShowPrediction(BatchModel::Hon);
  GridModel& g = yosou.Grid();
  // Row 1 must hold all four picks, or the expected bets below would read blank text.
  for (int c : {0, 2, 5, 7}) ASSERT_FALSE(g.Text(1, c).empty()) << c;
  // Selects all nine cells of row 1, plus the wide odds of row 2.
  for (int c = 0; c < 9; ++c) g.Press(1, c, MouseButton::Left);
  g.Press(2, 4, MouseButton::Left);
  const std::string w = g.Text(1, 0), u = g.Text(1, 2), t = g.Text(1, 5), f = g.Text(1, 7), u2 = g.Text(2, 2);
  // AddBets returns false, as the model switches do; in these tests only Close returns true.
  ASSERT_FALSE(yosou.Run(PredictionCommand::AddBets));
  // Bets come column by column, and within a column by row: the wide bet of row 2 falls between
  // row 1's wide and exacta bets. A selected pick cell and its selected odds cell each add the
  // same bet, with the odds always taken from the odds column.
  const std::vector<Bet> expected = {
      {"枠連", w.substr(0, 1), w.substr(w.size() - 1), "", g.Text(1, 1)},
      {"枠連", w.substr(0, 1), w.substr(w.size() - 1), "", g.Text(1, 1)},
      {"馬連", u.substr(0, 2), u.substr(3, 2), "", g.Text(1, 3)},
      {"馬連", u.substr(0, 2), u.substr(3, 2), "", g.Text(1, 3)},
      {"ﾜｲﾄﾞ", u.substr(0, 2), u.substr(3, 2), "", g.Text(1, 4)},
      {"ﾜｲﾄﾞ", u2.substr(0, 2), u2.substr(3, 2), "", g.Text(2, 4)},
      {"馬単", t.substr(0, 2), t.substr(3, 2), "", g.Text(1, 6)},
      {"馬単", t.substr(0, 2), t.substr(3, 2), "", g.Text(1, 6)},
      {"３連複", f.substr(0, 2), f.substr(3, 2), f.substr(6, 2), g.Text(1, 8)},
      {"３連複", f.substr(0, 2), f.substr(3, 2), f.substr(6, 2), g.Text(1, 8)},
  };
  EXPECT_EQ(host_.bets, expected);
  // One AddBets refreshes the totals once, however many bets it added.
  EXPECT_EQ(host_.totals, 1);
  // Adding clears the selection and restores the white background.
  EXPECT_TRUE(g.SelectedCells().empty());
  EXPECT_EQ(g.Cell(1, 3).back, 0xFFFFFFu);
  // Nothing selected: no bet, the totals are refreshed all the same.
  yosou.AddSelectedBets();
  EXPECT_EQ(host_.bets.size(), expected.size());
  EXPECT_EQ(host_.totals, 2);
}

TEST_F(PredictionPicksModelTest, TheMenuSwitchesModelsAndClosesTheWindow) {
  Load("57A");
  PredictionPicksModel yosou(race_, settings_, dialogs_, host_);
  yosou.ShowPrediction(BatchModel::Hon);
  // A cell is selected before the switch, so the test can show that switching models clears the
  // selection.
  yosou.Grid().Press(1, 2, MouseButton::Left);
  EXPECT_FALSE(yosou.Run(PredictionCommand::ShowLongshotPrediction));
  EXPECT_EQ(yosou.Caption(), "馬の穴");
  const auto ana = RunModel(race_, BatchModel::Ana);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(yosou.Grid().Text(k, 7), ana->UmaFuk3(k));
  EXPECT_TRUE(yosou.Grid().SelectedCells().empty());
  EXPECT_FALSE(yosou.Run(PredictionCommand::ShowMainPrediction));
  EXPECT_EQ(yosou.Caption(), "本紙予想");
  EXPECT_TRUE(yosou.Run(PredictionCommand::Close));
  // The window has three menus, and the first holds two items.
  ASSERT_EQ(yosou.Menus().size(), 3u);
  EXPECT_EQ(yosou.Menus()[0].items.size(), 2u);
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(PredictionPicksModelTest, AnotherPatTypeLeavesTheWideMissEmptyAndNoResultsLeaveEveryPanelEmpty) {
  Load("57A");
  // With 18 runners and PatType 1, the wide panel shows no miss text even though the race is big,
  // while the quinella panel still shows its miss.
  race_.RunnerCount = 18;
  settings_.PatType = 1;
  PredictionPicksModel yosou(race_, settings_, dialogs_, host_);
  yosou.ShowPrediction(BatchModel::Hon);
  const Expected e = ExpectedHits(race_, *RunModel(race_, BatchModel::Hon));
  EXPECT_EQ(yosou.Panels()[2].text, e.wide.empty() ? "" : "ワイド的中");
  EXPECT_EQ(yosou.Panels()[1].text, e.quinella.empty() ? "馬連外れ" : "馬連的中");
  // Without results every panel stays empty.
  race_.SeiLoaded = false;
  yosou.ShowPrediction(BatchModel::Hon);
  for (const StatusPanel& p : yosou.Panels()) EXPECT_EQ(p.text, "");
  for (int c = 0; c < 9; ++c) EXPECT_TRUE(RowsColoured(yosou.Grid(), c, 0xFFFFFF).size() == 8u);
}

TEST_F(PredictionPicksModelTest, AFailedFillIsReportedOnceWhenTheWindowIsShown) {
  PredictionPicksModel yosou(race_, settings_, dialogs_, host_);
  // No race is loaded and the bracket reader is gone, so filling the grid fails.
  race_.CurWak.reset();
  // The caption is still set, but the error is held back until Shown. It is reported once as a
  // warning, and a second Shown reports nothing.
  yosou.ShowPrediction(BatchModel::Ana);
  EXPECT_EQ(yosou.Caption(), "馬の穴");
  EXPECT_TRUE(dialogs_.messages.empty());
  yosou.Shown();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, "Err 91オブジェクト変数または With ブロック変数が設定されていません。");
  EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Warning);
  yosou.Shown();
  EXPECT_EQ(dialogs_.messages.size(), 1u);
}

}  // namespace
}  // namespace tw
