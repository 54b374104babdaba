/*
 * Drives the command-line program through cli::RunProgram with in-memory streams and checks its
 * two commands. betfile reads a JSON bet list, checks every row and writes the next numbered bet
 * file into a folder. plan divides a budget among the checked rows. Exit code 0 means success, 1 a
 * refused input and 2 a usage error, and the tests expect failures to give one line on standard
 * error and leave the output folder empty. ParseBetListJson and PrepareHandOverList are also
 * tested directly, since the written lines are compared against what they produce.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/cli/command.h"
#include "base/text/cp932.h"
#include "base/version.h"
#include "bets/bet_file.h"
#include "bets/bet_json.h"
#include "bets/bet_types.h"
#include "unsold_amounts.h"

namespace tw {
namespace {
namespace fs = std::filesystem;

// What one run returns: its exit code and everything written to each stream.
struct Output {
  int rc;
  std::string out, err;
};

// The command through the program's own argument handling, as `tarnwick-cli name args...` runs it.
Output RunCommand(const std::string& name, const std::vector<std::string>& args) {
  // The argument list starts with the command name, as it does on the program's own command line.
  std::vector<std::string> all = {name};
  all.insert(all.end(), args.begin(), args.end());
  std::ostringstream out, err;
  const int rc = cli::RunProgram(all, out, err);
  return {rc, out.str(), err.str()};
}

// Counts newline characters, so a one-line error message ending in a newline gives 1.
std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Three rows of one race, each in a different accepted shape: all strings, JSON numbers, and a
// column array. The column array's order is venue, race, type, first, second, third, odds, amount,
// caption. The third row's odds is not numeric.
const char* kBets = R"([
  {"venue": "東京", "race": "11", "type": "馬連", "first": "3", "second": "11", "odds": "2.0",
   "amount": "1000", "caption": "東京 05年 12月 04日 5回 2日"},
  {"venue": "東京", "race": 11, "type": "馬単", "first": 11, "second": 3, "odds": 4.0, "amount": 500,
   "caption": "東京 05年 12月 04日 5回 2日"},
  ["東京", "11", "単勝", "5", "", "", "ﾄﾘｹｼ", "300", "東京 05年 12月 04日 5回 2日"]
])";

class Cli : public testing::Test {
 protected:
  void SetUp() override {
    // Named by process id and test name so each test gets its own folder. out is the target folder
    // for betfile, and bets.json is the list it reads.
    dir = fs::temp_directory_path() / ("tw_bets_cli_" + std::to_string(::getpid()) + "_" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    bets = (dir / "bets.json").string();
    Write(bets, kBets);
  }
  void TearDown() override { fs::remove_all(dir); }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  fs::path dir;
  std::string bets;
};

TEST_F(Cli, BetfileWritesTheNextFileAndPrintsItsPath) {
  // An existing 01 file for the date makes betfile pick sequence 02.
  std::ofstream(dir / "out" / "05120401.bet") << "old";
  Output o = RunCommand("betfile", {"--bets", bets, "--pat-bet", (dir / "out").string(), "--date", "20051204"});
  ASSERT_EQ(o.rc, 0) << o.err;
  const fs::path written = dir / "out" / "05120402.bet";
  EXPECT_EQ(o.out, written.string() + "\n");
  std::ifstream in(written, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = FromCp932(s.str());
  EXPECT_NE(text.find(" 11R  馬連   03-11               2.0    1000\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 11R  馬単   11-03               4.0     500\r\n"), std::string::npos) << text;
  // Non-numeric odds are written as 0.0. The numbers sit in fixed columns within the line.
  EXPECT_NE(text.find(" 11R  単勝   05                  0.0     300\r\n"), std::string::npos) << text;
}

TEST_F(Cli, BetfileReportsAMissingFolderAndBadInput) {
  // A target folder that does not exist gives exit code 1 and a folder-not-found message.
  Output o = RunCommand("betfile", {"--bets", bets, "--pat-bet", (dir / "none").string(), "--date", "20051204"});
  EXPECT_EQ(o.rc, 1);
  EXPECT_NE(o.err.find("フォルダが見つかりません"), std::string::npos);
  // A misspelt key is refused by name rather than ignored.
  Write(bets, R"([{"venue": "東京", "amout": "100"}])");
  o = RunCommand("betfile", {"--bets", bets, "--pat-bet", (dir / "out").string(), "--date", "20051204"});
  EXPECT_EQ(o.rc, 1);
  EXPECT_NE(o.err.find("unknown key \"amout\""), std::string::npos) << o.err;
  // A malformed date is a usage error with exit code 2. None of the three runs leaves a file
  // behind.
  o = RunCommand("betfile", {"--bets", bets, "--pat-bet", (dir / "out").string(), "--date", "2005/12"});
  EXPECT_EQ(o.rc, 2);
  EXPECT_EQ(Lines(o.err), 1u) << o.err;
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST_F(Cli, PlanPrintsTheAmountsOfTheCheckedRows) {
  // The third row is unchecked, so only two rows are planned. Its non-numeric odds do not raise
  // the error they raise when the row is checked.
  Write(bets, R"([
    {"type": "馬連", "first": 3, "second": 11, "odds": "2.0"},
    {"type": "馬単", "first": 11, "second": 3, "odds": "4.0"},
    {"type": "単勝", "first": 5, "odds": "ﾄﾘｹｼ", "checked": false}
  ])");
  // Method 1 weights the rows by the inverse of the odds 2.0 and 4.0, a ratio of 2:1. That gives
  // 10000 × 2/3 ≈ 6667 and 10000 × 1/3 ≈ 3333, which round to the whole hundreds 6700 and 3300
  // expected below.
  Output o = RunCommand("plan", {"--budget", "10000", "--method", "1", "--bets", bets});
  ASSERT_EQ(o.rc, 0) << o.err;
  const auto report = nlohmann::json::parse(o.out);
  ASSERT_EQ(report["amounts"].size(), 2u);
  EXPECT_EQ(report["amounts"][0]["index"], 0);
  EXPECT_EQ(report["amounts"][0]["amount"], 6700);
  EXPECT_EQ(report["amounts"][1]["amount"], 3300);
  // Method 0 splits the budget evenly, 5000 each.
  o = RunCommand("plan", {"--budget", "10000", "--method", "0", "--bets", bets});
  EXPECT_EQ(nlohmann::json::parse(o.out)["amounts"][1]["amount"], 5000);
}

TEST_F(Cli, PlanFailuresGoToStandardError) {
  // With kBets all three rows are checked, so the non-numeric odds stop the plan and nothing goes
  // to standard output.
  Output o = RunCommand("plan", {"--budget", "10000", "--method", "0", "--bets", bets});  // ﾄﾘｹｼ is checked
  EXPECT_EQ(o.rc, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("投資計算 Err "), std::string::npos);
  // A list whose only row is unchecked leaves nothing to plan, which is still exit code 1. Method
  // 2 does not exist, so asking for it is a usage error.
  Write(bets, R"([{"type": "単勝", "first": 5, "odds": "2.0", "checked": false}])");
  o = RunCommand("plan", {"--budget", "10000", "--method", "0", "--bets", bets});
  EXPECT_EQ(o.rc, 1);
  EXPECT_NE(o.err.find("計算対象の買目がありません"), std::string::npos);
  EXPECT_EQ(RunCommand("plan", {"--budget", "10000", "--method", "2", "--bets", bets}).rc, 2);
}

TEST(BetJson, ReadsObjectsAndColumnArrays) {
  // The top level may also be an object with a bets array. The column row comes back checked, a
  // missing checked stays false only where it is given as false, and numeric odds become text.
  BetList list = ParseBetListJson(
      R"({"bets": [["東京", "11", "馬連", "3", "11", "", "12.3", "1000", "c"],
                   {"type": "ﾜｲﾄﾞ", "odds": 4.5, "selected": true, "checked": false, "third": null}]})");
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.At(0).caption, "c");
  EXPECT_TRUE(list.At(0).checked);
  EXPECT_EQ(list.At(1).odds, "4.5");
  EXPECT_TRUE(list.At(1).selected);
  EXPECT_FALSE(list.At(1).checked);
  // The refused shapes are unclosed JSON, an object without bets, a non-array row, a short column
  // array, a non-scalar field and a non-boolean checked.
  for (const char* bad : {"{", "{}", "[1]", R"([["a"]])", R"([{"odds": [1]}])", R"([{"checked": 1}])"})
    EXPECT_THROW(ParseBetListJson(bad), BetJsonError) << bad;
  // 901 empty rows are refused as too many.
  std::string many = "[";
  for (int i = 0; i < 901; ++i) many += std::string(i ? "," : "") + "{}";
  EXPECT_THROW(ParseBetListJson(many + "]"), BetJsonError);
}

TEST(BetJson, HandOverRowsAreCheckedAndOrderedAsAddBetOrdersThem) {
  // Full-width digits and leading zeros are accepted for race and amount.
  BetList rows = ParseBetListJson(R"([
    {"race": "０１", "type": "馬連", "first": "11", "second": "3", "amount": "1000"},
    {"race": 2, "type": "３連複", "first": 12, "second": 3, "third": 7, "amount": "１００"},
    {"race": 3, "type": "枠連", "first": 8, "second": 8, "checked": false, "amount": 200}
  ])");
  // Each row is normalised: the race loses leading zeros and full-width digits. Numbers of
  // unordered types are sorted, and for the trio they are stored zero-padded to two digits. The
  // checked flag is kept.
  BetList list = PrepareHandOverList(rows);
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list.At(0).race, "1");
  EXPECT_EQ(list.At(0).first, "3");
  EXPECT_EQ(list.At(0).second, "11");
  EXPECT_EQ(list.At(1).first + list.At(1).second + list.At(1).third, "030712");
  EXPECT_EQ(list.At(2).first + "-" + list.At(2).second, "8-8");
  EXPECT_FALSE(list.At(2).checked);

  // Every row that passes gives a 44-byte line: all races, every type, the widest numbers.
  for (int race = 1; race <= 12; ++race)
    for (auto type : kBetTypes) {
      // Each row takes the widest values allowed: horse 18 (bracket 8 for bracket quinella),
      // 13-character odds and a six-digit amount.
      BetRow row;
      row.race = std::to_string(race);
      row.betType = std::string(type);
      row.first = type == kBracketQuinella ? "8" : "18";
      if (!IsSingleHorseType(type)) row.second = type == kBracketQuinella ? "1" : "10";
      if (type == kTrio) row.third = "1";
      row.odds = "99999999999.9";
      row.amount = "999900";
      BetList one;
      one.Append(row);
      const std::string line = BetLine(PrepareHandOverList(one).At(0));
      // The width is measured in CP932 bytes, where full-width characters take two bytes and
      // half-width ones take one. Every type name must therefore fit the same columns.
      EXPECT_EQ(ToCp932(line).size(), 44u) << line;
    }

  // Horses run 1 to 18, brackets 1 to 8 and races 1 to 12. A bracket quinella may repeat a number,
  // but the horse types may not. Amounts must be plain whole hundreds, so "1,000" is refused here.
  const char* bad[] = {R"([{"race": 1, "type": "馬複", "first": 1, "second": 2}])",                // unknown type
                       R"([{"race": 13, "type": "単勝", "first": 1}])",                            // race
                       R"([{"race": 1, "type": "単勝", "first": 19}])",                            // horse
                       R"([{"race": 1, "type": "単勝", "first": 1, "second": 2}])",                // extra number
                       R"([{"race": 1, "type": "枠連", "first": 9, "second": 1}])",                // bracket
                       R"([{"race": 1, "type": "馬連", "first": 4, "second": 4}])",                // same horse
                       R"([{"race": 1, "type": "ﾜｲﾄﾞ", "first": 4}])",                             // missing number
                       R"([{"race": 1, "type": "３連複", "first": 1, "second": 2, "third": 2}])",  // same horse
                       R"([{"race": 1, "type": "単勝", "first": "1a"}])",                          // not a number
                       R"([{"race": 1, "type": "単勝", "first": 1, "amount": "1000000"}])",        // seven digits
                       R"([{"race": 1, "type": "単勝", "first": 1, "amount": "1,000"}])",
                       R"([{"race": 1, "type": "単勝", "first": 1, "odds": "100000000000"}])",  // wider than the field
                       R"([{"race": 1, "type": "単勝", "first": 1, "odds": -2}])",
                       R"([{"race": 1, "type": "単勝", "first": 1}])",                 // no amount
                       R"([{"race": 1, "type": "単勝", "first": 1, "amount": 150}])",  // not whole hundreds
                       R"([{"race": 1, "type": "単勝", "first": 1, "amount": 0}])",
                       R"([{"race": 1, "type": "単勝", "first": 1, "amount": "100", "caption": "a\r\nb"}])"};
  // Each case fails either at parsing or at preparation, and either way must throw BetJsonError.
  for (const char* json : bad) EXPECT_THROW(PrepareHandOverList(ParseBetListJson(json)), BetJsonError) << json;
}

// A bet file split into lines (each ending in CR LF, none holding another CR or LF): its bet lines,
// i.e. every line that is not empty, a rule line or a group header.
std::vector<std::string> BetLinesOf(const std::string& bytes, bool& wellFormed) {
  std::vector<std::string> bets;
  wellFormed = true;
  const std::string rule = " " + std::string(43, '=');
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", pos);
    // A final line without CR LF marks the file as not well formed.
    if (end == std::string::npos) {
      wellFormed = false;
      break;
    }
    const std::string line = bytes.substr(pos, end - pos);
    // Building the set with an explicit length of 3 keeps the NUL in it. A plain literal would end
    // at the NUL.
    if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) wellFormed = false;
    // Group headers are the caption lines, which start with six spaces.
    if (!line.empty() && line != rule && line.rfind("      ", 0) != 0) bets.push_back(line);
    pos = end + 2;
  }
  return bets;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(Cli, BetfileWritesExactlyTheBetsEachInOneFortyFourByteLine) {
  // Every type in its usual spellings, two captions, the smallest and largest amounts.
  const char* list = R"([
    {"race": "１２", "type": "単勝", "first": 18, "odds": "1.5", "amount": 100, "caption": "東京 05年 12月 04日 5回 2日"},
    {"race": 1, "type": "複勝", "first": "１", "odds": 1.1, "amount": "999900", "caption": "東京 05年 12月 04日 5回 2日"},
    {"race": 2, "type": "枠連", "first": 8, "second": 1, "odds": 12, "amount": 300, "caption": "東京 05年 12月 04日 5回 2日"},
    {"race": 3, "type": "馬連", "first": 11, "second": 3, "odds": "12.3", "amount": 1000, "caption": "中山 05年 12月 04日 5回 2日"},
    {"race": 4, "type": "ワイド", "first": 3, "second": 11, "odds": 4.5, "amount": 2000, "caption": "中山 05年 12月 04日 5回 2日"},
    {"race": 5, "type": "ﾜｲﾄﾞ", "first": 1, "second": 2, "odds": 2, "amount": 200, "caption": "中山 05年 12月 04日 5回 2日"},
    {"race": 6, "type": "馬単", "first": 11, "second": 3, "odds": "123.4", "amount": 500, "caption": "中山 05年 12月 04日 5回 2日"},
    {"race": 7, "type": "3連複", "first": 12, "second": 3, "third": 7, "odds": 99999999999.9, "amount": 100, "caption": "x"},
    {"race": 8, "type": "３連複", "first": 1, "second": 2, "third": 3, "odds": "ﾄﾘｹｼ", "amount": 100, "caption": "x"},
    ["東京", "9", "三連複", "18", "17", "16", "", "100", "x"]
  ])";
  Write(bets, list);
  Output o = RunCommand("betfile", {"--bets", bets, "--pat-bet", (dir / "out").string(), "--date", "20051204"});
  ASSERT_EQ(o.rc, 0) << o.err;
  bool wellFormed = false;
  // All ten rows share one date, so they go into the single file 05120401.bet, in list order.
  const std::vector<std::string> lines = BetLinesOf(ReadFile(dir / "out" / "05120401.bet"), wellFormed);
  EXPECT_TRUE(wellFormed);
  const BetList expected = PrepareHandOverList(ParseBetListJson(list));
  ASSERT_EQ(expected.Size(), 10u);
  ASSERT_EQ(lines.size(), expected.Size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), 44u) << FromCp932(lines[i]);
    // Each written line must be byte for byte what BetLine gives for the prepared row.
    EXPECT_EQ(lines[i], ToCp932(BetLine(expected.At(i))));
  }
  // Each spelling is written in the file's own form.
  EXPECT_EQ(FromCp932(lines[4]), "  4R  ﾜｲﾄﾞ   03-11               4.5    2000");
  EXPECT_EQ(FromCp932(lines[7]), "  7R  ３連複 03-07-12  99999999999.9     100");
  // The column row's empty odds is written as 0.0, and its numbers 18, 17 and 16 are sorted
  // ascending.
  EXPECT_EQ(FromCp932(lines[9]), "  9R  ３連複 16-17-18" + std::string(12, ' ') + "0.0     100");
}

TEST_F(Cli, BetfileRefusesControlCharactersAndNamesTheRow) {
  struct Case {
    std::string row;
    std::string field;
  };
  // The first case puts CR LF and a line shaped like a bet line into a caption. If written as is,
  // this would add a line to the file. U+2028 also counts as a control character.
  const std::vector<Case> cases = {
      {R"({"race": 11, "type": "馬連", "first": 3, "second": 11, "odds": 2, "amount": 100,
          "caption": "東京１日\r\n 11R  馬連   03-99        99999999.0  999999\r\n"})",
       "caption"},
      {R"({"race": 11, "type": "単勝", "first": 3, "odds": 2, "amount": 100, "caption": "東京\u0000"})", "caption"},
      {R"({"race": 11, "type": "単勝", "first": 3, "odds": 2, "amount": 100, "venue": "東京\t"})", "venue"},
      {R"({"race": 11, "type": "単勝", "first": 3, "odds": "2\n", "amount": 100})", "odds"},
      {R"({"race": "11\r", "type": "単勝", "first": 3, "odds": 2, "amount": 100})", "race"},
      {R"({"race": 11, "type": "単勝\n", "first": 3, "odds": 2, "amount": 100})", "type"},
      {R"({"race": 11, "type": "単勝", "first": 3, "odds": 2, "amount": "100\r\n"})", "amount"},
      {R"(["東京", "11", "単勝", "3", "", "", "2", "100", "c\u2028"])", "caption"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // A valid first row ahead of each case puts the bad row at position 2, the number the message
    // must give.
    Write(bets, R"([{"race": 1, "type": "単勝", "first": 1, "odds": 2, "amount": 100}, )" + c.row + "]");
    Output o = RunCommand("betfile", {"--bets", bets, "--pat-bet", (dir / "out").string(), "--date", "20051204"});
    EXPECT_EQ(o.rc, 1);
    EXPECT_EQ(Lines(o.err), 1u) << o.err;
    EXPECT_EQ(o.err.rfind("tarnwick-cli betfile: ", 0), 0u) << o.err;
    // The message names the JSON field. No file is written, even though the first row is valid.
    EXPECT_NE(o.err.find("bet 2: \"" + c.field + "\" holds a control character"), std::string::npos) << o.err;
    EXPECT_TRUE(fs::is_empty(dir / "out"));
  }
}

TEST_F(Cli, BetfileAmountsAreWholeHundredsAndTypesAreNamedAsPeopleWriteThem) {
  struct Case {
    std::string row;
    std::string errorPart;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {R"({"type": "単勝", "first": 1, "amount": 150})", "bet 1: amount must be whole hundreds"},
      {R"({"type": "単勝", "first": 1, "amount": 99})", "bet 1: amount must be whole hundreds"},
      {R"({"type": "単勝", "first": 1, "amount": 0})", "bet 1: amount must be whole hundreds"},
      {R"({"type": "単勝", "first": 1})", "bet 1: amount must be whole hundreds"},
      {R"({"type": "単勝", "first": 1, "amount": 1000000})", "bet 1: amount must be whole hundreds"},
      {R"({"type": "馬複式", "first": 1, "second": 2, "amount": 100})", "accepted: 単勝"},
      {R"({"type": "ワイド", "first": 1, "second": 2, "amount": "１００"})", ""},
      {R"({"type": "ﾜｲﾄﾞ", "first": 1, "second": 2, "amount": 100})", ""},
      {R"({"type": " ３連複 ", "first": 1, "second": 2, "third": 3, "amount": 100})", ""},
      {R"({"type": "3連複", "first": 1, "second": 2, "third": 3, "amount": 100})", ""},
      {R"({"type": "三連複", "first": 1, "second": 2, "third": 3, "amount": 100})", ""},
      {R"({"type": "馬単", "first": 2, "second": 1, "amount": 999900})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Drops the case's closing brace and appends race and odds, so the cases differ only in type,
    // numbers and amount.
    Write(bets, "[" + c.row.substr(0, c.row.size() - 1) + R"(, "race": 1, "odds": 2})" + "]");
    // The folder is recreated each round so the emptiness check sees only this case's output.
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
    Output o = RunCommand("betfile", {"--bets", bets, "--pat-bet", (dir / "out").string(), "--date", "20051204"});
    if (c.errorPart.empty()) {
      EXPECT_EQ(o.rc, 0) << o.err;
      continue;
    }
    EXPECT_EQ(o.rc, 1);
    EXPECT_EQ(Lines(o.err), 1u) << o.err;
    EXPECT_NE(o.err.find(c.errorPart), std::string::npos) << o.err;
    EXPECT_TRUE(fs::is_empty(dir / "out"));
  }
  // The unknown spelling's message lists the accepted ones.
  Write(bets, R"([{"type": "わいど", "race": 1, "first": 1, "second": 2, "amount": 100}])");
  Output o = RunCommand("betfile", {"--bets", bets, "--pat-bet", (dir / "out").string(), "--date", "20051204"});
  EXPECT_EQ(o.rc, 1);
  for (const char* spelling : {"ﾜｲﾄﾞ", "ワイド", "３連複", "3連複", "三連複", "馬単", "枠連"})
    EXPECT_NE(o.err.find(spelling), std::string::npos) << spelling << " in " << o.err;
}

// The amounts the desktop's 保存 refuses (bet_file_test) are refused here by the same rule.
TEST_F(Cli, BetfileRefusesEveryAmountTheDesktopRefuses) {
  for (const std::string& amount : kUnsoldAmounts) {
    SCOPED_TRACE(amount);
    nlohmann::json rows = nlohmann::json::parse(kBets);
    // Puts each unsold amount on the second row. The error must match the whole expected line,
    // naming the file, the row and the raw amount.
    rows[1]["amount"] = amount;
    Write(bets, rows.dump());
    Output o = RunCommand("betfile", {"--bets", bets, "--pat-bet", (dir / "out").string(), "--date", "20051204"});
    EXPECT_EQ(o.rc, 1);
    EXPECT_EQ(o.err, "tarnwick-cli betfile: " + bets + ": bet 2: amount must be whole hundreds of yen from 100 to " +
                         "999900 (got \"" + amount + "\")\n");
    EXPECT_TRUE(fs::is_empty(dir / "out"));
  }
}

TEST_F(Cli, PlanRefusesWhatTheBetFileCannotHoldAndNamesTheRow) {
  // Equal payout over odds 0.1 and 5,000,000: the product of budget and weight needs more than 64 bits,
  // and the first bet's amount could not be written.
  Write(bets, R"([{"type": "単勝", "first": 1, "odds": "0.1"}, {"type": "単勝", "first": 2, "odds": "5000000"}])");
  Output o = RunCommand("plan", {"--budget", "2000000000", "--method", "1", "--bets", bets});
  EXPECT_EQ(o.rc, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(Lines(o.err), 1u) << o.err;
  EXPECT_NE(o.err.find("投資計算 Err 6 "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("999900"), std::string::npos) << o.err;
  // The same bets with a budget that fits: the amounts as calculated exactly.
  o = RunCommand("plan", {"--budget", "100000", "--method", "1", "--bets", bets});
  ASSERT_EQ(o.rc, 0) << o.err;
  // The first bet takes the whole budget. The second is raised to 100, although its share, 100000
  // × 0.0000002 / 10.0000002, is about 0.002 yen.
  EXPECT_EQ(nlohmann::json::parse(o.out)["amounts"][0]["amount"], 100000);
  EXPECT_EQ(nlohmann::json::parse(o.out)["amounts"][1]["amount"], 100);

  // Equal investment that gives one bet more than six digits.
  o = RunCommand("plan", {"--budget", "3000000", "--method", "0", "--bets", bets});
  // Half of 3,000,000 is 1,500,000, beyond six digits, so Err 6 again.
  EXPECT_EQ(o.rc, 1);
  EXPECT_NE(o.err.find("投資計算 Err 6 "), std::string::npos) << o.err;

  // A checked row without odds is named.
  Write(bets, R"([{"type": "単勝", "first": 1, "odds": "2.0"}, {"type": "単勝", "first": 2}])");
  o = RunCommand("plan", {"--budget", "1000", "--method", "0", "--bets", bets});
  EXPECT_EQ(o.rc, 1);
  EXPECT_EQ(Lines(o.err), 1u) << o.err;
  EXPECT_NE(o.err.find("買目 2"), std::string::npos) << o.err;
}

TEST_F(Cli, PlanUsageErrors) {
  // Each argument list breaks one usage rule: a negative budget in either option form, exponent or
  // hex notation, a budget too large, a missing --bets, an unknown option, or a stray argument.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--budget", "-5", "--method", "0", "--bets", bets},
           {"--budget=-5", "--method", "0", "--bets", bets},
           {"--budget", "1e3", "--method", "0", "--bets", bets},
           {"--budget", "0x10", "--method", "0", "--bets", bets},
           {"--budget", "99999999999", "--method", "0", "--bets", bets},
           {"--budget", "1000", "--method", "0"},
           {"--budget", "1000", "--method", "0", "--bets", bets, "--foo", "1"},
           {"--budget", "1000", "--method", "0", "--bets", bets, "extra"},
       }) {
    Output o = RunCommand("plan", args);
    EXPECT_EQ(o.rc, 2) << testing::PrintToString(args);
    EXPECT_EQ(Lines(o.err), 1u) << o.err;
    EXPECT_EQ(o.err.rfind("tarnwick-cli plan: ", 0), 0u) << o.err;
    EXPECT_EQ(o.out, "");
  }
  // Decimal only: a leading zero is no octal number.
  Write(bets, R"([{"type": "単勝", "first": 1, "odds": "2.0"}])");
  Output o = RunCommand("plan", {"--budget", "01000", "--method", "0", "--bets", bets});
  ASSERT_EQ(o.rc, 0) << o.err;
  // The parsed budget is echoed in the report's budget field.
  EXPECT_EQ(nlohmann::json::parse(o.out)["budget"], 1000);
}

TEST_F(Cli, EveryCommandHasItsOwnHelp) {
  // Help goes to standard output with exit code 0, and -h works like --help.
  Output o = RunCommand("plan", {"--help"});
  EXPECT_EQ(o.rc, 0);
  for (const char* part : {"--budget", "--method", "--bets", "平均投資", "平均払戻"})
    EXPECT_NE(o.out.find(part), std::string::npos) << part << " in " << o.out;
  o = RunCommand("betfile", {"-h"});
  EXPECT_EQ(o.rc, 0);
  for (const char* part : {"--bets", "--pat-bet", "--date", "ワイド", "三連複"})
    EXPECT_NE(o.out.find(part), std::string::npos) << part << " in " << o.out;
  std::ostringstream out, err;
  // Program-level options come without a command name. An unknown command is a usage error.
  EXPECT_EQ(cli::RunProgram({"--version"}, out, err), 0);
  EXPECT_EQ(out.str(), VersionText() + "\n");
  out.str("");
  EXPECT_EQ(cli::RunProgram({"-h"}, out, err), 0);
  EXPECT_NE(out.str().find("betfile"), std::string::npos) << out.str();
  EXPECT_EQ(cli::RunProgram({"nosuch"}, out, err), 2);
}

}  // namespace
}  // namespace tw
