// frmDen as a headless window over the races of the bundled demo day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/prediction/race_model_input.h"
#include "analysis/prediction/yosou_ana.h"
#include "analysis/prediction/yosou_hon.h"
#include "base/text/numbers.h"
#include "patdata/combination/combination.h"
#include "patdata/readers/race.h"
#include "platform/fake/fake_dialogs.h"
#include "windows/race_card/race_card_model.h"
#include "windows/recording_host.h"

namespace tw {
namespace {

using testing::Bet;
using testing::RecordingHost;

// Every folder handed to the readers and the models in this file ends in a slash, as this one
// does.
const std::string kDemo = std::string(TW_DEMO_DIR) + "/";
// The text a scratched horse's win-odds field holds after trimming. The window repeats it in
// columns 7 to 11 of that horse's row.
constexpr const char* kScratched = "ﾄﾘｹｼ";

// One race card model over shared settings, fake dialogs and a recording host. Tests reach its
// grid through the Text, Back and Fore helpers, where row 0 is the header and rows 1..n are
// runners.
class RaceCardModelTest : public ::testing::Test {
 protected:
  // Loads a live race of the demo day (PAT type 0) and opens it in the window.
  void Open(const std::string& key) {
    // Both folders point at the demo day. The last field of RaceFolders is the PAT type the
    // readers are built for.
    LoadRace(race_, key, false, RaceFolders{kDemo, kDemo, 0});
    // An ASSERT in this helper returns only from Open, not from the test. The key is streamed so a
    // failure names the race that did not load.
    ASSERT_TRUE(race_.WakLoaded) << key;
    // The second argument repeats the PAT type the race was loaded with. The button test passes 2
    // after loading with type 2.
    den_.OpenRace(race_, 0);
  }
  const std::string& Text(int row, int col) const { return den_.Grid().Text(row, col); }
  Rgb Back(int row, int col) const { return den_.Grid().Cell(row, col).back; }
  Rgb Fore(int row, int col) const { return den_.Grid().Cell(row, col).fore; }

  Settings settings_;
  FakeDialogs dialogs_;
  RecordingHost host_;
  // Each (runner count, horse) pair the model asked to show in an axis view, in call order.
  std::vector<std::pair<int, int>> axisViews_;
  // Only the axis-view hook is set. The other hooks stay empty, and the button test shows that
  // this leaves their commands disabled.
  RaceCardViews Views() {
    RaceCardViews views;
    views.ShowAxisView = [this](int n, int horse) { axisViews_.emplace_back(n, horse); };
    return views;
  }
  // Members are constructed in declaration order, so den_ must stay below settings_, dialogs_,
  // host_ and axisViews_. Its constructor uses the first three, and Views() captures this for
  // axisViews_.
  RaceCardModel den_{settings_, kDemo, dialogs_, host_, Views()};
  RaceState race_;
};

TEST_F(RaceCardModelTest, ColumnsAtCreation) {
  struct Col {
    const char* header;
    int width;
    HorizontalAlign align;
  };
  using H = HorizontalAlign;
  // Header text, width and alignment of every column. The widths add up to 10500, which is under
  // the window width of 10840 checked below.
  const Col expected[RaceCardModel::kColumns] = {
      {"枠番", 500, H::Centre}, {"馬番", 500, H::Centre}, {"本紙", 500, H::Centre}, {"穴党", 500, H::Centre},
      {"馬名", 1600, H::Left},  {"騎手", 900, H::Left},   {"斤量", 600, H::Centre}, {"馬体", 600, H::Centre},
      {"増減", 600, H::Centre}, {"単勝", 800, H::Right},  {"複勝L", 800, H::Right}, {"複勝H", 800, H::Right},
      {"人気", 500, H::Centre}, {"指数", 800, H::Centre}, {"差異", 500, H::Centre},
  };
  const GridModel& grid = den_.Grid();
  ASSERT_EQ(grid.ColumnCount(), RaceCardModel::kColumns);
  // Before any race is opened, the grid holds the header row alone.
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.FixedColumns(), 0);
  EXPECT_EQ(grid.Bars(), ScrollBars::None);
  EXPECT_EQ(grid.CurrentHighlight(), std::optional<Rgb>(0x0000FF));
  for (int c = 0; c < RaceCardModel::kColumns; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(grid.Column(c).header, expected[c].header);
    EXPECT_EQ(grid.Text(0, c), expected[c].header);
    EXPECT_EQ(grid.Column(c).width, expected[c].width);
    EXPECT_EQ(HorizontalOf(grid.Column(c).align), expected[c].align);
    // Header cells are centred whatever the alignment of their column.
    EXPECT_EQ(HorizontalOf(grid.Cell(0, c).align), H::Centre);
    EXPECT_EQ(grid.Cell(0, c).fontSize, 10);
  }
  EXPECT_EQ(den_.Caption(), "出馬表");
  EXPECT_EQ(den_.WidthTwips(), 10840);
  EXPECT_EQ(den_.HeightTwips(), 6305);
  ASSERT_EQ(den_.Panels().size(), 6u);
  // Panel widths in order. The first three panels are centred and the rest are left-aligned.
  const int widths[6] = {800, 1000, 1000, 2000, 2500, 3000};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(den_.Panels()[static_cast<std::size_t>(i)].widthTwips, widths[i]);
    EXPECT_EQ(den_.Panels()[static_cast<std::size_t>(i)].alignment,
              i < 3 ? PanelAlignment::Centre : PanelAlignment::Left);
  }
  // Before any race, the saved-race list holds a single entry.
  EXPECT_EQ(den_.SavedRaces(), std::vector<std::string>{"保存オッズ"});
}

