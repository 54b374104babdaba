// frmSei as a headless window: the demo day's results (PAT type 0) and results files of every
// PAT version written from readable descriptions.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/text/numbers.h"
#include "fixture/writer.h"
#include "patdata/combination/combination.h"
#include "platform/fake/fake_dialogs.h"
#include "windows/results/results_model.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every folder handed to the readers here ends in a slash, as this one does.
const std::string kDemo = std::string(TW_DEMO_DIR) + "/";
// Backgrounds of the payout label cells, checked row by row below.
constexpr Rgb kLightCyan = 0xC0FFFF, kLightYellow = 0xFFFFC0, kLightRed = 0xFFC0C0;

// Inserts a comma before each digit that has a multiple of three digits after it. For example,
// 1234567 has 7 digits: commas go before the 2nd and 5th digits, giving 1,234,567.
std::string Grouped(long long yen) {
  std::string digits = std::to_string(yen), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

class ResultsModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent runs of the test binary out of each other's folders.
    // TearDown removes the whole folder.
    dir_ = fs::temp_directory_path() / ("tw_frm_sei_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A results record of a PAT type from field values, loaded as the current results of a race
  // with `runners` runners (no win odds loaded).
  void LoadResults(int patType, const json& fields, int runners) {
    // Fresh readers for the PAT type, then a results file written from the field values and read
    // through Pat_Sei. RunnerCount is set afterwards, and no win odds are ever loaded.
    CreateReaders(race_, patType);
    const fs::path file = fixture::WriteDescriptionFile(
        {{"kind", "Ks"}, {"pat_type", patType}, {"file", "Ks-59471.jra"}, {"fields", fields}}, dir_);
    race_.CurSei->Pat_Sei(file.string(), race_);
    ASSERT_TRUE(race_.SeiLoaded);
    race_.RunnerCount = runners;
  }

  FakeDialogs dialogs_;
  Settings settings_;
  RaceState race_;
  fs::path dir_;
};

TEST_F(ResultsModelTest, DemoRaceShowsFinishersPayoutsAndWeather) {
  LoadRace(race_, "571", false, RaceFolders{kDemo, kDemo, 0});
  ASSERT_TRUE(race_.SeiLoaded);
  // The first race of the first meeting in day.json gives the finishing order and payouts for race
  // 571.
  std::ifstream in(kDemo + "day.json");
  const json day = json::parse(in);
  const json& meeting = day["meetings"][0];
  const json& summary = meeting["races"][0];
  ASSERT_EQ(summary["key"], "571");

  ResultsModel sei(settings_, dialogs_, race_);
  EXPECT_EQ(sei.Caption(), "成績表");
  EXPECT_TRUE(dialogs_.messages.empty());
  const GridModel& finish = sei.Finish();
  // The finish grid has a header and five finisher rows. Column 0 is coloured by the horse number,
  // not by the position.
  ASSERT_EQ(finish.RowCount(), 6);
  ASSERT_EQ(finish.ColumnCount(), 6);
  EXPECT_EQ(finish.Text(0, 0), "着順");
  EXPECT_EQ(finish.Text(0, 5), "複勝");
  const int n = race_.RunnerCount;
  for (int i = 1; i <= 5; ++i) {
    const int horse = summary["order"][i - 1];
    EXPECT_EQ(finish.Text(i, 0), std::to_string(i));
    EXPECT_EQ(finish.Text(i, 1), std::to_string(horse));
    EXPECT_EQ(finish.Text(i, 2), std::string(Trim(race_.CurSei->Bamei(i))));
    EXPECT_FALSE(finish.Text(i, 2).empty());
    EXPECT_EQ(finish.Cell(i, 0).back, HorseBackColor(horse, n)) << i;
    EXPECT_EQ(finish.Cell(i, 0).fore, HorseForeColor(horse, n)) << i;
  }
  EXPECT_EQ(finish.Text(1, 4), Grouped(summary["payouts"]["win"]));
  // The win payout sits in row 1 only; the Win95 test shows a second one in row 2. Place payouts
  // fill rows 1 to 3.
  EXPECT_EQ(finish.Text(3, 4), "");
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(finish.Text(i, 5), Grouped(summary["payouts"]["place"][i - 1]));

  const GridModel& pay = sei.Payouts();
  ASSERT_EQ(pay.RowCount(), 8);
  ASSERT_EQ(pay.ColumnCount(), 7);
  const std::vector<std::string> labels = {"払戻", "枠連", "馬連", "ﾜｲﾄﾞ", "ﾜｲﾄﾞ", "馬単", "馬単", "３連複"};
  // Entry 0 of the labels and colours is never checked, because the loop starts at row 1.
  const std::vector<Rgb> backs = {0,         kLightCyan, kLightYellow, kLightRed,
                                  kLightRed, kLightCyan, kLightCyan,   kLightYellow};
  for (int row = 1; row <= 7; ++row) {
    EXPECT_EQ(pay.Text(row, 0), labels[row]);
    EXPECT_EQ(pay.Cell(row, 0).back, backs[row]);
    EXPECT_EQ(pay.Cell(row, 0).fontSize, 10);
  }
  EXPECT_EQ(pay.Text(1, 2), Grouped(summary["payouts"]["bracket"]));
  EXPECT_EQ(pay.Text(2, 2), Grouped(summary["payouts"]["quinella"]));
  // The three wide payouts sit side by side in row 3, at columns 2, 4 and 6, each after its
  // combination.
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(pay.Text(3, 2 * c), Grouped(summary["payouts"]["wide"][c - 1]));
  EXPECT_EQ(pay.Text(5, 2), Grouped(summary["payouts"]["exacta"]));
  EXPECT_EQ(pay.Text(7, 2), Grouped(summary["payouts"]["trio"]));
  // Combinations as the file writes them: the winner first in the exacta, ascending in the trio.
  const int a = summary["order"][0], b = summary["order"][1];
  // Pads a one-digit horse number with a leading space. For example, horses 4 and 12 read " 4-12".
  auto two = [](int h) { return (h < 10 ? " " : "") + std::to_string(h); };
  EXPECT_EQ(pay.Text(5, 1), two(a) + "-" + two(b));
  EXPECT_EQ(pay.Text(2, 1), two(std::min(a, b)) + "-" + two(std::max(a, b)));
  EXPECT_EQ(pay.Cell(2, 2).align, CellAlign::RightBottom);
  EXPECT_EQ(pay.Cell(2, 1).align, CellAlign::CentreBottom);
  EXPECT_EQ(pay.Cell(2, 0).align, CellAlign::CentreBottom);
  EXPECT_EQ(finish.Cell(1, 0).align, CellAlign::CentreBottom);
  EXPECT_EQ(finish.Cell(1, 2).align, CellAlign::LeftBottom);
  EXPECT_EQ(finish.Cell(1, 3).align, CellAlign::RightBottom);
  EXPECT_EQ(pay.Cell(0, 2).align, CellAlign::CentreCentre);

  ASSERT_EQ(sei.Panels().size(), 4u);
  // Unlike the race card's panel, this one puts a space before the race number.
  EXPECT_EQ(sei.Panels()[0].text, race_.CurWak->Baba() + " " + race_.CurWak->Race() + "R");
  EXPECT_EQ(sei.Panels()[1].text, race_.CurWak->RaceCaption());
  EXPECT_EQ(sei.Panels()[1].alignment, PanelAlignment::Left);
  EXPECT_EQ(sei.Panels()[2].text, "天候 " + race_.CurSei->Tenki());
  EXPECT_EQ(sei.Panels()[3].text, "馬場状態 " + std::string(meeting["going"]));
  std::vector<int> widths;
  for (const StatusPanel& p : sei.Panels()) widths.push_back(p.widthTwips);
  EXPECT_EQ(widths, (std::vector<int>{1000, 2500, 1000, 2000}));
  EXPECT_EQ(finish.Current(), (CellPos{0, 0}));
  EXPECT_EQ(sei.WidthTwips(), 6415);
  EXPECT_EQ(sei.HeightTwips(), 4960);
}

TEST_F(ResultsModelTest, RaceNotRunShowsRowNumbersLabelsAndNoWeather) {
  LoadRace(race_, "57B", false, RaceFolders{kDemo, kDemo, 0});
  ASSERT_TRUE(race_.WakLoaded);
  ASSERT_FALSE(race_.SeiLoaded);
  ResultsModel sei(settings_, dialogs_, race_);
  // Without results, the caption changes. The finish grid shows only row numbers on the
  // button-face colour, and the weather panels are empty.
  EXPECT_EQ(sei.Caption(), "勝馬投票券");
  for (int row = 1; row <= 5; ++row) {
    EXPECT_EQ(sei.Finish().Text(row, 0), std::to_string(row));
    for (int col = 1; col < 6; ++col) EXPECT_EQ(sei.Finish().Text(row, col), "");
    EXPECT_EQ(sei.Finish().Cell(row, 0).back, colour::kButtonFace);
  }
  for (int row = 1; row <= 7; ++row)
    for (int col = 1; col < 7; ++col) EXPECT_EQ(sei.Payouts().Text(row, col), "") << row << "," << col;
  EXPECT_EQ(sei.Panels()[0].text, race_.CurWak->Baba() + " " + race_.CurWak->Race() + "R");
  EXPECT_EQ(sei.Panels()[2].text, "");
  EXPECT_EQ(sei.Panels()[3].text, "");
  EXPECT_TRUE(dialogs_.messages.empty());
}

// Which payout rows each PAT version fills (rows 1..7: 枠連 馬連 ﾜｲﾄﾞ ﾜｲﾄﾞ 馬単 馬単 ３連複), from
// records that give every field the version has.
struct VersionCase {
  int patType;
  // One flag per payout row, from 1 to 7, saying whether the version fills it.
  std::vector<bool> filled;
};

TEST_F(ResultsModelTest, EachVersionFillsTheRowsItCarries) {
  const std::vector<VersionCase> cases = {
      {0, {true, true, true, true, true, true, true}},
      {1, {true, true, true, true, false, false, false}},
      {2, {true, true, false, false, false, false, false}},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE("PAT type " + std::to_string(c.patType));
    json fields = {{"Chakjun", {"1", "2", "3"}},
                   {"ChakUma", {"4", "2", "6"}},
                   {"WakRen", {"1-2", "3-3", "2-4"}},
                   {"WakHaito", {"450", "1200", "33000"}},
                   {"UmaRen", {" 2- 4", " 1- 3", " 5- 6"}},
                   {"UmaHaito", {"820", "1500", "2800"}}};
    // Wide fields exist only in types 0 and 1, and exacta and trio fields only in type 0. The
    // record gives just the fields its version has.
    if (c.patType <= 1) {
      fields["WideRen"] = {" 2- 4", " 2- 6", " 4- 6", " 1- 2", " 1- 3", " 1- 4"};
      fields["WideHaito"] = {"300", "410", "520", "630", "740", "850"};
    }
    if (c.patType == 0) {
      fields["UmaTan"] = {" 4- 2", " 2- 4", " 1- 3", " 3- 1", " 5- 6", " 6- 5"};
      fields["UmaTanHaito"] = {"1900", "2100", "2300", "2500", "2700", "2900"};
      fields["UmaFuk3"] = {" 2- 4- 6", " 1- 2- 3", " 4- 5- 6"};
      fields["UmaFuk3Haito"] = {"4560", "7890", "100000"};
    }
    LoadResults(c.patType, fields, 8);
    ResultsModel sei(settings_, dialogs_, race_);
    for (int row = 1; row <= 7; ++row)
      for (int col = 1; col <= 6; ++col)
        EXPECT_EQ(sei.Payouts().Text(row, col).empty(), !c.filled[row - 1]) << row << "," << col;
    // A row holds up to three entries, as combination and payout pairs in columns 1-2, 3-4 and
    // 5-6. Here the third bracket entry is "2-4" with 33000 grouped.
    EXPECT_EQ(sei.Payouts().Text(1, 5), "2-4");
    EXPECT_EQ(sei.Payouts().Text(1, 6), "33,000");
    // Combinations are shown as the file writes them, leading spaces included.
    EXPECT_EQ(sei.Payouts().Text(2, 3), " 1- 3");
    // The fourth wide entry starts the second wide row.
    if (c.patType <= 1) EXPECT_EQ(sei.Payouts().Text(4, 1), " 1- 2");  // wide entry 4
    if (c.patType == 0) {
      EXPECT_EQ(sei.Payouts().Text(6, 5), " 6- 5");
      EXPECT_EQ(sei.Payouts().Text(7, 6), "100,000");
    }
  }
}

TEST_F(ResultsModelTest, Win95ResultsColourOnlyHorsesOfTheFieldAndShowTwoWinPayouts) {
  LoadResults(2,
              {{"Tenki", "晴"},
               {"Babajoutai", "良"},
               {"Chakjun", {"1", "2", "2", "4", "5"}},
               {"ChakUma", {"3", "12", "0", "10", " 7"}},
               {"Bamei", {"ハヤテ", "サクラ", "ミドリ", "アオゾラ", "ユキ"}},
               {"Chaksa", {"", "ハナ", "ドウチャク", "1 1/2", "クビ"}},
               {"Tan", {"3", "12", "0"}},
               {"TanHaito", {"260", "12340", "990"}},
               {"FukHaito", {"110", "1230", "", "450", "abc"}}},
              10);
  ResultsModel sei(settings_, dialogs_, race_);
  const GridModel& finish = sei.Finish();
  EXPECT_EQ(sei.Caption(), "成績表");
  // Horse 3 and 10 belong to the field of ten; 12 is outside it and 0 is none.
  EXPECT_EQ(finish.Cell(1, 0).back, HorseBackColor(3, 10));
  EXPECT_EQ(finish.Cell(4, 0).back, HorseBackColor(10, 10));
  EXPECT_EQ(finish.Cell(4, 0).fore, HorseForeColor(10, 10));
  // Rows whose horse is 0 or outside the field get the button-face background and black text.
  for (int row : {2, 3}) {
    EXPECT_EQ(finish.Cell(row, 0).back, colour::kButtonFace) << row;
    EXPECT_EQ(finish.Cell(row, 0).fore, colour::kBlack) << row;
  }
  EXPECT_EQ(finish.Text(5, 1), "7");
  EXPECT_EQ(finish.Text(1, 2), "ハヤテ");      // the eighteen-byte field, trimmed
  EXPECT_EQ(finish.Text(3, 3), "ドウチャク");  // the sixteen-byte margin, trimmed
  EXPECT_EQ(finish.Text(1, 4), "260");
  EXPECT_EQ(finish.Text(2, 4), "12,340");
  // Only two win payouts are shown, even though the record holds three.
  EXPECT_EQ(finish.Text(3, 4), "");  // a third win payout is not shown
  EXPECT_EQ(finish.Text(2, 5), "1,230");
  EXPECT_EQ(finish.Text(3, 5), "");
  // A place payout that holds no number shows nothing, and so does an empty one.
  EXPECT_EQ(finish.Text(5, 5), "");  // no number, nothing shown
  EXPECT_EQ(sei.Panels()[2].text, "天候 晴");
  EXPECT_EQ(sei.Panels()[3].text, "馬場状態 良");
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(ResultsModelTest, MissingReadersAreReportedOnceAfterTheFill) {
  LoadResults(1, {{"Chakjun", {"1"}}, {"ChakUma", {"2"}}, {"TanHaito", {"500"}}}, 6);
  // Without the win-odds reader, the panel step fails. The fill carries on, and one message with
  // an OK button reports the failure.
  race_.CurWak.reset();
  ResultsModel sei(settings_, dialogs_, race_);
  EXPECT_EQ(sei.Finish().Text(1, 4), "500");  // the fill went on after the failing panel step
  EXPECT_EQ(sei.Panels()[0].text, "");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.rfind("Seiseki Err 91 ", 0), 0u) << dialogs_.messages[0].text;
  EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::Ok);
}

