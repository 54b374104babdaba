// The day's jockey index over the demo day and over race cards written from descriptions.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/text/numbers.h"
#include "fixture/writer.h"
#include "platform/fake/fake_progress.h"
#include "windows/jockey_rides/jockey_list.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The trailing slash is there because file names are appended straight onto this folder.
const std::string kDemo = std::string(TW_DEMO_DIR) + "/";

class JockeyListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps concurrent runs from sharing race cards.
    dir_ = fs::temp_directory_path() / ("tw_jockeys_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Sets up the readers in race_ before any build. The demo test checks afterwards that
    // race_.CurDen is still set.
    CreateReaders(race_, 0);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // p picks a meeting row, counting from 1 as Row(1) shows. The close callback counts into
  // closed_, and the result lands in table_.
  bool Build(int p, const std::string& oddsDir) {
    JockeyListSources sources{oddsDir, meetings_, race_, progress_, [this] { ++closed_; }};
    return BuildJockeyList(p, sources, table_);
  }
  static MeetingRow Meeting(const std::string& prefix, const std::string& dayGroup) {
    // Only the key prefix and the day group vary. Date and venue are the same for every meeting
    // built here.
    return MeetingRow{"東京７日", prefix, "19991024", "1", dayGroup};
  }
  // A race card of meeting 57 with the given jockeys (first parts of the name), runner i = entry i.
  void WriteCard(int race, const std::vector<std::string>& jockeys) {
    // Parallel per-runner arrays. The frame is i / 2 + 1, so runners 1 and 2 share frame 1 and
    // runners 3 and 4 share frame 2.
    json wak = json::array(), uma = json::array(), names = json::array(), kisi = json::array();
    for (std::size_t i = 0; i < jockeys.size(); ++i) {
      wak.push_back(std::to_string(i / 2 + 1));
      uma.push_back(std::to_string(i + 1));
      // Horse names stay unique across races. For example, race 3, runner 2 becomes "ウマ302".
      names.push_back("ウマ" + std::to_string(race * 100 + static_cast<int>(i) + 1));
      kisi.push_back(jockeys[i]);
    }
    // Maps a race number to one file character, the same way the demo test names its cards: race 1
    // gives "De-571.jra" and race 11 gives "De-57B.jra". Only races 0 to 12 fit this table.
    const char hex[] = "0123456789ABC";
    fixture::WriteDescriptionFile({{"kind", "De"},
                                   {"file", std::string("De-57") + hex[race] + ".jra"},
                                   {"fields",
                                    {{"Year", "1999"},
                                     {"Month", "10"},
                                     {"Day", "24"},
                                     {"Baba", "東京"},
                                     {"Race", std::to_string(race)},
                                     {"SibaDirt", "芝"},
                                     {"Kyori", "1600"},
                                     {"Racemei", "テスト" + std::to_string(race)},
                                     {"Tosu", static_cast<int>(jockeys.size())},
                                     {"Wak", wak},
                                     {"Uma", uma},
                                     {"Bamei", names},
                                     {"Kisi1", kisi},
                                     {"Kinryou", json::array({"55", "57"})}}}},
                                  dir_);
  }
  // Matches on the first ride's name because a Jockey holds no name of its own. Returns nullptr
  // when no jockey matches.
  const Jockey* Find(const std::string& name) const {
    for (const Jockey& j : table_.Jockeys)
      if (!j.Rides.empty() && j.Rides.front().Kisi == name) return &j;
    return nullptr;
  }

  fs::path dir_;
  RaceState race_;
  MeetingTable meetings_;
  FakeProgress progress_;
  JockeyTable table_;
  int closed_ = 0;
};