// Every cell of every runner against the loaded readers and an independent run of both models.
class RaceCardModelRaces : public RaceCardModelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RaceCardModelRaces, CellsShowTheLoadedReaders) {
  Open(GetParam());
  const int n = race_.RunnerCount;
  // Every demo race in the list has at least eight runners, so the mark loops below always find
  // rows.
  ASSERT_GE(n, 8);
  ASSERT_EQ(den_.Grid().DataRowCount(), n);
  EXPECT_TRUE(dialogs_.messages.empty());

  // Both models run again, independently of the window: hon before ana, over one SortTable. The
  // expected cells come from these runs, not from fixed values.
  RaceModelInput input(race_);
  SortTable table;
  YosouHon hon;
  YosouAna ana;
  hon.Yosou(input, table, static_cast<std::int16_t>(n));
  ana.Yosou(input, table, static_cast<std::int16_t>(n));

  const pWak& wak = *race_.CurWak;
  const pDen& card = *race_.CurDen;
  const pTkg& tkg = *race_.CurTkg;
  for (int h = 1; h <= n; ++h) {
    SCOPED_TRACE(h);
    // The bracket column shows BracketOf(h, n) in the horse colours for that bracket.
    EXPECT_EQ(Text(h, 0), std::to_string(BracketOf(h, n)));
    EXPECT_EQ(Back(h, 0), HorseBackColor(h, n));
    EXPECT_EQ(Fore(h, 0), HorseForeColor(h, n));
    EXPECT_EQ(Text(h, 1), std::to_string(h));
    EXPECT_EQ(Text(h, 4), card.Bamei(h));
    EXPECT_FALSE(Text(h, 4).empty());
    EXPECT_EQ(Text(h, 5), card.Kisi(h));
    // The jockey column uses font size 9, one less than the header's 10.
    EXPECT_EQ(den_.Grid().Cell(h, 5).fontSize, 9);
    EXPECT_EQ(Text(h, 6), card.Kinryou(h));
    EXPECT_EQ(Text(h, 13), hon.Tan(h));
    // A horse is treated as scratched when its trimmed win odds equal kScratched.
    const bool scratched = std::string(Trim(wak.Tan(h))) == kScratched;
    if (scratched) {
      // A scratched horse shows kScratched in the weight, change and odds columns, and has an
      // empty index in column 14.
      for (int c : {7, 8, 9, 10, 11}) EXPECT_EQ(Text(h, c), kScratched) << c;
      EXPECT_EQ(Text(h, 14), "");
    } else {
      EXPECT_EQ(Text(h, 9), wak.Tan(h));
      EXPECT_EQ(Text(h, 10), wak.FukL(h));
      EXPECT_EQ(Text(h, 11), wak.FukH(h));
      // Every running horse's win odds parse to a number above 1.0.
      EXPECT_GT(NumericValue(Text(h, 9)), 1.0);
      EXPECT_EQ(Text(h, 14), std::to_string(ana.AtPoint(h)));
      EXPECT_EQ(Text(h, 7), tkg.Batai(h));
      const std::string change = tkg.PlsMns(h) + tkg.Zogen(h);
      // The change column joins the sign field and the amount. When the sign field holds "初", that
      // text is shown alone.
      EXPECT_EQ(Text(h, 8), tkg.PlsMns(h) == "初" ? std::string("初") : change);
      const double v = NumericValue(change);
      // A change from 10 to 99 is drawn in 0x0000FF, and one from -10 to -99 in 0xFF0000. For
      // example, +12 gives 0x0000FF, while +8 and -100 give black.
      EXPECT_EQ(Fore(h, 8), v >= 10 && v <= 99 ? 0x0000FFu : v <= -10 && v >= -99 ? 0xFF0000u : 0x000000u);
    }
    const int rank = wak.Ninki(h);
    EXPECT_EQ(Text(h, 12), std::to_string(rank));
    // Popularity ranks 1, 2 and 3 each get their own background, ranks 4 and 5 share one, and all
    // other ranks stay white.
    const Rgb rankBack = rank == 1                ? 0xFFC0C0
                         : rank == 2              ? 0x80FFFF
                         : rank == 3              ? 0xFFFF80
                         : rank == 4 || rank == 5 ? 0xE0E0E0
                                                  : 0xFFFFFF;
    EXPECT_EQ(Back(h, 12), rankBack);
  }
  // Marks of both models: k = 1..6 on the rows of their horses.
  for (int k = 1; k <= 6; ++k) {
    // The main model's mark only has to start the cell, because results append the finishing
    // position to it. The longshot mark fills its cell alone, and only when UmaLoaded is set.
    if (hon.Uma(k) >= 1) EXPECT_EQ(Text(hon.Uma(k), 2).rfind(PredictionModel::Mark(k), 0), 0u) << k;
    if (ana.Uma(k) >= 1 && race_.UmaLoaded) EXPECT_EQ(Text(ana.Uma(k), 3), PredictionModel::Mark(k)) << k;
  }
  // Caption, height, status panels.
  EXPECT_EQ(den_.Caption(), wak.DateCaption());
  // Height grows by 265 per runner above 1540, up to 17 runners, and is fixed at 6540 above that.
  // For example, 12 runners give 3180 + 1540 = 4720.
  EXPECT_EQ(den_.HeightTwips(), n <= 17 ? 265 * n + 1540 : 6540);
  const auto& p = den_.Panels();
  // Panel 0 joins the trimmed track and race fields with an R and no space between them.
  EXPECT_EQ(p[0].text, std::string(Trim(wak.Baba())) + std::string(Trim(wak.Race())) + "R");
  EXPECT_EQ(p[1].text, "発走 " + card.StartTime());
  EXPECT_EQ(p[2].text, "取得 " + wak.GetOddsTime());
  EXPECT_EQ(p[3].text, wak.Joken());
  EXPECT_EQ(p[4].text, wak.Racemei());
  // Panel 5 shows the caption and TanStd of the main model, and the tool tip repeats both with a
  // label.
  EXPECT_EQ(p[5].text, hon.Caption() + "  " + hon.TanStd());
  EXPECT_EQ(den_.PanelToolTip(), hon.Caption() + " 標準値" + hon.TanStd());
}