TEST_F(ResultsModelTest, PositionComesFromAndGoesToTheSettings) {
  settings_.frmSeiTop = 1200;
  settings_.frmSeiLeft = -300;
  ResultsModel sei(settings_, dialogs_, race_);
  EXPECT_EQ(sei.TopTwips(), 1200);
  EXPECT_EQ(sei.LeftTwips(), -300);
  EXPECT_TRUE(sei.Run(ResultsCommand::Close));
  sei.Closing(WindowShowState::Minimized, 50, 60);
  EXPECT_EQ(settings_.frmSeiTop, 1200);
  sei.Closing(WindowShowState::Normal, -45, 2310);
  // The results window stores the top as it is, negative values included.
  EXPECT_EQ(settings_.frmSeiTop, -45);  // stored as it is
  EXPECT_EQ(settings_.frmSeiLeft, 2310);
}

TEST(FormatPayoutTest, ThousandsSeparatorsAndNothingForNoNumber) {
  // Leading spaces are trimmed and existing commas are kept. Empty, blank or non-numeric text
  // gives an empty string, and 0 stays 0.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"260", "260"}, {"12,340", "12,340"}, {"     260", "260"}, {"1234567", "1,234,567"},
      {"", ""},       {"    ", ""},         {"abc", ""},         {"0", "0"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FormatPayout(in), out) << "'" << in << "'";
}

}  // namespace
}  // namespace tw