TEST_F(JockeyListTest, DemoMeetingGroupsEveryRunnerUnderItsJockey) {
  LoadMeetingsFromOdds(meetings_, kDemo, race_);
  ASSERT_GE(meetings_.MeetingCount, 1);
  const MeetingRow& meeting = meetings_.Row(1);
  ASSERT_EQ(meeting.DayGroup, "1");
  ASSERT_TRUE(Build(1, kDemo));

  // Every runner of every race card of the meeting, read independently.
  std::map<std::string, std::set<std::pair<int, int>>> expected;  // jockey -> (race, horse)
  int total = 0;
  const char hex[] = "0123456789ABC";
  for (int r = 1; r <= 12; ++r) {
    pDen den;
    PatFlags flags;
    den.Pat_den(kDemo + "De-" + meeting.KeyPrefix + hex[r] + ".jra", flags);
    ASSERT_TRUE(flags.DenLoaded) << r;
    // Counts every runner, blank-named ones included. The progress maximum and final value are
    // checked against this total.
    total += flags.RunnerCount;
    for (int h = 1; h <= flags.RunnerCount; ++h)
      expected[den.Kisi(h)].insert({r, static_cast<int>(IntegerValue(den.Uma(h)))});
  }
  std::map<std::string, std::set<std::pair<int, int>>> got;
  std::string previous;
  for (const Jockey& j : table_.Jockeys) {
    ASSERT_FALSE(j.Rides.empty());
    const std::string& name = j.Rides.front().Kisi;
    // Starting from the empty string, a strictly rising sequence means the names are sorted, none
    // is repeated and none is blank.
    EXPECT_LT(previous, name);  // one jockey per name, in name order
    previous = name;
    EXPECT_EQ(j.RideCount, static_cast<int>(j.Rides.size()));
    EXPECT_EQ(j.Baba, "東京");
    for (const JockeyRide& ride : j.Rides) {
      EXPECT_EQ(ride.Kisi, name);
      got[name].insert({static_cast<int>(IntegerValue(ride.Race)), static_cast<int>(IntegerValue(ride.Uma))});
    }
  }
  // Runners with no jockey name are not listed, so they are dropped from what is expected.
  expected.erase("");
  EXPECT_EQ(got, expected);

  // The progress window: opened with its text, maximum the runner count, one value per row.
  ASSERT_GE(progress_.calls.size(), 4u);
  EXPECT_EQ(progress_.calls.front(), "Open");
  EXPECT_EQ(progress_.labels, std::vector<std::string>{kJockeyProgressLabel});
  EXPECT_EQ(progress_.maximum, total);
  EXPECT_EQ(progress_.values.back(), total);
  EXPECT_EQ(progress_.calls.back(), "Close");
  EXPECT_FALSE(progress_.isOpen);
  EXPECT_EQ(closed_, 1);
  // The race card reader is left blank.
  EXPECT_FALSE(race_.DenLoaded);
  ASSERT_NE(race_.CurDen, nullptr);
  EXPECT_EQ(race_.CurDen->Kisi(1), "");
}

TEST_F(JockeyListTest, SameNameRidersAreOneJockeyAndBlankNamesNone) {
  // 武豊 rides horses 1 and 3 in race 1 and horse 2 in race 3. The blank fourth runner belongs to
  // nobody.
  WriteCard(1, {"武豊", "岡部", "武豊", ""});
  WriteCard(3, {"岡部", "武豊"});
  meetings_.Rows = {Meeting("57", "1")};
  meetings_.MeetingCount = 1;
  ASSERT_TRUE(Build(1, dir_.string() + "/"));
  ASSERT_EQ(table_.Jockeys.size(), 2u);
  const Jockey* take = Find("武豊");
  ASSERT_NE(take, nullptr);
  ASSERT_EQ(take->RideCount, 3);
  std::multiset<std::pair<std::string, std::string>> rides;
  // Trims the values because race and horse texts may carry padding.
  for (const JockeyRide& r : take->Rides) rides.insert({std::string(Trim(r.Race)), std::string(Trim(r.Uma))});
  EXPECT_EQ(rides, (std::multiset<std::pair<std::string, std::string>>{{"1", "1"}, {"1", "3"}, {"3", "2"}}));
  const Jockey* okabe = Find("岡部");
  ASSERT_NE(okabe, nullptr);
  EXPECT_EQ(okabe->RideCount, 2);
  EXPECT_EQ(okabe->Rides.front().SibaDirt.substr(0, 3), "芝");
  // Six runners in all: four in race 1 and two in race 3.
  EXPECT_EQ(progress_.maximum, 6);  // the blank-named runner is counted, not listed
}

TEST_F(JockeyListTest, NothingHappensWithoutRaceCardsOrOnTheSecondDay) {
  // A list left from an earlier build that each failing build must leave untouched.
  table_.Jockeys = {Jockey{"京都", 1, {JockeyRide{.Race = "1", .Kisi = "前の騎手"}}}};
  // Row 1 is a normal first day and row 2 a second day. Row 3 has a prefix with path characters.
  meetings_.Rows = {Meeting("57", "1"), Meeting("57", "2"), Meeting("../57", "1")};
  meetings_.MeetingCount = 3;
  // No race card of the meeting in the folder.
  EXPECT_FALSE(Build(1, dir_.string() + "/"));
  WriteCard(1, {"武豊"});
  // The second racing day keeps the previous list.
  EXPECT_FALSE(Build(2, dir_.string() + "/"));
  // A prefix that is not letters and digits names no file.
  EXPECT_FALSE(Build(3, dir_.string() + "/"));
  // Meeting 4 lies beyond the three rows.
  EXPECT_FALSE(Build(4, dir_.string() + "/"));
  // No failing build may open the progress window or call the close callback.
  EXPECT_TRUE(progress_.calls.empty());
  EXPECT_EQ(closed_, 0);
  ASSERT_EQ(table_.Jockeys.size(), 1u);
  EXPECT_EQ(table_.Jockeys[0].Rides[0].Kisi, "前の騎手");
  // The first day builds.
  EXPECT_TRUE(Build(1, dir_.string() + "/"));
  ASSERT_EQ(table_.Jockeys.size(), 1u);
  EXPECT_EQ(table_.Jockeys[0].Rides[0].Kisi, "武豊");
}

}  // namespace
}  // namespace tw