INSTANTIATE_TEST_SUITE_P(DemoDay, RaceCardModelRaces, ::testing::Values("571", "572", "578", "57A", "57B", "87C"));

TEST_F(RaceCardModelTest, AScratchedHorseShowsTorikeshiAndNoGap) {
  Open("572");  // horse 8 of 12 is scratched
  // The scratched horse still counts as a runner, so the height below is still 265 * 12 + 1540.
  EXPECT_EQ(race_.RunnerCount, 12);
  for (int c : {7, 8, 9, 10, 11}) EXPECT_EQ(Text(8, c), kScratched) << c;
  EXPECT_EQ(Text(8, 14), "");
  // The scratched horse has no longshot mark and no index. Horse 7 above it keeps its own values,
  // so no row is shifted.
  EXPECT_EQ(Text(8, 3), "");
  EXPECT_EQ(Text(7, 14).empty(), false);
  EXPECT_EQ(Text(0, 1), "馬番");
  EXPECT_EQ(den_.HeightTwips(), 265 * 12 + 1540);
  EXPECT_EQ(den_.Panels()[0].text, "東京2R");
}

TEST_F(RaceCardModelTest, ResultsAppendPositionsAndColourTheFirstThree) {
  Open("57A");
  ASSERT_TRUE(race_.SeiLoaded);
  const SeiReader& sei = *race_.CurSei;
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    // ChakUma(k) names the horse that finished k-th. Because rows are in horse order before any
    // sort, that number is also its row.
    const int m = static_cast<int>(IntegerValue(sei.ChakUma(k)));
    const std::string position(Trim(sei.Chakjun(k)));
    const std::string& mark = Text(m, 2);
    ASSERT_GE(mark.size(), position.size());
    // The main-model mark ends with the trimmed finishing position.
    EXPECT_EQ(mark.substr(mark.size() - position.size()), position);
    // Finishers 1 and 2 are drawn in 0xFF0000, finisher 3 in 0x0000FF, and finishers 4 and 5 in
    // black. The colour applies to columns 2, 3 and 14.
    const Rgb expected = k <= 2 ? 0xFF0000 : k == 3 ? 0x0000FF : 0x000000;
    for (int c : {2, 3, 14}) EXPECT_EQ(Fore(m, c), expected) << c;
  }
  EXPECT_EQ(Text(static_cast<int>(IntegerValue(sei.ChakUma(1))), 2).back(), '1');

  // A race that has not been run: no positions, no colours.
  Open("57B");
  EXPECT_FALSE(race_.SeiLoaded);
  for (int h = 1; h <= race_.RunnerCount; ++h) {
    const std::string& mark = Text(h, 2);
    // Without results, no digit is appended. The mark is either empty or ends in a byte with its
    // high bit set, which no ASCII digit has.
    EXPECT_TRUE(mark.empty() || (mark.back() & 0x80) != 0) << h << " " << mark;
    EXPECT_EQ(Fore(h, 2), 0x000000u);
  }
}

