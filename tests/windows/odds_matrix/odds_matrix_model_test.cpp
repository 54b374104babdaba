// The odds matrix windows as one headless window: small races written by the fixture writer with
// odds chosen per combination, so each cell shows which combination it holds; and every cell of
// every demo race against the reader's own entries as the command tool's JSON lists them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/race_json.h"
#include "base/text/numbers.h"
#include "fixture/writer.h"
#include "patdata/combination/combination.h"
#include "windows/odds_matrix/odds_matrix_model.h"
#include "windows/recording_host.h"

namespace tw {
namespace {

using testing::Bet;
using testing::RecordingHost;

namespace fs = std::filesystem;
using nlohmann::json;

// The demo folder with a trailing slash, given as both folders of every RaceFolders here; the
// demo-day test loads each key below from it and asserts that all four pools were read.
const std::string kDemo = std::string(TW_DEMO_DIR) + "/";
// Twenty-four race keys of the demo day; the demo-day test counts the races it walks and expects
// exactly 24, so adding or dropping a key means changing that count too.
const char* const kKeys[] = {"571", "572", "573", "574", "575", "576", "577", "578", "579", "57A", "57B", "57C",
                             "871", "872", "873", "874", "875", "876", "877", "878", "879", "87A", "87B", "87C"};

// Prints one double through snprintf into a 32-byte buffer, which bounds the text; the largest
// odds built here, a trio near 161718, need far fewer characters. For example, Format("%.1f", 307)
// gives "307.0".
std::string Format(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Odds that name their combination: quinella a*100+b, exacta f*100+s+0.5, wide low a.b / high
// a*100+b, bracket a*10+b, trio a*10000+b*100+c (numbers ascending where the bet is unordered).
std::string Quinella(int a, int b) { return Format("%.1f", std::min(a, b) * 100 + std::max(a, b)); }
// The added half keeps exacta odds apart from quinella odds and makes the two orders differ:
// Exacta(5, 3) is "503.5" and Exacta(3, 5) is "305.5".
std::string Exacta(int f, int s) { return Format("%.1f", f * 100 + s + 0.5); }
// The low wide bound is the high bound divided by ten, so WideLow(2, 4) is "20.4" and WideHigh(2,
// 4) is "204.0", and the wide cell shows both numbers.
std::string WideLow(int a, int b) { return Format("%.1f", (std::min(a, b) * 100 + std::max(a, b)) / 10.0); }
std::string WideHigh(int a, int b) { return Format("%.1f", std::min(a, b) * 100 + std::max(a, b)); }
// Brackets run from 1 to 8, so a*10+b stays unique: Bracket(7, 4) and Bracket(4, 7) are both
// "47.0", and a same-bracket pair such as 3-3 gives "33.0".
std::string Bracket(int a, int b) { return Format("%.1f", std::min(a, b) * 10 + std::max(a, b)); }
// Printed without decimals and with the numbers in the order given; Load always passes them
// ascending. With horses 3, 5 and 7 this gives 30000+500+7, "30507".
std::string Trio(int a, int b, int c) { return Format("%.0f", a * 10000 + b * 100 + c); }

// A race of n runners written as Zo, Uo, So and Yo files and read by the current readers.
struct SmallRace {
  // Three runners unless a test says otherwise; a win list shorter than n leaves the remaining
  // horses at "10.0" in Load, so tests that do not care about order pass an empty list.
  int n = 3;
  std::vector<std::string> win;  // horse 1..n
  // Each generator defaults to the name-the-combination odds above; a test swaps one out to write
  // scratch texts, blanks or equal odds. The high wide bound is not a member: Load always writes
  // WideHigh.
  std::function<std::string(int, int)> quinella = Quinella;
  std::function<std::string(int, int)> exacta = Exacta;
  std::function<std::string(int, int)> wideLow = WideLow;
  std::function<std::string(int, int)> bracket = Bracket;
  std::function<std::string(int, int, int)> trio = Trio;
};

// Fields shared by all four files; Tosu carries the runner count. The panel tests read several of
// these back, such as the course, "11R", the race name, the condition and the time "14:05 現在".
json Header(int n) {
  return {{"Year", "1999"},
          {"Month", "05"},
          {"Day", "02"},
          {"Baba", "東京"},
          {"Kaiji", 2},
          {"Nichi", 3},
          {"Race", 11},
          {"OddsHour", "14"},
          {"OddsMinute", "05"},
          {"Racemei", "テスト賞"},
          {"Joken", "３歳以上オープン"},
          {"Tosu", n}};
}

// Each test gets its own folder, race state, settings and recording host; every window it opens is
// built on these same objects, so a mode one window chooses shows up in settings_ and in windows
// opened later.
class OddsMatrixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes that run at the same time from
    // writing into one folder.
    dir_ = fs::temp_directory_path() / ("tw_odds_matrix_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  // Removes the folder and every description file Load wrote into it.
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the race of r as four description files and has each current reader parse its file into
  // race_; call it before Open, since the windows draw from race_.
  void Load(const SmallRace& r) {
    // Fresh readers on every call, so a test may load a second race into the same state, as the
    // window test does with 16 and then 18 runners.
    CreateReaders(race_, 0);
    const int n = r.n;
    json zo = Header(n);
    for (int h = 1; h <= n; ++h) {
      zo["UmaBan"].push_back(h);
      // Win odds per horse, horse h taking entry h-1; horses past the end of the list get "10.0".
      zo["Tan"].push_back(h <= static_cast<int>(r.win.size()) ? r.win[static_cast<std::size_t>(h - 1)] : "10.0");
    }
    // All 36 bracket pairs with a <= b, same-bracket pairs included, whatever the runner count, so
    // the bracket window always has eight brackets to show.
    for (int a = 1; a <= 8; ++a)
      for (int b = a; b <= 8; ++b) {
        zo["WakBan1"].push_back(a);
        zo["WakBan2"].push_back(b);
        zo["Odds"].push_back(r.bracket(a, b));
      }
    json uo = Header(n), so = Header(n), yo = Header(n);
    // Each unordered pair once, smaller number first: n(n-1)/2 entries, each carrying the quinella
    // odds and both wide bounds.
    for (int a = 1; a <= n; ++a)
      for (int b = a + 1; b <= n; ++b) {
        uo["UmaBan1"].push_back(a);
        uo["UmaBan2"].push_back(b);
        uo["Odds"].push_back(r.quinella(a, b));
        uo["WideL"].push_back(r.wideLow(a, b));
        uo["WideH"].push_back(WideHigh(a, b));
      }
    // Every ordered pair of different horses, n(n-1) entries, so 5-3 and 3-5 are written
    // separately.
    for (int f = 1; f <= n; ++f)
      for (int s = 1; s <= n; ++s) {
        if (f == s) continue;
        so["UmaBan1"].push_back(f);
        so["UmaBan2"].push_back(s);
        so["Odds"].push_back(r.exacta(f, s));
      }
    // Each triple once in ascending order; with six runners that is 20 entries.
    for (int a = 1; a <= n; ++a)
      for (int b = a + 1; b <= n; ++b)
        for (int c = b + 1; c <= n; ++c) {
          yo["UmaBan1"].push_back(a);
          yo["UmaBan2"].push_back(b);
          yo["UmaBan3"].push_back(c);
          yo["Odds"].push_back(r.trio(a, b, c));
        }
    // Describes one file by kind, a file name of the form "<kind>-test.jra" and its fields, adds a
    // version only when one is given (only the Uo file gets "98"), and returns the written path
    // for the reader.
    auto write = [this](const char* kind, const char* version, const json& fields) {
      json d = {{"kind", kind}, {"file", std::string(kind) + "-test.jra"}, {"fields", fields}};
      if (version[0] != 0) d["version"] = version;
      return fixture::WriteDescriptionFile(d, dir_).string();
    };
    // The bracket file is always read; pair files need two runners and the trio file three. A
    // two-runner race therefore reads no trio file, and the two-runner test sets Fuk3Loaded
    // itself.
    race_.CurWak->Pat_Wak(write("Zo", "", zo), race_);
    if (n >= 2) {
      race_.CurUma->Pat_Uma(write("Uo", "98", uo), race_);
      race_.CurTan->Pat_Uma(write("So", "", so), race_);
    }
    if (n >= 3) race_.CurFuk3->Pat_Uma(write("Yo", "", yo), race_);
    // The runner count is set after the readers have parsed their files.
    race_.RunnerCount = n;
  }

  // Hooks default to none: without them the print and value commands are present but disabled, as
  // the window test checks.
  std::unique_ptr<OddsMatrixModel> Open(OddsMatrixKind kind, OddsMatrixHooks hooks = {}) {
    return std::make_unique<OddsMatrixModel>(kind, race_, settings_, host_, std::move(hooks));
  }

  // The numbers heading the columns / rows as shown now.
  static std::vector<int> ColumnHeads(const OddsMatrixModel& w) {
    // Column 0 holds the row headings, so data columns start at 1; each heading's text is turned
    // back into its horse or bracket number.
    std::vector<int> heads;
    for (int c = 1; c < w.Grid().ColumnCount(); ++c)
      heads.push_back(static_cast<int>(IntegerValue(w.Grid().Text(0, c))));
    return heads;
  }
  static std::vector<int> RowHeads(const OddsMatrixModel& w) {
    std::vector<int> heads;
    for (int r = 1; r < w.Grid().RowCount(); ++r) heads.push_back(static_cast<int>(IntegerValue(w.Grid().Text(r, 0))));
    return heads;
  }
  // The data cell under the column headed `column` in the row headed `row`.
  static CellPos Where(const OddsMatrixModel& w, int column, int row) {
    // Scans the whole heading row and heading column; since the headings are a permutation of the
    // numbers, exactly one column and one row match a number in the field.
    CellPos p;
    for (int c = 1; c < w.Grid().ColumnCount(); ++c)
      if (IntegerValue(w.Grid().Text(0, c)) == column) p.col = c;
    for (int r = 1; r < w.Grid().RowCount(); ++r)
      if (IntegerValue(w.Grid().Text(r, 0)) == row) p.row = r;
    return p;
  }
  static std::string At(const OddsMatrixModel& w, int column, int row) {
    const CellPos p = Where(w, column, row);
    // Trimmed because data cells carry leading padding, such as " 307.0" for 3-7.
    return std::string(Trim(w.Grid().Text(p.row, p.col)));
  }
  // Presses a cell by its horse numbers rather than its grid position, so the same call works in
  // any arrangement the mode has made.
  static void Click(OddsMatrixModel& w, int column, int row, MouseButton button = MouseButton::Left) {
    const CellPos p = Where(w, column, row);
    w.Grid().Press(p.row, p.col, button);
  }

  fs::path dir_;
  RaceState race_;
  Settings settings_;
  RecordingHost host_;
};

// --- Arrangements -------------------------------------------------------------------------

TEST_F(OddsMatrixTest, WinOrderBothWaysPutsFavouriteFirstAndLeavesDiagonalEmpty) {
  // Win odds 2.0, 5.0 and 3.0 make the favourite order 1, 3, 2.
  Load({3, {"  2.0", "  5.0", "  3.0"}});
  // Set before Open: the window starts in the stored mode, here win order on both axes.
  settings_.UmaOdds = 4;
  auto w = Open(OddsMatrixKind::Quinella);
  EXPECT_EQ(w->Mode(), 4);
  EXPECT_EQ(ColumnHeads(*w), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(RowHeads(*w), (std::vector<int>{1, 3, 2}));
  // The diagonal pairs a horse with itself and stays blank.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(w->Grid().Text(i, i), "") << i;
  // Column 3, row 2 is the pair 2-3, so Quinella gives 2*100+3, "203.0".
  EXPECT_EQ(At(*w, 3, 2), "203.0");
  EXPECT_EQ(At(*w, 2, 1), "102.0");
}

TEST_F(OddsMatrixTest, EveryModeOrdersColumnsAndRowsFromItsRanking) {
  // Win favourite 4, then 2; quinella sums lowest for horse 3 (its pairs pay 1.x).
  SmallRace r{4, {" 20.0", "  3.0", " 30.0", "  1.5"}};
  // Every pair with horse 3 pays 1.5, which puts 3 first in quinella popularity while 4 remains
  // the win favourite.
  r.quinella = [](int a, int b) { return (a == 3 || b == 3) ? std::string("   1.5") : Quinella(a, b); };
  Load(r);
  auto w = Open(OddsMatrixKind::Quinella);
  const std::vector<int> plain{1, 2, 3, 4}, byWin{4, 2, 1, 3};
  struct Case {
    int mode;
    std::vector<int> columns, rows;
  };
  // Quinella sums: 3 -> 4.5; 4 -> 104+204+1.5; 2 -> 102+1.5+204; 1 -> 102+1.5+104: 3, 1, 2, 4.
  const std::vector<int> byQuinella{3, 1, 2, 4};
  // Modes 0 to 4: number order; win order across; quinella order across; win order across with
  // quinella order down; and win order both ways.
  for (const Case& c : {Case{0, plain, plain}, Case{1, byWin, plain}, Case{2, byQuinella, plain},
                        Case{3, byWin, byQuinella}, Case{4, byWin, byWin}}) {
    // Choosing a mode refills the grid and stores the mode in settings_.UmaOdds.
    w->ChooseOption(c.mode);
    EXPECT_EQ(settings_.UmaOdds, c.mode);
    EXPECT_EQ(ColumnHeads(*w), c.columns) << "mode " << c.mode;
    EXPECT_EQ(RowHeads(*w), c.rows) << "mode " << c.mode;
  }
  // Mode 3: the lowest quinella sum heads the first row, the win favourite the first column.
  w->ChooseOption(3);
  // In mode 3 the first row heading is the quinella favourite 3 and the first column heading the
  // win favourite 4.
  EXPECT_EQ(w->Grid().Text(1, 0), "3");
  EXPECT_EQ(w->Grid().Text(0, 1), "4");
}

TEST_F(OddsMatrixTest, HorseWindowsShareTheArrangementAndBracketsKeepTheirOwn) {
  // Win odds give the favourite order 1 (2.0), 3 (3.0), 5 (4.0), 2 (5.0), 6 (7.0), 4 (9.0).
  Load({6, {"  2.0", "  5.0", "  3.0", "  9.0", "  4.0", "  7.0"}});
  // The bracket window keeps its own setting, apart from the horse windows' UmaOdds.
  settings_.WakOdds = 1;
  auto uma = Open(OddsMatrixKind::Quinella);
  // The quinella window's choice goes into UmaOdds, so the exacta window opened next starts in win
  // order.
  uma->ChooseOption(1);
  auto tan = Open(OddsMatrixKind::Exacta);
  EXPECT_EQ(tan->Mode(), 1);
  EXPECT_EQ(ColumnHeads(*tan), (std::vector<int>{1, 3, 5, 2, 6, 4}));
  // The bracket window starts from WakOdds and offers only number order and bracket popularity.
  auto wak = Open(OddsMatrixKind::BracketQuinella);
  EXPECT_EQ(wak->Mode(), 1);
  EXPECT_EQ(wak->Options(), (std::vector<std::string>{"馬番順", "枠連人気"}));
  EXPECT_EQ(settings_.UmaOdds, 1);
  // The trio window's axis choice refills in the arrangement another window chose since.
  auto fuk3 = Open(OddsMatrixKind::Trio);
  EXPECT_EQ(fuk3->Mode(), 1);
  uma->ChooseOption(4);
  fuk3->ChooseAxisEntry(2);
  EXPECT_EQ(fuk3->Mode(), 4);
  EXPECT_EQ(ColumnHeads(*fuk3), (std::vector<int>{1, 3, 5, 2, 6, 4}));
  EXPECT_EQ(RowHeads(*fuk3), (std::vector<int>{1, 3, 5, 2, 6, 4}));
  // A stored mode out of range opens as 0.
  settings_.UmaOdds = 9;
  EXPECT_EQ(Open(OddsMatrixKind::Wide)->Mode(), 0);
}

TEST_F(OddsMatrixTest, BracketPopularityReordersColumnsOnlyAndShowsSameBracketPairs) {
  // Bracket 6's pairs pay least, then bracket 2's.
  SmallRace r{16, {}};
  r.bracket = [](int a, int b) {
    if (a == 6 || b == 6) return std::string("  1.0");
    if (a == 2 || b == 2) return std::string("  2.0");
    return Bracket(a, b);
  };
  Load(r);
  settings_.WakOdds = 1;
  auto w = Open(OddsMatrixKind::BracketQuinella);
  // Eight brackets plus the heading row and column give a 9 by 9 grid.
  EXPECT_EQ(w->Grid().ColumnCount(), 9);
  EXPECT_EQ(w->Grid().RowCount(), 9);
  EXPECT_EQ(ColumnHeads(*w)[0], 6);
  EXPECT_EQ(ColumnHeads(*w)[1], 2);
  // Bracket popularity moves only the columns; the rows stay in number order.
  EXPECT_EQ(RowHeads(*w), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Same-bracket pairs are shown: bracket 3 with itself reads "33.0".
  EXPECT_EQ(At(*w, 3, 3), "33.0");
  EXPECT_EQ(At(*w, 8, 8), "88.0");
  // A bracket pair shows the same odds in both halves of the grid: column 7, row 4 and column 4,
  // row 7 both read "47.0".
  EXPECT_EQ(At(*w, 7, 4), "47.0");
  EXPECT_EQ(At(*w, 4, 7), "47.0");
  // Bracket colours in the headers: bracket 8 on #FF80FF, bracket 3 white on red.
  const CellPos eight = Where(*w, 8, 8);
  EXPECT_EQ(w->Grid().Cell(0, eight.col).back, 0xFF80FFu);
  EXPECT_EQ(w->Grid().Cell(eight.row, 0).back, 0xFF80FFu);
  EXPECT_EQ(w->Grid().Cell(3, 0).back, 0xFF0000u);
  EXPECT_EQ(w->Grid().Cell(3, 0).fore, 0xFFFFFFu);
  // The bracket window has a fixed height, no scroll bars and nine columns of equal width.
  EXPECT_EQ(w->HeightTwips(), 3405);
  EXPECT_EQ(w->Grid().Bars(), ScrollBars::None);
  for (int c = 0; c < 9; ++c) EXPECT_EQ(w->Grid().Column(c).width, 800);
}

TEST_F(OddsMatrixTest, ExactaCellUnderColumnFiveRowThreeIsFiveFirst) {
  // Six runners written with the exacta odds that name their order.
  Load({6, {}});
  settings_.UmaOdds = 0;
  auto w = Open(OddsMatrixKind::Exacta);
  // The column headed 5 is grid column 5 because mode 0 keeps number order on both axes.
  EXPECT_EQ(w->Grid().Text(0, 5), "5");
  EXPECT_EQ(w->Grid().Text(3, 0), "3");
  // Column 5, row 3 is 5 first, 3 second, so its text is Exacta(5, 3), "503.5"; the mirror cell
  // holds 3 first, "305.5".
  EXPECT_EQ(Trim(w->Grid().Text(3, 5)), "503.5");
  EXPECT_EQ(Trim(w->Grid().Text(5, 3)), "305.5");
  w->Grid().Press(3, 5, MouseButton::Left);
  w->AddSelectedBets();
  ASSERT_EQ(host_.bets.size(), 1u);
  // The bet gives the column horse as first and the row horse as second, with the cell's untrimmed
  // text as its odds.
  EXPECT_EQ(host_.bets[0], (Bet{"馬単", "5", "3", "", w->Grid().Text(3, 5)}));
}

TEST_F(OddsMatrixTest, TrioAxisRowAndColumnAreEmptyAndComeFirstInTrioPopularity) {
  Load({6, {}});
  settings_.UmaOdds = 0;
  auto w = Open(OddsMatrixKind::Trio);
  // A new trio window takes horse 1 as its axis, which is entry 1 of the axis list.
  EXPECT_EQ(w->Axis(), 1);
  // Entry 0 is the caption; entry h names horse h, a single-digit number padded with a leading
  // space.
  EXPECT_EQ(w->AxisEntries(), (std::vector<std::string>{"軸馬", " １", " ２", " ３", " ４", " ５", " ６"}));
  EXPECT_EQ(w->AxisEntry(), 1);
  // Choosing entry 4 makes horse 4 the axis; its row and column stay blank, since a trio needs
  // three different horses.
  w->ChooseAxisEntry(4);
  EXPECT_EQ(w->Axis(), 4);
  for (int h = 1; h <= 6; ++h) {
    EXPECT_EQ(At(*w, 4, h), "") << h;
    EXPECT_EQ(At(*w, h, 4), "") << h;
  }
  // Column 2, row 6 with axis 4 is the trio 2-4-6, "20406", and the mirror cell shows the same
  // combination.
  EXPECT_EQ(At(*w, 2, 6), "20406");
  EXPECT_EQ(At(*w, 6, 2), "20406");
  // In mode 2 the axis horse's blank column comes first, and in mode 3 its blank row does.
  w->ChooseOption(2);
  EXPECT_EQ(ColumnHeads(*w)[0], 4);
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(w->Grid().Text(r, 1), "") << r;
  w->ChooseOption(3);
  EXPECT_EQ(RowHeads(*w)[0], 4);
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(w->Grid().Text(1, c), "") << c;
}

TEST_F(OddsMatrixTest, AxisCaptionEntryChangesNothingAndNoOddsAreReadOutsideTheField) {
  // Twelve runners, so the axis list reaches two-digit numbers.
  Load({12, {}});
  std::vector<std::array<int, 3>> asked;
  OddsMatrixHooks hooks;
  // Records every value lookup and answers each with the same overlay, so the test can check which
  // combinations the window asks for.
  hooks.value = [&](int a, int b, int c) -> std::optional<CellValue> {
    asked.push_back({a, b, c});
    return CellValue{0.01, 80.0, 1.1, 0xE0FFE0};
  };
  auto w = Open(OddsMatrixKind::Trio, hooks);
  // Two-digit horse numbers carry no leading space.
  EXPECT_EQ(w->AxisEntries()[10], "１０");
  EXPECT_EQ(w->AxisEntries()[12], "１２");
  w->ChooseAxisEntry(7);
  w->Grid().Press(1, 2, MouseButton::Left);
  // A copy of the grid taken after the axis is set to 7 and one cell is selected.
  const GridModel before = w->Grid();
  // Entry 0 is only the caption: the axis stays 7, the selection stays, and every cell compares
  // equal to the copy.
  w->ChooseAxisEntry(0);
  EXPECT_EQ(w->AxisEntry(), 0);
  EXPECT_EQ(w->Axis(), 7);
  EXPECT_TRUE(w->Grid().IsSelected(1, 2));
  for (int r = 0; r < before.RowCount(); ++r)
    for (int c = 0; c < before.ColumnCount(); ++c) ASSERT_EQ(w->Grid().Cell(r, c), before.Cell(r, c));
  // A later refill keeps the last axis horse; 買目追加 passes it.
  w->ChooseOption(0);
  EXPECT_EQ(At(*w, 7, 3), "");
  EXPECT_EQ(At(*w, 3, 5), "30507");
  Click(*w, 3, 5);
  w->AddSelectedBets();
  ASSERT_EQ(host_.bets.size(), 1u);
  // A trio bet passes the axis, then the column horse, then the row horse, with the untrimmed odds
  // text.
  EXPECT_EQ(host_.bets[0], (Bet{"３連複", "7", "3", "5", " 30507"}));
  // Out-of-range entries do nothing.
  w->ChooseAxisEntry(13);
  w->ChooseAxisEntry(-1);
  EXPECT_EQ(w->Axis(), 7);
  // Turning the tint on triggers the lookups; each one names the axis first and only horses
  // between 1 and 12.
  w->SetValueTint(true);
  ASSERT_FALSE(asked.empty());
  for (const auto& k : asked) {
    EXPECT_EQ(k[0], 7);
    for (int x : k) EXPECT_TRUE(x >= 1 && x <= 12);
  }
}

// --- Cells ---------------------------------------------------------------------------------

TEST_F(OddsMatrixTest, WideShowsBothBoundsAndBetsTheLowerOne) {
  // Five runners in number order.
  Load({5, {}});
  settings_.UmaOdds = 0;
  auto w = Open(OddsMatrixKind::Wide);
  // Column 4, row 2 is the pair 2-4: the low bound 20.4 and the high bound 204.0, each padded to
  // six characters and joined by "-".
  EXPECT_EQ(w->Grid().Text(2, 4), "  20.4- 204.0");
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(w->Grid().Column(c).width, 1400);
  EXPECT_EQ(w->Grid().Column(0).width, 600);
  w->Grid().Press(2, 4, MouseButton::Left);
  w->AddSelectedBets();
  ASSERT_EQ(host_.bets.size(), 1u);
  // A wide bet carries only the lower bound as its odds, with the column horse first.
  EXPECT_EQ(host_.bets[0], (Bet{"ﾜｲﾄﾞ", "4", "2", "", "  20.4"}));
  EXPECT_EQ(FirstCharacters("ﾄﾘｹｼ  -  ", 4), "ﾄﾘｹｼ");
}

TEST_F(OddsMatrixTest, TwoRunnersShowOnePairTwiceAndNoTrio) {
  // Two runners, so the quinella grid holds one pair shown in both halves.
  Load({2, {"  1.5", "  2.5"}});
  auto uma = Open(OddsMatrixKind::Quinella);
  EXPECT_EQ(uma->Grid().RowCount(), 3);
  EXPECT_EQ(uma->Grid().ColumnCount(), 3);
  EXPECT_EQ(Trim(uma->Grid().Text(1, 2)), "102.0");
  EXPECT_EQ(Trim(uma->Grid().Text(2, 1)), "102.0");
  // The full height 6265 belongs to 18 runners, and each missing runner takes off one row height:
  // 16 rows fewer here.
  EXPECT_EQ(uma->HeightTwips(), 6265 - uma->Grid().RowHeight() * 16);
  // Every mode still heads two columns.
  for (int mode = 0; mode < 5; ++mode) {
    uma->ChooseOption(mode);
    EXPECT_EQ(ColumnHeads(*uma).size(), 2u);
  }
  // A trio file of two runners: the window has two axis entries and nothing to show.
  race_.Fuk3Loaded = true;
  auto fuk3 = Open(OddsMatrixKind::Trio);
  EXPECT_EQ(fuk3->AxisEntries().size(), 3u);
  for (int r = 1; r < fuk3->Grid().RowCount(); ++r)
    for (int c = 1; c < fuk3->Grid().ColumnCount(); ++c) EXPECT_EQ(fuk3->Grid().Text(r, c), "");
}

TEST_F(OddsMatrixTest, WindowsWhoseOddsAreNotLoadedStayEmpty) {
  Load({6, {}});
  // Both flags are cleared after reading, so the trio and exacta windows open as if their files
  // were missing.
  race_.Fuk3Loaded = false;
  race_.TanLoaded = false;
  auto fuk3 = Open(OddsMatrixKind::Trio);
  auto tan = Open(OddsMatrixKind::Exacta);
  // The trio window collapses to its single heading cell, and the exacta window has no data rows
  // and an empty first panel.
  EXPECT_EQ(fuk3->Grid().RowCount(), 1);
  EXPECT_EQ(fuk3->Grid().ColumnCount(), 1);
  EXPECT_EQ(tan->Grid().DataRowCount(), 0);
  EXPECT_EQ(tan->Panels()[0].text, "");
}

TEST_F(OddsMatrixTest, BlankAndScratchedCellsAreNotSelectable) {
  // Horse 3 is scratched in every pool; the trio 1-2-5 has no odds.
  SmallRace r{5, {}};
  // Horse 3 is scratched in the exacta, quinella and trio files, and trio 1-2-5 has no odds.
  r.exacta = [](int f, int s) { return (f == 3 || s == 3) ? std::string("ﾄﾘｹｼ") : Exacta(f, s); };
  r.quinella = [](int a, int b) { return (a == 3 || b == 3) ? std::string("ﾄﾘｹｼ") : Quinella(a, b); };
  r.trio = [](int a, int b, int c) {
    if (a == 3 || b == 3 || c == 3) return std::string("ﾄﾘｹｼ");
    return (a == 1 && b == 2 && c == 5) ? std::string() : Trio(a, b, c);
  };
  Load(r);
  settings_.UmaOdds = 0;
  auto tan = Open(OddsMatrixKind::Exacta);
  auto fuk3 = Open(OddsMatrixKind::Trio);
  auto uma = Open(OddsMatrixKind::Quinella);
  struct Case {
    OddsMatrixModel* w;
    int column, row;
    bool selectable;
  };
  // With axis 1, trio column 3, row 4 is 1-3-4 (scratched), column 2, row 5 is 1-2-5 (blank) and
  // column 1 is the axis (blank); only column 4, row 5 holds odds.
  for (const Case& c : {Case{tan.get(), 3, 1, false}, Case{tan.get(), 2, 2, false}, Case{tan.get(), 2, 1, true},
                        Case{fuk3.get(), 3, 4, false}, Case{fuk3.get(), 2, 5, false}, Case{fuk3.get(), 1, 4, false},
                        Case{fuk3.get(), 4, 5, true}, Case{uma.get(), 4, 4, false},
                        // The quinella window takes a scratched text as it is.
                        Case{uma.get(), 3, 1, true}}) {
    Click(*c.w, c.column, c.row);
    const CellPos p = Where(*c.w, c.column, c.row);
    EXPECT_EQ(c.w->Grid().IsSelected(p.row, p.col), c.selectable) << c.w->Name() << " " << c.column << "/" << c.row;
  }
  // Header cells are never selected: a press on column 0 does nothing.
  uma->Grid().Press(2, 0, MouseButton::Left);
  EXPECT_EQ(uma->Grid().Cell(2, 0).back, HorseBackColor(2, 5));
}

TEST_F(OddsMatrixTest, RightButtonUnselectsOnlyInExactaAndTrio) {
  Load({5, {}});
  struct Case {
    OddsMatrixKind kind;
    bool unselects;
  };
  for (const Case& c :
       {Case{OddsMatrixKind::BracketQuinella, false}, Case{OddsMatrixKind::Quinella, false},
        Case{OddsMatrixKind::Wide, false}, Case{OddsMatrixKind::Exacta, true}, Case{OddsMatrixKind::Trio, true}}) {
    // Each case opens a fresh window on a five-runner race in its stored mode.
    auto w = Open(c.kind);
    w->Grid().Press(4, 5, MouseButton::Left);
    ASSERT_TRUE(w->Grid().IsSelected(4, 5)) << w->Name();
    // The right button unselects only in exacta and trio; the other kinds keep the cell selected
    // and coloured.
    w->Grid().Press(4, 5, MouseButton::Right);
    EXPECT_EQ(w->Grid().IsSelected(4, 5), !c.unselects) << w->Name();
    EXPECT_EQ(w->Grid().Cell(4, 5).back, c.unselects ? colour::kWhite : colour::kSelected);
    // Right on an unselected cell never selects.
    w->Grid().Press(5, 4, MouseButton::Right);
    EXPECT_FALSE(w->Grid().IsSelected(5, 4)) << w->Name();
    // The left button toggles in every kind, so two left presses bring back the state left after
    // the right press.
    w->Grid().Press(4, 5, MouseButton::Left);
    w->Grid().Press(4, 5, MouseButton::Left);
    EXPECT_EQ(w->Grid().IsSelected(4, 5), !c.unselects) << w->Name();
  }
}

TEST_F(OddsMatrixTest, RefillsLoseTheSelection) {
  Load({6, {}});
  auto w = Open(OddsMatrixKind::Trio);
  // Two cells selected, so the refills below have something to drop.
  w->Grid().Press(2, 3, MouseButton::Left);
  w->Grid().Press(5, 6, MouseButton::Left);
  ASSERT_EQ(w->Grid().SelectedCells().size(), 2u);
  // A mode change empties the selection.
  w->ChooseOption(1);
  EXPECT_TRUE(w->Grid().SelectedCells().empty());
  w->Grid().Press(5, 6, MouseButton::Left);
  // So does a new axis horse.
  w->ChooseAxisEntry(2);
  EXPECT_TRUE(w->Grid().SelectedCells().empty());
  auto uma = Open(OddsMatrixKind::Quinella);
  uma->Grid().Press(2, 3, MouseButton::Left);
  // Choosing the mode already shown still refills the grid and drops the selection.
  uma->ChooseOption(uma->Mode());
  EXPECT_TRUE(uma->Grid().SelectedCells().empty());
  // With nothing selected, adding bets passes nothing to the host.
  w->AddSelectedBets();
  EXPECT_TRUE(host_.bets.empty());
}

TEST_F(OddsMatrixTest, HeaderSortKeepsRowHeadersWithTheirOdds) {
  // The odds of each column fall down its rows.
  SmallRace r{6, {}};
  // Odds f*100 + (10 - s) fall as the row horse s rises, so sorting a column ascending puts the
  // highest row horse first.
  r.exacta = [](int f, int s) { return Format("%.1f", f * 100 + (10 - s)); };
  Load(r);
  settings_.UmaOdds = 0;
  auto w = Open(OddsMatrixKind::Exacta);
  // Row 3, column 1 is 1 first, 3 second; it is selected before the sort.
  w->Grid().Press(3, 1, MouseButton::Left);  // 1 first, 3 second
  // A press on heading cell (0, 1) sorts the rows by column 1's odds, the blank diagonal cell of
  // horse 1 ending last.
  w->Grid().Press(0, 1, MouseButton::Left);
  EXPECT_EQ(RowHeads(*w), (std::vector<int>{6, 5, 4, 3, 2, 1}));
  for (int row = 1; row <= 6; ++row) {
    const int second = static_cast<int>(IntegerValue(w->Grid().Text(row, 0)));
    // Every cell still holds the odds of its column horse and row horse after the sort, so whole
    // rows moved with their headings.
    for (int col = 1; col <= 6; ++col) {
      const int first = static_cast<int>(IntegerValue(w->Grid().Text(0, col)));
      EXPECT_EQ(Trim(w->Grid().Text(row, col)), first == second ? "" : Format("%.1f", first * 100 + (10 - second)));
    }
  }
  // The selection went with its row; 買目追加 passes the moved headers.
  const CellPos p = Where(*w, 1, 3);
  EXPECT_TRUE(w->Grid().IsSelected(p.row, p.col));
  w->AddSelectedBets();
  ASSERT_EQ(host_.bets.size(), 1u);
  // Column 1, row 3 gives 1*100 + (10 - 3), " 107.0".
  EXPECT_EQ(host_.bets[0], (Bet{"馬単", "1", "3", "", " 107.0"}));
}

// --- 買目追加 ------------------------------------------------------------------------------

TEST_F(OddsMatrixTest, AddBetsPassesEachMembersNumbersInOrderAndUnselects) {
  // Eight runners with win odds that put them in the order 1, 3, 5, 2, 6, 4, 7, 8.
  Load({8, {"  2.0", "  5.0", "  3.0", "  9.0", "  4.0", "  7.0", " 12.0", " 30.0"}});
  struct Pick {
    int column, row;
  };
  struct Case {
    OddsMatrixKind kind;
    int mode;
    int axis;                 // frmFuk3
    std::vector<Pick> picks;  // clicked in this order
    std::vector<Bet> bets;    // columns left to right, rows top to bottom
  };
  // In each case the picks are clicked in the order given, and the bets are expected column by
  // column left to right, then row by row top to bottom. The trio case, with axis 6 in number
  // order, reaches column 1 before column 8, giving 1-3-6 "10306" and then 2-6-8 "20608".
  const std::vector<Case> cases = {
      {OddsMatrixKind::BracketQuinella,
       0,
       0,
       {{5, 2}, {3, 3}, {2, 5}},
       {{"枠連", "2", "5", "", "  25.0"}, {"枠連", "3", "3", "", "  33.0"}, {"枠連", "5", "2", "", "  25.0"}}},
      {OddsMatrixKind::Quinella,
       0,
       0,
       {{7, 3}, {3, 7}},
       {{"馬連", "3", "7", "", " 307.0"}, {"馬連", "7", "3", "", " 307.0"}}},
      // In win order (1, 3, 5, 2, 6, 4, 7, 8) the column of 5 comes before the column of 2.
      {OddsMatrixKind::Quinella,
       1,
       0,
       {{2, 8}, {5, 1}},
       {{"馬連", "5", "1", "", " 105.0"}, {"馬連", "2", "8", "", " 208.0"}}},
      {OddsMatrixKind::Wide, 0, 0, {{8, 1}}, {{"ﾜｲﾄﾞ", "8", "1", "", "  10.8"}}},
      {OddsMatrixKind::Exacta,
       0,
       0,
       {{5, 3}, {3, 5}},
       {{"馬単", "3", "5", "", " 305.5"}, {"馬単", "5", "3", "", " 503.5"}}},
      {OddsMatrixKind::Trio,
       0,
       6,
       {{8, 2}, {1, 3}},
       {{"３連複", "6", "1", "3", " 10306"}, {"３連複", "6", "8", "2", " 20608"}}},
  };
  for (const Case& c : cases) {
    // The host is shared, so its bets and count are cleared before each case.
    host_.bets.clear();
    host_.totals = 0;
    auto w = Open(c.kind);
    w->ChooseOption(c.mode);
    if (c.axis != 0) w->ChooseAxisEntry(c.axis);
    for (const Pick& p : c.picks) Click(*w, p.column, p.row);
    EXPECT_EQ(w->Grid().SelectedCells().size(), c.picks.size());
    // Adding bets returns false, so the window stays open.
    EXPECT_TRUE(w->Run(OddsMatrixCommand::AddBets) == false);
    EXPECT_EQ(host_.bets, c.bets) << w->Name() << " mode " << c.mode;
    // One AddBets run counts once on the host however many bets it passes, and it clears the
    // selection.
    EXPECT_EQ(host_.totals, 1) << w->Name();
    EXPECT_TRUE(w->Grid().SelectedCells().empty()) << w->Name();
  }
}

// --- Window --------------------------------------------------------------------------------

TEST_F(OddsMatrixTest, CaptionsSizesCommandsAndPanelsOfEachMember) {
  // Sixteen runners, two short of the full field.
  Load({16, {}});
  struct Case {
    OddsMatrixKind kind;
    const char* name;
    const char* caption;
    int width;
    int height;
    std::vector<std::string> commands;
    std::vector<int> panelWidths;
    std::vector<std::string> panels;
  };
  const std::string time = "14:05 現在";
  // Two rows short of the full 6265, at the 255 twips per row this grid uses.
  const int filled = 6265 - 255 * 2;
  // The wide window has no 印刷 command. The bracket window shows the race name alone in four
  // panels, the quinella and wide windows join name and condition in one of five, and the exacta
  // and trio windows split them with the time last.
  const std::vector<Case> cases = {
      {OddsMatrixKind::BracketQuinella,
       "frmWak",
       "枠連",
       7370,
       3405,
       {"印刷", "買目追加", "閉じる", "期待値"},
       {800, 800, 2400, 1000},
       {"東京", "11R", "テスト賞", time}},
      {OddsMatrixKind::Quinella,
       "frmUma",
       "馬連",
       9485,
       filled,
       {"印刷", "買目追加", "閉じる", "期待値"},
       {800, 800, 2400, 1000, 2000},
       {"東京", "11R", "テスト賞 ３歳以上オープン", time, ""}},
      {OddsMatrixKind::Wide,
       "frmWide",
       "ワイド",
       9480,
       filled,
       {"買目追加", "閉じる", "期待値"},
       {800, 800, 2400, 1000, 2000},
       {"東京", "11R", "テスト賞 ３歳以上オープン", time, ""}},
      {OddsMatrixKind::Exacta,
       "frmTan",
       "馬単",
       9485,
       filled,
       {"印刷", "買目追加", "閉じる", "期待値"},
       {800, 800, 2400, 2000, 1000},
       {"東京", "11R", "テスト賞", "３歳以上オープン", time}},
      {OddsMatrixKind::Trio,
       "frmFuk3",
       "３連複",
       9485,
       filled,
       {"印刷", "買目追加", "閉じる", "期待値"},
       {800, 800, 2400, 2000, 1000},
       {"東京", "11R", "テスト賞", "３歳以上オープン", time}},
  };
  for (const Case& c : cases) {
    auto w = Open(c.kind);
    EXPECT_STREQ(w->Name(), c.name);
    EXPECT_EQ(w->Caption(), c.caption);
    EXPECT_EQ(w->WidthTwips(), c.width) << c.name;
    EXPECT_EQ(w->HeightTwips(), c.height) << c.name;
    std::vector<std::string> captions;
    for (const MatrixCommand& m : w->Commands()) captions.push_back(m.caption);
    EXPECT_EQ(captions, c.commands) << c.name;
    std::vector<int> panelWidths;
    std::vector<std::string> texts;
    for (const StatusPanel& p : w->Panels()) {
      panelWidths.push_back(p.widthTwips);
      texts.push_back(p.text);
    }
    EXPECT_EQ(panelWidths, c.panelWidths) << c.name;
    EXPECT_EQ(texts, c.panels) << c.name;
    EXPECT_EQ(w->Panels()[2].alignment, PanelAlignment::Left);
    // Without hooks: 印刷 and 期待値 are there but disabled, with a reason.
    for (const MatrixCommand& m : w->Commands()) {
      const bool hooked = m.caption == "印刷" || m.caption == "期待値";
      EXPECT_EQ(m.enabled, !hooked) << c.name << " " << m.caption;
      EXPECT_EQ(m.tip.empty(), !hooked) << c.name << " " << m.caption;
    }
    // Print does nothing and returns false without a print hook.
    EXPECT_FALSE(w->Print());
    // The last command closes.
    EXPECT_TRUE(w->Run(w->Commands()[w->Commands().size() - 2].command)) << c.name;
  }
  // 18 runners take the full height.
  Load({18, {}});
  EXPECT_EQ(Open(OddsMatrixKind::Quinella)->HeightTwips(), 6265);
  auto uma = Open(OddsMatrixKind::Quinella);
  EXPECT_EQ(uma->Grid().Column(0).width, 600);
  // Data columns are 780 twips wide and the heading column 600.
  EXPECT_EQ(uma->Grid().Column(18).width, 780);
  EXPECT_EQ(uma->Grid().Cell(3, 4).align, CellAlign::RightCentre);
  EXPECT_EQ(uma->Grid().Cell(0, 4).align, CellAlign::CentreCentre);
  // Horse 17 of 18 is in bracket 8: #FFC0C0 on the horse.
  EXPECT_EQ(uma->Grid().Cell(0, 17).back, 0xFFC0C0u);
  EXPECT_EQ(uma->Grid().Cell(3, 0).fore, 0xFFFFFFu);  // bracket 2
}

TEST_F(OddsMatrixTest, PrintHookGetsEachMembersOrientationAndZoom) {
  Load({6, {}});
  struct Case {
    OddsMatrixKind kind;
    int orientation, zoom;
  };
  // The bracket window prints with orientation 0 at 100 percent; the other printing windows with
  // orientation 1 at 75 percent.
  for (const Case& c : {Case{OddsMatrixKind::BracketQuinella, 0, 100}, Case{OddsMatrixKind::Quinella, 1, 75},
                        Case{OddsMatrixKind::Exacta, 1, 75}, Case{OddsMatrixKind::Trio, 1, 75}}) {
    std::vector<std::pair<int, int>> printed;
    OddsMatrixHooks hooks;
    hooks.print = [&](int orientation, int zoom) { printed.emplace_back(orientation, zoom); };
    auto w = Open(c.kind, hooks);
    EXPECT_TRUE(w->Enabled(OddsMatrixCommand::Print));
    // Running Print calls the hook once and returns false, so the window stays open.
    EXPECT_FALSE(w->Run(OddsMatrixCommand::Print));
    EXPECT_EQ(printed, (std::vector<std::pair<int, int>>{{c.orientation, c.zoom}})) << w->Name();
  }
  int prints = 0;
  OddsMatrixHooks hooks;
  hooks.print = [&](int, int) { ++prints; };
  // The wide window has no print command, so even with a hook Print returns false and the hook is
  // never called.
  auto wide = Open(OddsMatrixKind::Wide, hooks);
  EXPECT_FALSE(wide->Print());
  for (const MatrixCommand& m : wide->Commands()) EXPECT_NE(m.caption, "印刷");
  EXPECT_EQ(prints, 0);
}

TEST_F(OddsMatrixTest, ClosingStoresPositionInTheMembersSettings) {
  Load({6, {}});
  // The stored position is where the exacta window opens.
  settings_.frmTanTop = 300;
  settings_.frmTanLeft = 450;
  auto tan = Open(OddsMatrixKind::Exacta);
  EXPECT_EQ(tan->TopTwips(), 300);
  EXPECT_EQ(tan->LeftTwips(), 450);
  // A negative top is stored as 0, while the left is stored as passed.
  tan->Closing(WindowShowState::Normal, -30, 1500);
  EXPECT_EQ(settings_.frmTanTop, 0);
  EXPECT_EQ(settings_.frmTanLeft, 1500);
  // Closing minimized stores 0 as the top, not the 900 passed.
  Open(OddsMatrixKind::Trio)->Closing(WindowShowState::Minimized, 900, 900);
  EXPECT_EQ(settings_.frmFuk3Top, 0);
  // Each kind writes its own pair of settings fields.
  Open(OddsMatrixKind::BracketQuinella)->Closing(WindowShowState::Normal, 15, 30);
  Open(OddsMatrixKind::Quinella)->Closing(WindowShowState::Normal, 45, 60);
  Open(OddsMatrixKind::Wide)->Closing(WindowShowState::Normal, 75, 90);
  Open(OddsMatrixKind::Trio)->Closing(WindowShowState::Normal, 105, 120);
  EXPECT_EQ(
      std::vector<int>({settings_.frmWakTop, settings_.frmWakLeft, settings_.frmUmaTop, settings_.frmUmaLeft,
                        settings_.frmWideTop, settings_.frmWideLeft, settings_.frmFuk3Top, settings_.frmFuk3Left}),
      (std::vector<int>{15, 30, 45, 60, 75, 90, 105, 120}));
}

// --- Value tint ----------------------------------------------------------------------------

TEST_F(OddsMatrixTest, ValueTintColoursCellsListsOverlaysAndKeepsTheSelection) {
  // Four runners in number order.
  Load({4, {}});
  settings_.UmaOdds = 0;
  // Counts lookups by combination to show when the window consults the hook.
  std::map<std::array<int, 3>, int> asked;
  OddsMatrixHooks hooks;
  // Exacta values: 2 first, 3 second is the best overlay (1.50), then 4-1 (1.20); 1 first has none.
  hooks.value = [&](int a, int b, int c) -> std::optional<CellValue> {
    ++asked[{a, b, c}];
    if (a == 1) return std::nullopt;
    const double value = (a == 2 && b == 3) ? 1.5 : (a == 4 && b == 1) ? 1.2 : 0.8;
    // The tint is green above a value of 1 and pink below, so each cell's colour says which case
    // it fell into.
    return CellValue{0.05, 20.0, value, value > 1 ? 0xC0FFC0u : 0xFFE0E0u};
  };
  auto w = Open(OddsMatrixKind::Exacta, hooks);
  // A value hook adds a sixth panel for the overlay list.
  ASSERT_EQ(w->Panels().size(), 6u);
  EXPECT_EQ(w->Panels()[5].text, "");
  EXPECT_TRUE(asked.empty());  // nothing is looked up while the tint is off
  // The tint toggle is the last command, and it is checkable.
  const MatrixCommand& toggle = w->Commands().back();
  EXPECT_EQ(toggle.caption, "期待値");
  EXPECT_TRUE(toggle.enabled && toggle.checkable && !toggle.checked);

  // Row 3, column 2 is 2 first, 3 second, the best overlay; it is selected before the tint.
  w->Grid().Press(3, 2, MouseButton::Left);  // 2 first, 3 second, selected before the tint
  EXPECT_FALSE(w->Run(OddsMatrixCommand::ValueTint));
  EXPECT_TRUE(w->ValueTint());
  EXPECT_TRUE(w->Commands().back().checked);
  // Lookups pass the first and second horse in bet order and 0 as the third number; the diagonal
  // is never looked up.
  for (const auto& [key, count] : asked) {
    EXPECT_NE(key[0], key[1]);
    EXPECT_EQ(key[2], 0);
  }
  EXPECT_TRUE(w->Grid().IsSelected(3, 2));
  // Row 1, column 4 is 4 first, 1 second, value 1.2, so it takes the green tint.
  EXPECT_EQ(w->Grid().Cell(1, 4).back, 0xC0FFC0u);  // 4 first, 1 second
  EXPECT_EQ(w->Grid().Cell(2, 3).back, 0xFFE0E0u);
  EXPECT_EQ(w->Grid().Cell(2, 1).back, colour::kWhite);  // no value for 1 first
  EXPECT_EQ(w->Grid().Cell(2, 1).toolTip, "");
  // The tip gives the cell's exacta text 401.5, p 0.05 as 5.00%, the fair odds and the value.
  EXPECT_EQ(w->Grid().Cell(1, 4).toolTip, "オッズ 401.5\n確率 5.00%\n公正オッズ 20.00\n期待値 1.20");
  // Overlays (value above 1) are listed best first as two-digit first-second numbers, and 1.5
  // comes before 1.2.
  EXPECT_EQ(w->Panels()[5].text, "妙味: 02-03 1.50  04-01 1.20");
  // Unselecting gives the cell its tint back; so does 買目追加.
  w->Grid().Press(3, 2, MouseButton::Left);
  EXPECT_EQ(w->Grid().Cell(3, 2).back, 0xC0FFC0u);
  w->Grid().Press(1, 4, MouseButton::Left);
  w->AddSelectedBets();
  EXPECT_EQ(w->Grid().Cell(1, 4).back, 0xC0FFC0u);
  // A refill keeps the tint; switching it off whitens every cell and empties the panel.
  w->ChooseOption(4);
  EXPECT_EQ(w->Grid().Cell(Where(*w, 4, 1).row, Where(*w, 4, 1).col).back, 0xC0FFC0u);
  // Turning the tint off whitens every cell, clears every tip and empties the panel.
  w->Run(OddsMatrixCommand::ValueTint);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) {
      EXPECT_EQ(w->Grid().Cell(r, c).back, colour::kWhite);
      EXPECT_EQ(w->Grid().Cell(r, c).toolTip, "");
    }
  EXPECT_EQ(w->Panels()[5].text, "");
}

// With a basis hook the value panel also says what "fair" is measured against, after the
// overlays, while the tint is on; an overlay with a Kelly stake gives it in its tool tip.
TEST_F(OddsMatrixTest, TheValueBasisAfterTheOverlaysAndAnOverlaysKellyStake) {
  Load({4, {}});
  OddsMatrixHooks hooks;
  // Only 2-3 is an overlay, value 1.5, and only it has a Kelly stake.
  hooks.value = [](int a, int b, int) -> std::optional<CellValue> {
    CellValue v{0.05, 20.0, a == 2 && b == 3 ? 1.5 : 0.8, 0xC0FFC0u};
    if (a == 2 && b == 3) v.kellyStake = 12300;
    return v;
  };
  std::string basis = "Harville  払戻率 75%";
  // The basis text is read through the hook at each fill, so changing the string changes the next
  // panel.
  hooks.valueBasis = [&basis] { return basis; };
  auto w = Open(OddsMatrixKind::Exacta, hooks);
  // The basis adds no panel; it shares the overlay panel.
  ASSERT_EQ(w->Panels().size(), 6u);  // no panel of its own: the window keeps its width
  EXPECT_EQ(w->Panels()[5].text, "");
  w->SetValueTint(true);
  // The basis follows the overlays in parentheses after two spaces.
  EXPECT_EQ(w->Panels()[5].text, "妙味: 02-03 1.50  (Harville  払戻率 75%)");
  const CellPos at = Where(*w, 2, 3);
  const std::string tip = w->Grid().Cell(at.row, at.col).toolTip;
  // The stake follows the value in the tip with thousands separators and 円.
  EXPECT_EQ(tip.substr(tip.find("\n期待値")), "\n期待値 1.50\nケリー 12,300円");
  const CellPos under = Where(*w, 3, 2);
  // 3 first, 2 second has no stake, and its tip does not mention one.
  EXPECT_EQ(w->Grid().Cell(under.row, under.col).toolTip.find("ケリー"), std::string::npos);
  // The text follows the settings on the next fill; off, the panel is empty.
  basis = "割引Harville γ0.81 δ0.65  払戻率 75%";
  // With the tint off the panel is empty; switching it back on picks up the new basis text.
  w->SetValueTint(false);
  EXPECT_EQ(w->Panels()[5].text, "");
  w->SetValueTint(true);
  EXPECT_EQ(w->Panels()[5].text, "妙味: 02-03 1.50  (割引Harville γ0.81 δ0.65  払戻率 75%)");
}

// --- Change view ---------------------------------------------------------------------------

TEST_F(OddsMatrixTest, ChangeViewTintsEachCellByItsChangeBesideTheValueTint) {
  Load({4, {}});
  settings_.UmaOdds = 0;
  OddsMatrixHooks hooks;
  // Every cell has the same overlay, so the value tint paints every data cell one colour.
  hooks.value = [](int, int, int) { return std::optional<CellValue>(CellValue{0.1, 10.0, 1.2, 0xC0FFC0u}); };
  std::vector<std::array<int, 3>> asked;
  // 1-2 fell by a fifth, 1-3 rose by a tenth, 2-4 by three quarters (beyond the full scale).
  hooks.change = [&](int a, int b, int c) -> std::optional<CellChange> {
    asked.push_back({a, b, c});
    const int lo = std::min(a, b), hi = std::max(a, b);
    if (lo == 1 && hi == 2) return CellChange{-20.0, "09:00 10.0", "10:03 8.0"};
    if (lo == 1 && hi == 3) return CellChange{10.0, "09:00 10.0", "10:03 11.0"};
    if (lo == 2 && hi == 4) return CellChange{75.0, "09:00 4.0", "10:03 7.0"};
    return std::nullopt;
  };
  auto w = Open(OddsMatrixKind::Quinella, hooks);
  // Nothing is looked up until the change view is turned on.
  EXPECT_TRUE(asked.empty());
  ASSERT_TRUE(w->Enabled(OddsMatrixCommand::ChangeTint));
  EXPECT_EQ(w->Commands().back().caption, "変化");
  EXPECT_TRUE(w->Commands().back().checkable);

  w->Run(OddsMatrixCommand::ChangeTint);
  EXPECT_TRUE(w->ChangeTint());
  EXPECT_TRUE(w->Commands().back().checked);
  for (const auto& key : asked) EXPECT_EQ(key[2], 0);
  // 1-2 appears twice in the quinella grid, so both of its cells take the same tint.
  const CellPos fell = Where(*w, 1, 2), fellToo = Where(*w, 2, 1), rose = Where(*w, 3, 1), full = Where(*w, 4, 2);
  EXPECT_EQ(w->Grid().Cell(fell.row, fell.col).back, 0xFFC1C1u);  // warm, 20 / 50 of the scale
  EXPECT_EQ(w->Grid().Cell(fellToo.row, fellToo.col).back, 0xFFC1C1u);
  EXPECT_EQ(w->Grid().Cell(rose.row, rose.col).back, 0xE0E0FFu);  // cool, 10 / 50
  // A 75 percent change lies past the 50 percent full scale and takes the scale's end colour.
  EXPECT_EQ(w->Grid().Cell(full.row, full.col).back, 0x6464FFu);  // the scale's end
  // The tip gives the earlier reading, an arrow, the later reading, then the change with one
  // decimal.
  EXPECT_EQ(w->Grid().Cell(fell.row, fell.col).toolTip, "09:00 10.0 → 10:03 8.0\n変化 -20.0%");
  const CellPos plain = Where(*w, 4, 3);
  // Pair 3-4 has no change and stays white.
  EXPECT_EQ(w->Grid().Cell(plain.row, plain.col).back, colour::kWhite);

  // The value tint and the change view take turns.
  w->Run(OddsMatrixCommand::ValueTint);
  EXPECT_TRUE(w->ValueTint());
  EXPECT_FALSE(w->ChangeTint());
  EXPECT_EQ(w->Grid().Cell(fell.row, fell.col).back, 0xC0FFC0u);
  w->Run(OddsMatrixCommand::ChangeTint);
  EXPECT_FALSE(w->ValueTint());
  EXPECT_EQ(w->Grid().Cell(fell.row, fell.col).back, 0xFFC1C1u);
  // A second ChangeTint run turns the view off and leaves plain white cells without tips.
  w->Run(OddsMatrixCommand::ChangeTint);
  EXPECT_EQ(w->Grid().Cell(fell.row, fell.col).back, colour::kWhite);
  EXPECT_EQ(w->Grid().Cell(fell.row, fell.col).toolTip, "");

  // Without a change lookup there is no such command.
  auto plainWindow = Open(OddsMatrixKind::Quinella);
  // Without a change hook the ChangeTint command is not enabled.
  EXPECT_FALSE(plainWindow->Enabled(OddsMatrixCommand::ChangeTint));
}

TEST_F(OddsMatrixTest, ValueLookupGetsBetOrderAndCountsEachPairOnce) {
  Load({5, {}});
  std::vector<std::array<int, 3>> asked;
  OddsMatrixHooks hooks;
  hooks.value = [&](int a, int b, int c) -> std::optional<CellValue> {
    asked.push_back({a, b, c});
    // Every pair is an overlay, 2-5 being the best at 1.3.
    return CellValue{0.1, 8.0, std::min(a, b) == 2 && std::max(a, b) == 5 ? 1.3 : 1.1, 0x00FFFF};
  };
  auto uma = Open(OddsMatrixKind::Quinella, hooks);
  uma->SetValueTint(true);
  // Five runners give 20 off-diagonal cells, and each one is looked up, both halves of every pair
  // included.
  EXPECT_EQ(asked.size(), 20u);
  // Each pair is listed once, smaller number first.
  EXPECT_EQ(uma->Panels()[5].text, "妙味: 02-05 1.30  01-02 1.10  01-03 1.10");
  asked.clear();
  auto wak = Open(OddsMatrixKind::BracketQuinella, hooks);
  wak->SetValueTint(true);
  // Eight brackets give 64 cells; brackets are listed without zero padding, and the overlay panel
  // of the bracket window is its fifth.
  EXPECT_EQ(asked.size(), 64u);  // same-bracket pairs included
  EXPECT_EQ(wak->Panels()[4].text.rfind("妙味: 2-5 1.30", 0), 0u);
}

// A tint is the model's data and the selection the grid's: a tint that is (or, past its 24 colour
// bits, comes down to) the selection colour shows as itself and selects nothing.
TEST_F(OddsMatrixTest, ATintInTheSelectionColourIsNoSelection) {
  Load({4, {}});
  // The second value differs from the first only above the low 24 bits.
  for (const std::uint32_t tint : {0x00FFFFu, 0xFF00FFFFu}) {
    OddsMatrixHooks hooks;
    hooks.value = [tint](int, int, int) -> std::optional<CellValue> { return CellValue{0.1, 10.0, 1.1, tint}; };
    auto uma = Open(OddsMatrixKind::Quinella, hooks);
    uma->SetValueTint(true);
    host_.bets.clear();
    // A tinted cell shows the selection colour without being selected, and adding bets passes
    // nothing.
    EXPECT_TRUE(uma->Grid().SelectedCells().empty()) << std::hex << tint;
    EXPECT_FALSE(uma->Grid().IsSelected(1, 2)) << std::hex << tint;
    EXPECT_EQ(uma->Grid().Cell(1, 2).back, colour::kSelected) << std::hex << tint;
    uma->AddSelectedBets();
    EXPECT_TRUE(host_.bets.empty()) << std::hex << tint;
    // The first press selects the cell, the second gives it its tint back; 買目追加 takes it once.
    uma->Grid().Press(1, 2, MouseButton::Left);
    EXPECT_TRUE(uma->Grid().IsSelected(1, 2)) << std::hex << tint;
    uma->Grid().Press(1, 2, MouseButton::Left);
    EXPECT_FALSE(uma->Grid().IsSelected(1, 2)) << std::hex << tint;
    // Row 2, column 1 is column horse 1, row horse 2, which becomes the one bet "1", "2".
    uma->Grid().Press(2, 1, MouseButton::Left);
    uma->AddSelectedBets();
    ASSERT_EQ(host_.bets.size(), 1u) << std::hex << tint;
    EXPECT_EQ(host_.bets[0].first, "1");
    EXPECT_EQ(host_.bets[0].second, "2");
    EXPECT_TRUE(uma->Grid().SelectedCells().empty()) << std::hex << tint;
    // After the bet the cell shows its tint again, which is the selection colour.
    EXPECT_EQ(uma->Grid().Cell(2, 1).back, colour::kSelected) << std::hex << tint;
    uma->SetValueTint(false);
    EXPECT_EQ(uma->Grid().Cell(2, 1).back, colour::kWhite) << std::hex << tint;
  }
}

// A header sort moves whole rows: the selected cells and the tints go with their combinations.
TEST_F(OddsMatrixTest, AHeaderSortCarriesSelectionAndTintWithTheRows) {
  SmallRace race{5, {}};
  // The odds 1000 - 10s - f fall down each column, and the exacta texts differ in every cell.
  race.exacta = [](int f, int s) { return Format("%.1f", 1000 - s * 10 - f); };  // falling down each column
  Load(race);
  settings_.UmaOdds = 0;
  OddsMatrixHooks hooks;
  hooks.value = [](int a, int b, int) -> std::optional<CellValue> {
    // Each tint encodes its combination, first horse times 0x100000 plus second horse, so a moved
    // cell can be checked against its new headings.
    return CellValue{0.1, 10.0, 1.0, 0x100000u * static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)};
  };
  auto tan = Open(OddsMatrixKind::Exacta, hooks);
  tan->SetValueTint(true);
  const CellPos picked = Where(*tan, 2, 4);
  tan->Grid().Press(picked.row, picked.col, MouseButton::Left);
  // Column 3's odds 1000 - 10s - 3 sort rows 5, 4, 2, 1 ascending, and the blank cell of horse 3
  // goes last.
  ASSERT_TRUE(tan->Grid().Press(0, 3, MouseButton::Left));       // sorts the rows by column 3's odds
  ASSERT_EQ(RowHeads(*tan), (std::vector<int>{5, 4, 2, 1, 3}));  // the blank cell's row last
  const GridModel& g = tan->Grid();
  std::vector<CellPos> selected;
  for (int row = 1; row < g.RowCount(); ++row)
    for (int col = 1; col < g.ColumnCount(); ++col) {
      const int a = static_cast<int>(IntegerValue(g.Text(0, col)));
      const int b = static_cast<int>(IntegerValue(g.Text(row, 0)));
      if (g.IsSelected(row, col)) {
        selected.push_back({row, col});
        // Only the 2-4 cell is selected after the sort.
        EXPECT_EQ((std::pair{a, b}), (std::pair{2, 4}));
      } else if (a != b) {
        // Every other off-diagonal cell still carries the tint of the combination its headings
        // name.
        EXPECT_EQ(g.Cell(row, col).back, 0x100000u * static_cast<Rgb>(a) + static_cast<Rgb>(b)) << a << "-" << b;
      }
    }
  EXPECT_EQ(selected.size(), 1u);
}

// --- Every cell of the demo day ------------------------------------------------------------

// The reader entries of the race's JSON, by their numbers.
struct JsonOdds {
  // Unordered pools are keyed both ways round, exacta by first then second, trio by its sorted
  // numbers.
  std::map<std::pair<int, int>, std::string> bracket, quinella, wideL, wideH, exacta;
  std::map<std::array<int, 3>, std::string> trio;
};

// The JSON holds numbers as text, so they are read as strings and converted.
int Num(const json& text) { return static_cast<int>(IntegerValue(text.get<std::string>())); }

// Builds the lookup tables from the race JSON, storing each odds text exactly as the reader listed
// it, padding included.
JsonOdds OddsOf(const json& race) {
  JsonOdds o;
  const json& wak = race["winPlaceBracketOdds"];
  for (std::size_t k = 0; k < wak["bracketQuinellaOdds"].size(); ++k) {
    const int a = Num(wak["bracket1"][k]), b = Num(wak["bracket2"][k]);
    o.bracket[{a, b}] = o.bracket[{b, a}] = wak["bracketQuinellaOdds"][k].get<std::string>();
  }
  const json& uma = race["quinellaWideOdds"];
  for (std::size_t k = 0; k < uma["quinellaOdds"].size(); ++k) {
    const int a = Num(uma["horse1"][k]), b = Num(uma["horse2"][k]);
    // Entries whose first horse is 0 are skipped here and in the exacta and trio loops.
    if (a == 0) continue;
    o.quinella[{a, b}] = o.quinella[{b, a}] = uma["quinellaOdds"][k].get<std::string>();
    o.wideL[{a, b}] = o.wideL[{b, a}] = uma["wideOddsLow"][k].get<std::string>();
    o.wideH[{a, b}] = o.wideH[{b, a}] = uma["wideOddsHigh"][k].get<std::string>();
  }
  const json& tan = race["exactaOdds"];
  for (std::size_t k = 0; k < tan["exactaOdds"].size(); ++k)
    if (Num(tan["horse1"][k]) != 0) o.exacta[{Num(tan["horse1"][k]), Num(tan["horse2"][k])}] = tan["exactaOdds"][k];
  const json& fuk3 = race["trioOdds"];
  for (std::size_t k = 0; k < fuk3["trioOdds"].size(); ++k) {
    std::array<int, 3> key{Num(fuk3["horse1"][k]), Num(fuk3["horse2"][k]), Num(fuk3["horse3"][k])};
    if (key[0] == 0) continue;
    // Sorted, so a trio is found from any cell whichever axis and headings name it.
    std::sort(key.begin(), key.end());
    o.trio[key] = fuk3["trioOdds"][k];
  }
  return o;
}

// Walks kinds 1 to 5, 1 being the bracket window; the trio window is tried with the axes 1, n/2
// and n, and each window in every mode it offers.
TEST(OddsMatrixDemoDay, EveryCellOfEveryMemberAndModeHoldsTheReadersOddsOfItsCombination) {
  int races = 0, cells = 0;
  for (const char* key : kKeys) {
    RaceState race;
    LoadRace(race, key, false, RaceFolders{kDemo, kDemo, 0});
    const json j = cli::RaceJson(race);
    const JsonOdds odds = OddsOf(j);
    const int n = race.RunnerCount;
    ASSERT_TRUE(race.WakLoaded && race.UmaLoaded && race.TanLoaded && race.Fuk3Loaded) << key;
    ++races;
    Settings settings;
    RecordingHost host;
    for (int kind = 1; kind <= 5; ++kind) {
      OddsMatrixModel w(static_cast<OddsMatrixKind>(kind), race, settings, host);
      const bool wak = kind == 1;
      const int size = wak ? 8 : n;
      std::vector<int> axes{0};
      // With 18 runners the axes are 1, 9 and 18.
      if (kind == 5) axes = {1, n / 2, n};
      for (int axis : axes) {
        if (axis != 0) w.ChooseAxisEntry(axis);
        for (int mode = 0; mode < static_cast<int>(w.Options().size()); ++mode) {
          w.ChooseOption(mode);
          const GridModel& g = w.Grid();
          // Every grid has one heading row and column plus one per runner, or per bracket in the
          // bracket window.
          ASSERT_EQ(g.ColumnCount(), size + 1);
          ASSERT_EQ(g.RowCount(), size + 1);
          std::vector<int> columns, rows;
          for (int i = 1; i <= size; ++i) {
            columns.push_back(static_cast<int>(IntegerValue(g.Text(0, i))));
            rows.push_back(static_cast<int>(IntegerValue(g.Text(i, 0))));
          }
          // Each heading is a permutation of the numbers; brackets keep their rows in order.
          std::vector<int> sortedColumns = columns, sortedRows = rows;
          std::sort(sortedColumns.begin(), sortedColumns.end());
          std::sort(sortedRows.begin(), sortedRows.end());
          // Each heading row and column is a permutation of 1 to size.
          for (int i = 1; i <= size; ++i) {
            ASSERT_EQ(sortedColumns[static_cast<std::size_t>(i - 1)], i);
            ASSERT_EQ(sortedRows[static_cast<std::size_t>(i - 1)], i);
          }
          for (int c = 1; c <= size; ++c)
            for (int r = 1; r <= size; ++r) {
              const int a = columns[static_cast<std::size_t>(c - 1)], b = rows[static_cast<std::size_t>(r - 1)];
              std::string expected;
              switch (kind) {
                case 1:
                  // at() throws on a combination missing from the JSON, which fails the test
                  // rather than comparing against an empty text.
                  expected = odds.bracket.at({a, b});
                  break;
                case 2:
                  expected = a == b ? "" : odds.quinella.at({a, b});
                  break;
                case 3:
                  // The wide cell is the low bound, "-", and the high bound, each as the reader
                  // listed it.
                  expected = a == b ? "" : odds.wideL.at({a, b}) + "-" + odds.wideH.at({a, b});
                  break;
                case 4:
                  expected = a == b ? "" : odds.exacta.at({a, b});
                  break;
                case 5: {
                  // Blank when a horse repeats or the cell holds the axis; otherwise the sorted
                  // triple of the axis and the two headings.
                  if (a == b || a == axis || b == axis) break;
                  std::array<int, 3> trio{axis, a, b};
                  std::sort(trio.begin(), trio.end());
                  expected = odds.trio.at(trio);
                  break;
                }
              }
              // Compares untrimmed text, so the grid must keep the reader's padding exactly.
              ASSERT_EQ(g.Text(r, c), expected)
                  << key << " " << w.Name() << " mode " << mode << " axis " << axis << " column " << a << " row " << b;
              ++cells;
            }
        }
      }
    }
  }
  EXPECT_EQ(races, 24);
  // More than 100000 compared cells shows the loops actually ran over the whole day.
  EXPECT_GT(cells, 100000);
}

}  // namespace
}  // namespace tw
