/*
 * Checks that a race read from odds data becomes the venue, race and caption a bet carries. It
 * also checks that bets added at the desk come out in the bet file in CP932 with CR LF line ends.
 * Both races belong to one meeting, so they share one date caption, and both bets fall under a
 * single header between rule lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/text/cp932.h"
#include "bets/bet_desk.h"
#include "bets/bet_race.h"
#include "bets/bet_types.h"
#include "fixture/writer.h"
#include "patdata/readers/pwak.h"
#include "platform/fake/fake_beep.h"
#include "platform/fake/fake_dialogs.h"

namespace tw {
namespace {
namespace fs = std::filesystem;

// Builds a pWak from a fixture record that holds the meeting fields. Only the race number varies,
// so every result shares one date and one venue.
pWak WinOdds(const std::string& race) {
  const nlohmann::json description = {{"kind", "Zo"}};
  const nlohmann::json fields = {{"Year", "2005"}, {"Month", "12"}, {"Day", "04"},  {"Baba", "東京"},
                                 {"Kaiji", "5"},   {"Nichi", "2"},  {"Race", race}, {"Tosu", 16}};
  pWak wak;
  wak.SetRecord(fixture::WriteRecord(fixture::LayoutOf(description), fields));
  return wak;
}

TEST(BetRace, BetsOfTheLoadedRaceReachTheBetFile) {
  const pWak race11 = WinOdds("11");
  const pWak race1 = WinOdds("1");
  const BetRace bet11 = BetRaceOf(race11);
  EXPECT_EQ(bet11.venue, "東京");
  EXPECT_EQ(bet11.race, "11");
  EXPECT_EQ(bet11.caption, race11.DateCaption());

  FakeDialogs dialogs;
  FakeBeeper beeper;
  std::string money = "1000";
  BetDesk desk(dialogs, beeper, money);
  desk.AddBet(bet11, kQuinella, "11", "3", "", "12.3");
  desk.AddBet(BetRaceOf(race1), kWide, "7", "2", "", "3.0");
  desk.UpdateBetTotals();

  // The process id keeps parallel runs apart. Removing the folder first clears anything an earlier
  // failed run left behind.
  const fs::path dir = fs::temp_directory_path() / ("tw_bets_race_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  BetFileResult r = desk.WriteBetFile(dir.string(), race11.DateFile());
  ASSERT_EQ(r.status, BetFileResult::Status::Written) << r.message;
  // The name is DateFile for 2005-12-04 followed by sequence 01, because the folder starts empty.
  EXPECT_EQ(fs::path(r.path).filename(), "05120401.bet");
  std::ifstream in(r.path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // One space and 43 equals signs make 44 bytes, the same width as each bet line.
  const std::string rule = " " + std::string(43, '=');
  // The quinella given as 11 then 3 is written 03-11. Race 1 is right-aligned to the same width as
  // 11R, and both lines carry the desk's 1000.
  EXPECT_EQ(FromCp932(bytes.str()), "\r\n" + rule + "\r\n      " + race11.DateCaption() + "\r\n" + rule +
                                        "\r\n 11R  馬連   03-11              12.3    1000\r\n"
                                        "  1R  ﾜｲﾄﾞ   02-07               3.0    1000\r\n" +
                                        rule + "\r\n");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tw