TEST_F(RaceCardModelTest, LeftPressesMarkAndClear) {
  Open("571");
  GridModel& grid = den_.Grid();
  struct Case {
    int col;
    Rgb mark;
  };
  // The mark colour each column takes on a left press. A second press clears it back to white.
  // Columns 9 and 11 share a colour.
  const Case cases[] = {{1, 0xFFFF00}, {2, 0xC0FFC0}, {4, 0xC0FFC0}, {5, 0xFFC0C0},  {6, 0xC0FFFF},
                        {7, 0xFFFFC0}, {8, 0xE0E0E0}, {9, 0x00FFFF}, {11, 0x00FFFF}, {13, 0xFFC0C0}};
  // A row whose column 2 is not empty (the ◎ horse) so that every column has text.
  int row = 0;
  // This picks a row whose mark and index cells are both filled, so every case column has text. A
  // press on an empty cell marks nothing, as the end of this test shows.
  for (int r = 1; r < grid.RowCount() && row == 0; ++r)
    if (!Text(r, 2).empty() && !Text(r, 14).empty()) row = r;
  ASSERT_GT(row, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    // With DenColor at its default, every case column starts white.
    ASSERT_EQ(Back(row, c.col), 0xFFFFFFu);
    grid.Press(row, c.col, MouseButton::Left);
    EXPECT_EQ(Back(row, c.col), c.mark);
    // A press also moves the current cell to the pressed one.
    EXPECT_EQ(grid.Current(), (CellPos{row, c.col}));
    grid.Press(row, c.col, MouseButton::Left);
    EXPECT_EQ(Back(row, c.col), 0xFFFFFFu);
  }
  // Column 0 never changes; popularity: the favourite's colour is cleared, rank 2's stays.
  const Rgb bracket = Back(row, 0);
  // The bracket column ignores presses and keeps its colour.
  grid.Press(row, 0, MouseButton::Left);
  EXPECT_EQ(Back(row, 0), bracket);
  // The lambda is called at once to find the rank-1 horse. RowOfHorse then maps that horse to its
  // row.
  const int favourite = den_.RowOfHorse([&] {
    for (int h = 1; h <= race_.RunnerCount; ++h)
      if (race_.CurWak->Ninki(h) == 1) return h;
    return 0;
  }());
  const int second = den_.RowOfHorse([&] {
    for (int h = 1; h <= race_.RunnerCount; ++h)
      if (race_.CurWak->Ninki(h) == 2) return h;
    return 0;
  }());
  ASSERT_EQ(Back(favourite, 12), 0xFFC0C0u);
  // The favourite's popularity shade equals the mark colour of columns 5 and 13. A first press
  // clears it, and a second press leaves it white.
  grid.Press(favourite, 12, MouseButton::Left);
  EXPECT_EQ(Back(favourite, 12), 0xFFFFFFu);
  grid.Press(favourite, 12, MouseButton::Left);
  EXPECT_EQ(Back(favourite, 12), 0xFFFFFFu);
  // Rank 2's shade is no mark colour, so a press leaves it as it is.
  grid.Press(second, 12, MouseButton::Left);
  EXPECT_EQ(Back(second, 12), 0x80FFFFu);
  // An empty cell: nothing (the ◎ column of a horse without a mark).
  int blank = 0;
  for (int r = 1; r < grid.RowCount() && blank == 0; ++r)
    if (Text(r, 3).empty()) blank = r;
  ASSERT_GT(blank, 0);
  grid.Press(blank, 3, MouseButton::Left);
  EXPECT_EQ(Back(blank, 3), 0xFFFFFFu);
}

TEST_F(RaceCardModelTest, RightPressAsksForThePopupMenu) {
  Open("571");
  std::vector<CellPos> popups;
  den_.SetPopupListener([&](CellPos cell) { popups.push_back(cell); });
  // A right press reports the cell to the popup listener and moves the current cell. It does not
  // mark the cell.
  den_.Grid().Press(3, 4, MouseButton::Right);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], (CellPos{3, 4}));
  EXPECT_EQ(den_.Grid().Current(), (CellPos{3, 4}));
  EXPECT_EQ(Back(3, 4), 0xFFFFFFu);
}

TEST_F(RaceCardModelTest, BracketShadingAndItsPresses) {
  // DenColor 1 shades columns 1, 4 and 5 by bracket. Bracket 2 also gets white text.
  settings_.DenColor = 1;
  Open("57A");  // 18 runners: horses 7 and 8 are bracket 4
  const int n = race_.RunnerCount;
  for (int r = 1; r <= n; ++r)
    for (int c : {1, 4, 5}) {
      const int b = BracketOf(r, n);
      EXPECT_EQ(Back(r, c), LightBracketColor(b)) << r << "," << c;
      EXPECT_EQ(Fore(r, c), b == 2 ? 0xFFFFFFu : 0x000000u) << r << "," << c;
    }
  // This shade equals the mark colour column 6 takes on a press.
  EXPECT_EQ(LightBracketColor(4), 0xC0FFFFu);
  ASSERT_EQ(BracketOf(7, n), 4);
  // A shade that equals a mark colour counts as a mark. The first press clears it to white, and
  // the second press marks the cell.
  den_.Grid().Press(7, 1, MouseButton::Left);
  EXPECT_EQ(Back(7, 1), 0xFFFFFFu);
  den_.Grid().Press(7, 1, MouseButton::Left);
  EXPECT_EQ(Back(7, 1), 0xFFFF00u);
  // Bracket 3's shade is no mark colour: the first press marks.
  ASSERT_EQ(BracketOf(5, n), 3);
  den_.Grid().Press(5, 1, MouseButton::Left);
  EXPECT_EQ(Back(5, 1), 0xFFFF00u);
}

TEST_F(RaceCardModelTest, SortedRowsKeepTheirHorseForDoubleClickAndBets) {
  Open("572");
  GridModel& grid = den_.Grid();
  const int n = race_.RunnerCount;
  // A press on the win-odds header sorts the rows by that column.
  grid.Press(0, 9, MouseButton::Left);  // sort by win odds
  // Row 1 is now the favourite, the scratched horse is last.
  const int first = den_.HorseOfRow(1);
  EXPECT_EQ(race_.CurWak->Ninki(first), 1);
  // The scratched horse's text is no number, so it sorts to the last row. That is why the order
  // check below stops at row n - 1.
  EXPECT_EQ(den_.HorseOfRow(n), 8);
  EXPECT_EQ(Text(n, 9), kScratched);
  for (int r = 2; r <= n - 1; ++r) EXPECT_LE(NumericValue(Text(r - 1, 9)), NumericValue(Text(r, 9)));
  // The favourite is not horse 1 in this race, so the sort has visibly reordered the rows.
  EXPECT_NE(first, 1);

  // Double click on columns 12..14 opens the axis view of the row's horse; other columns do nothing.
  grid.DoubleClick(1, 12);
  grid.DoubleClick(2, 14);
  grid.DoubleClick(3, 13);
  grid.DoubleClick(1, 9);
  grid.DoubleClick(0, 12);
  ASSERT_EQ(axisViews_.size(), 3u);
  // Each entry carries the runner count and the horse shown in the row, not the row number.
  EXPECT_EQ(axisViews_[0], std::make_pair(n, first));
  EXPECT_EQ(axisViews_[1], std::make_pair(n, den_.HorseOfRow(2)));
  EXPECT_EQ(axisViews_[2], std::make_pair(n, den_.HorseOfRow(3)));

  // Mark win of rows 2 and 1, both place cells of row 3: bets go column by column, top down.
  grid.Press(2, 9, MouseButton::Left);
  grid.Press(1, 9, MouseButton::Left);
  grid.Press(3, 11, MouseButton::Left);
  grid.Press(3, 10, MouseButton::Left);
  grid.Press(4, 4, MouseButton::Left);  // a name mark is no bet
  ASSERT_TRUE(den_.Enabled(RaceCardCommand::AddBets));
  EXPECT_FALSE(den_.Run(RaceCardCommand::AddBets));
  const std::vector<Bet> expected = {
      {"単勝", Text(1, 1), "", "", Text(1, 9)},
      {"単勝", Text(2, 1), "", "", Text(2, 9)},
      {"複勝", Text(3, 1), "", "", Text(3, 10)},
      {"複勝", Text(3, 1), "", "", Text(3, 11)},
  };
  // Single-horse bets leave second and third empty. Their first field is the column 1 text, so a
  // sorted row bets on its own horse.
  EXPECT_EQ(host_.bets, expected);
  EXPECT_EQ(host_.bets[0].first, std::to_string(first));
  EXPECT_EQ(host_.bets[0].odds, race_.CurWak->Tan(first));
  EXPECT_EQ(host_.totals, 1);
  // Adding bets consumes the bet marks. The name mark in column 4 stays, as the next check shows.
  for (int r = 1; r <= 3; ++r)
    for (int c : {9, 10, 11}) EXPECT_EQ(Back(r, c), 0xFFFFFFu) << r << "," << c;
  EXPECT_EQ(Back(4, 4), 0xC0FFC0u);

  // Nothing marked: no bets, the totals still run once.
  den_.AddBets();
  EXPECT_EQ(host_.bets.size(), 4u);
  EXPECT_EQ(host_.totals, 2);
}

// The marks are the window's own, kept by horse: a header sort carries them with their rows, a
// reload of the race keeps them (and the row order), and a press acts on the mark of the horse
// it hits wherever the sorts put it.
TEST_F(RaceCardModelTest, MarksGoWithTheirHorsesThroughSortsAndAReload) {
  settings_.DenColor = 1;
  Open("57A");  // 18 runners: horses 7 and 8 are bracket 4, whose shade is a mark colour
  GridModel& grid = den_.Grid();
  const int n = race_.RunnerCount;
  grid.Press(3, 1, MouseButton::Left);  // marked
  // Horse 7 is in bracket 4, whose shade is a mark colour, so this press clears it to white.
  grid.Press(7, 1, MouseButton::Left);  // the shade cleared
  grid.Press(9, 4, MouseButton::Left);  // a name mark
  grid.Press(9, 9, MouseButton::Left);  // a win bet
  // A mark that is toggled twice must leave nothing behind in any of the checks.
  grid.Press(2, 6, MouseButton::Left);
  grid.Press(2, 6, MouseButton::Left);  // marked and cleared again
  auto row = [&](int horse) { return den_.RowOfHorse(horse); };
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    for (int h = 1; h <= n; ++h) {
      const Rgb shade = LightBracketColor(BracketOf(h, n));
      // Horse 3 is marked and horse 7 is cleared. Every other horse keeps its bracket shade,
      // looked up through the row the horse now occupies.
      EXPECT_EQ(Back(row(h), 1), h == 3 ? 0xFFFF00u : h == 7 ? 0xFFFFFFu : shade) << h;
      EXPECT_EQ(den_.IsMarked(row(h), 1), h == 3) << h;
      EXPECT_EQ(Back(row(h), 4), h == 9 ? 0xC0FFC0u : shade) << h;
      EXPECT_EQ(den_.IsMarked(row(h), 4), h == 9) << h;
      EXPECT_EQ(Back(row(h), 6), 0xFFFFFFu) << h;
      EXPECT_EQ(Back(row(h), 9), h == 9 ? 0x00FFFFu : 0xFFFFFFu) << h;
      EXPECT_EQ(den_.IsMarked(row(h), 9), h == 9) << h;
    }
    // Only the win-bet mark appears in SelectedCells. The marks in columns 1 and 4 do not.
    EXPECT_EQ(grid.SelectedCells(), (std::vector<CellPos>{{row(9), 9}}));
  };
  check("as pressed");
  grid.Press(0, 9, MouseButton::Left);  // sort by win odds
  std::vector<int> sorted;
  for (int r = 1; r <= n; ++r) sorted.push_back(den_.HorseOfRow(r));
  // Unless the sort moves the marked horses, the check after it would prove nothing.
  ASSERT_TRUE(row(3) != 3 && row(7) != 7 && row(9) != 9) << "the sort moves the marked rows";
  check("sorted");
  // Reload keeps the sorted row order, which is compared horse by horse against the order taken
  // before it.
  ASSERT_TRUE(den_.Reload(race_));
  for (int r = 1; r <= n; ++r) EXPECT_EQ(den_.HorseOfRow(r), sorted[static_cast<std::size_t>(r - 1)]) << r;
  check("reloaded");
  // Presses and the box table's reads act on the horse shown in the row.
  grid.Press(row(3), 1, MouseButton::Left);
  EXPECT_EQ(Back(row(3), 1), 0xFFFFFFu);
  grid.Press(row(7), 1, MouseButton::Left);
  EXPECT_EQ(Back(row(7), 1), 0xFFFF00u);
  EXPECT_TRUE(den_.IsMarked(row(7), 1));
  // ClearMark also turns horse 8's untouched bracket-4 shade white, because that shade counts as a
  // mark.
  den_.ClearMark(row(8), 1);  // the untouched shade of horse 8 is consumed too
  den_.ClearMark(row(9), 9);
  EXPECT_EQ(Back(row(8), 1), 0xFFFFFFu);
  EXPECT_TRUE(grid.SelectedCells().empty());
  EXPECT_EQ(Back(row(9), 9), 0xFFFFFFu);
  // A new race starts unmarked.
  den_.OpenRace(race_, 0);
  for (int h = 1; h <= n; ++h) EXPECT_EQ(Back(h, 1), LightBracketColor(BracketOf(h, n))) << h;
}

TEST_F(RaceCardModelTest, PreviousAndNextWrapInTheRaceSelector) {
  struct Case {
    int entry;
    RaceCardCommand id;
    int chosen;
  };
  // The host has 13 entries, and races sit at entries 1 to 12. Next from 12 wraps to 1, and
  // Previous from 1 wraps to 12.
  const Case cases[] = {{12, RaceCardCommand::NextRace, 1}, {1, RaceCardCommand::PreviousRace, 12},
                        {5, RaceCardCommand::NextRace, 6},  {5, RaceCardCommand::PreviousRace, 4},
                        {1, RaceCardCommand::NextRace, 2},  {12, RaceCardCommand::PreviousRace, 11}};
  for (const Case& c : cases) {
    host_.entry = c.entry;
    host_.chosen.clear();
    EXPECT_TRUE(den_.Enabled(c.id));
    den_.Run(c.id);
    ASSERT_EQ(host_.chosen.size(), 1u) << c.entry << " " << static_cast<int>(c.id);
    EXPECT_EQ(host_.chosen[0], c.chosen) << c.entry << " " << static_cast<int>(c.id);
  }
  // "発走" chosen: no race to step from.
  host_.entry = 0;
  host_.chosen.clear();
  den_.NextRace();
  den_.PreviousRace();
  EXPECT_TRUE(host_.chosen.empty());
}

TEST_F(RaceCardModelTest, ButtonsFollowTheLoadedFlagsAndTheWindowsThatExist) {
  // Without the other windows, their buttons are disabled and say why.
  Open("571");
  for (const auto& bar : den_.ToolBars())
    for (const ToolBarButton& b : bar) {
      // Without view hooks, only these five commands are enabled.
      const bool ours = b.command == static_cast<int>(RaceCardCommand::PreviousRace) ||
                        b.command == static_cast<int>(RaceCardCommand::NextRace) ||
                        b.command == static_cast<int>(RaceCardCommand::ShowAxisView) ||
                        b.command == static_cast<int>(RaceCardCommand::AddBets) ||
                        b.command == static_cast<int>(RaceCardCommand::Close);
      EXPECT_EQ(b.enabled, ours) << b.name;
      // Each disabled button carries a tip that says why it is disabled.
      if (!b.enabled) EXPECT_FALSE(b.disabledTip.empty()) << b.name;
    }
  ASSERT_EQ(den_.ToolBars().size(), 6u);
  EXPECT_EQ(den_.ToolBars()[5][0].tip, "買目追加");
  EXPECT_EQ(den_.ToolBars()[2][0].tip, "軸流し");

  // With every window present the flags decide.
  RecordingHost host;
  FakeDialogs dialogs;
  Settings settings;
  std::vector<std::string> opened;
  RaceCardViews views;
  views.ShowOddsWindow = [&](OddsMatrixKind w) { opened.push_back("odds" + std::to_string(static_cast<int>(w))); };
  views.ShowAxisView = [&](int, int h) { opened.push_back("axis" + std::to_string(h)); };
  views.ShowBoxView = [&](int) { opened.push_back("box"); };
  views.ShowPopularityView = [&](int) { opened.push_back("popularity"); };
  views.ShowTrioPopularity = [&] { opened.push_back("trio"); };
  views.ShowResults = [&] { opened.push_back("results"); };
  views.OpenSavedOdds = [&] { opened.push_back("saved"); };
  views.ShowPrediction = [&](BatchModel m) { opened.push_back("predict" + std::to_string(static_cast<int>(m) + 1)); };
  RaceCardModel den(settings, kDemo, dialogs, host, views);

  RaceState race;
  // This race is loaded as PAT type 2, and the window follows that type.
  LoadRace(race, "57B", false, RaceFolders{kDemo, kDemo, 2});  // PAT type 2: no wide window
  den.OpenRace(race, 2);
  EXPECT_TRUE(den.Enabled(RaceCardCommand::ShowBracketQuinellaOdds));
  EXPECT_EQ(den.Enabled(RaceCardCommand::ShowQuinellaOdds), race.UmaLoaded);
  // The wide-odds command stays disabled under type 2 whatever the flags are.
  EXPECT_FALSE(den.Enabled(RaceCardCommand::ShowWideOdds));
  EXPECT_EQ(den.Enabled(RaceCardCommand::ShowExactaOdds), race.TanLoaded);
  EXPECT_EQ(den.Enabled(RaceCardCommand::ShowTrioOdds), race.Fuk3Loaded);
  EXPECT_FALSE(den.Enabled(RaceCardCommand::ShowResults));  // no results yet
  EXPECT_TRUE(den.Enabled(RaceCardCommand::ShowLongshotPrediction));
  den.Run(RaceCardCommand::ShowExactaOdds);
  den.Run(RaceCardCommand::ShowAxisView);
  den.Run(RaceCardCommand::ShowLongshotPrediction);
  // ShowResults is disabled because the race has not been run, so running it opens nothing.
  den.Run(RaceCardCommand::ShowResults);
  // The number after odds is the int value of the exacta kind. With the header current, the axis
  // view uses horse 1. The number after predict is the model's value plus one.
  EXPECT_EQ(opened, (std::vector<std::string>{"odds4", "axis1", "predict2"}));

  // A race without win odds: header row only, only the always-there commands, and nothing of the
  // race shown before in the caption or the panels.
  race.WakLoaded = false;
  den.OpenRace(race, 0);
  EXPECT_EQ(den.Grid().RowCount(), 1);
  EXPECT_EQ(den.Caption(), "出馬表");
  for (const StatusPanel& panel : den.Panels()) EXPECT_EQ(panel.text, "");
  EXPECT_EQ(den.PanelToolTip(), "");
  for (RaceCardCommand id : {RaceCardCommand::ShowBracketQuinellaOdds, RaceCardCommand::ShowAxisView,
                             RaceCardCommand::ShowTrioPopularity, RaceCardCommand::ShowMainPrediction})
    EXPECT_FALSE(den.Enabled(id)) << static_cast<int>(id);
  // AddBets stays enabled even with no rows.
  EXPECT_TRUE(den.Enabled(RaceCardCommand::AddBets));
  den.Grid().Press(0, 4, MouseButton::Left);  // no rows: a header press does nothing
  EXPECT_EQ(den.Grid().RowCount(), 1);
}

TEST_F(RaceCardModelTest, AFailingStepIsReportedAfterTheFill) {
  // Win odds that hold no number: the main model cannot key the race.
  CreateReaders(race_, 0);
  race_.WakLoaded = true;
  race_.RunnerCount = 3;
  den_.OpenRace(race_, 0);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  // The message is shown once, after the fill. Its text is a fixed prefix followed by the
  // description of the pattern-key error.
  EXPECT_EQ(dialogs_.messages[0].text, "出馬表 Err11" + PatternKeyError().Description());
  EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
  // The other steps still ran.
  ASSERT_EQ(den_.Grid().DataRowCount(), 3);
  for (int h = 1; h <= 3; ++h) {
    EXPECT_EQ(Text(h, 1), std::to_string(h));
    // With three runners, each bracket number equals the horse number.
    EXPECT_EQ(Text(h, 0), std::to_string(h));
    EXPECT_EQ(Text(h, 2), "");
    EXPECT_EQ(Text(h, 4), "");  // no race card loaded
  }
  // The failed model leaves its panel empty.
  EXPECT_EQ(den_.Panels()[5].text, "");

  // A sound race after it: no message.
  Open("573");
  // A sound race adds no second message.
  EXPECT_EQ(dialogs_.messages.size(), 1u);
}

TEST_F(RaceCardModelTest, ClosingStoresTheNormalPosition) {
  settings_.frmDenTop = 300;
  settings_.frmDenLeft = 450;
  // Built without views. Its top and left come from the settings.
  RaceCardModel den(settings_, kDemo, dialogs_, host_);
  EXPECT_EQ(den.TopTwips(), 300);
  EXPECT_EQ(den.LeftTwips(), 450);
  // Close returns true, and it does so again on a second call.
  EXPECT_TRUE(den.Run(RaceCardCommand::Close));
  EXPECT_TRUE(den.Run(RaceCardCommand::Close));
  // Closing while minimized leaves the stored position alone.
  den.Closing(WindowShowState::Minimized, 1500, 1500);
  EXPECT_EQ(settings_.frmDenTop, 300);
  // Closing in the normal state stores the position. A negative top is stored as 0, while the
  // results window keeps -45 as it is.
  den.Closing(WindowShowState::Normal, -45, 2250);
  EXPECT_EQ(settings_.frmDenTop, 0);
  EXPECT_EQ(settings_.frmDenLeft, 2250);
}

TEST_F(RaceCardModelTest, JockeyItemNeedsRaceCardFilesInTheOddsFolder) {
  RaceCardViews views;
  std::vector<std::string> jockeys;
  views.ShowJockeyMounts = [&](const std::string& name) { jockeys.push_back(name); };
  RaceCardModel withFiles(settings_, kDemo, dialogs_, host_, views);
  // The source folder holds no race card files, so this model disables the jockey command from
  // creation.
  RaceCardModel without(settings_, std::string(TW_SOURCE_DIR) + "/src/", dialogs_, host_, views);
  EXPECT_TRUE(withFiles.Enabled(RaceCardCommand::ShowJockeyRides));
  EXPECT_FALSE(without.Enabled(RaceCardCommand::ShowJockeyRides));
  LoadRace(race_, "571", false, RaceFolders{kDemo, kDemo, 0});
  withFiles.OpenRace(race_, 0);
  // With the header current, the command uses horse 1. After the press on row 4, it uses horse 4.
  withFiles.Run(RaceCardCommand::ShowJockeyRides);  // header current: row 1
  withFiles.Grid().Press(4, 2, MouseButton::Left);
  withFiles.Run(RaceCardCommand::ShowJockeyRides);
  EXPECT_EQ(jockeys, (std::vector<std::string>{race_.CurDen->Kisi(1), race_.CurDen->Kisi(4)}));
}

}  // namespace
}  // namespace tw
