/*
 * Tests the building of the meeting table from PAT voting reports or from win-odds files, and the
 * choice between the two sources. The table holds one row per meeting: caption, key prefix, date,
 * weekday digit and day group. It also holds the selector items, which always start with the
 * no-meeting item, and the selected index. Each test writes fixture files into a fresh TempFolder
 * from JSON field maps. The Report and WinOdds helpers fill those maps. WeekdayOf, which numbers
 * weekdays and rejects impossible dates, is tested last.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "patdata/meetings/meetings.h"
#include "patdata/meetings/temp_folder.h"

namespace tw {
namespace {

using nlohmann::json;
using testing::TempFolder;

// The date comes as YYYYMMDD and is cut into its year, month and day fields. Limit and Bank are
// fixed because these tests do not read them.
json Report(const std::string& date, const std::string& venue, const std::string& day, const std::string& weekday) {
  return {{"Year", date.substr(0, 4)},
          {"Month", date.substr(4, 2)},
          {"Day", date.substr(6, 2)},
          {"Venue", venue},
          {"Kaiji", "04"},
          {"Nichi", day},
          {"Weekday", weekday},
          {"Limit", "000012345"},
          {"Bank", "01000000"}};
}

std::vector<std::string> Prefixes(const MeetingTable& t) {
  std::vector<std::string> out;
  for (const auto& r : t.Rows) out.push_back(r.KeyPrefix);
  return out;
}

// The files are written out of letter order, yet Uy-a comes first. The key prefix is the venue
// code as one hexadecimal digit followed by the day number: 05 and 01 give 51.
TEST(MeetingsFromReportsTest, OneRowPerReportInLetterOrder) {
  TempFolder dir("meetings");
  dir.Write("Uy-c.jra", "Uy", Report("19990502", "08", "01", "1"));
  dir.Write("Uy-a.jra", "Uy", Report("19990502", "05", "01", "1"));
  MeetingTable t;
  LoadMeetingsFromReports(t, dir.Dir());
  // Item 0 is the no-meeting item, and each row adds its caption after it.
  EXPECT_EQ(t.SelectorItems, (std::vector<std::string>{"開催馬場", "東京１日", "京都１日"}));
  EXPECT_EQ(t.SelectedItem, 0);
  ASSERT_EQ(t.MeetingCount, 2);
  EXPECT_EQ(Prefixes(t), (std::vector<std::string>{"51", "81"}));
  EXPECT_EQ(t.Row(1).DateText, "19990502");
  EXPECT_EQ(t.Row(1).WeekdayDigit, "1");
  EXPECT_EQ(t.Row(1).DayGroup, "1");
}

TEST(MeetingsFromReportsTest, RowFields) {
  struct Case {
    json report;
    MeetingRow want;
  };
  const std::vector<Case> cases = {
      // Kokura: code 10 gives the hexadecimal digit A; the day is read as a number.
      {Report("19990502", "10", " 3", "1"), {"小倉３日", "A3", "19990502", "1", "1"}},
      {Report("19990502", " 5", "02", "1"), {"東京２日", "52", "19990502", "1", "1"}},
      // A weekday digit that is not the date's weekday (2 May 1999 was a Sunday) puts the
      // meeting into the second day group.
      {Report("19990502", "09", "08", "7"), {"阪神８日", "98", "19990502", "7", "2"}},
      {Report("19991023", "09", "08", "7"), {"阪神８日", "98", "19991023", "7", "1"}},
      // A date that does not exist.
      {Report("19990231", "09", "08", "1"), {"阪神８日", "98", "19990231", "1", "2"}},
      // A venue code outside the table has no name.
      {Report("19990502", "11", "01", "1"), {"１日", "B1", "19990502", "1", "1"}},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case keeps every load to a single report.
    TempFolder dir("meetings");
    dir.Write("Uy-a.jra", "Uy", c.report);
    MeetingTable t;
    LoadMeetingsFromReports(t, dir.Dir());
    ASSERT_EQ(t.MeetingCount, 1) << c.report.dump();
    const MeetingRow& r = t.Row(1);
    EXPECT_EQ(r.MeetingCaption, c.want.MeetingCaption) << c.report.dump();
    EXPECT_EQ(r.KeyPrefix, c.want.KeyPrefix) << c.report.dump();
    EXPECT_EQ(r.DateText, c.want.DateText) << c.report.dump();
    EXPECT_EQ(r.WeekdayDigit, c.want.WeekdayDigit) << c.report.dump();
    EXPECT_EQ(r.DayGroup, c.want.DayGroup) << c.report.dump();
  }
}

// The table starts full, so this shows that a folder with no report empties the rows and resets
// the selection to item 0.
TEST(MeetingsFromReportsTest, NoReportLeavesOnlyTheNoMeetingItem) {
  TempFolder dir("meetings");
  MeetingTable t;
  t.Rows.push_back({"東京１日", "51", "19990502", "1", "1"});
  t.MeetingCount = 1;
  t.SelectorItems = {"開催馬場", "東京１日"};
  t.SelectedItem = 1;
  LoadMeetingsFromReports(t, dir.Dir());
  EXPECT_EQ(t.MeetingCount, 0);
  EXPECT_TRUE(t.Rows.empty());
  EXPECT_EQ(t.SelectorItems, std::vector<std::string>{"開催馬場"});
  EXPECT_EQ(t.SelectedItem, 0);
}

// An upper-case name written as from Windows is still found. Rows follow letter order, B then h,
// whatever the case.
TEST(MeetingsFromReportsTest, NamesFromWindowsMatchIgnoringCaseAndShortFilesReadAsBlanks) {
  TempFolder dir("meetings");
  dir.Write("UY-B.JRA", "Uy", Report("19990502", "06", "02", "1"));
  // A report cut after the day number: the weekday digit reads as a blank.
  fixture::WriteDescriptionFile(
      {{"kind", "Uy"}, {"file", "Uy-h.jra"}, {"fields", Report("19990502", "07", "03", "1")}, {"length", 68}},
      dir.Path());
  MeetingTable t;
  // Passing the folder without its trailing separator must give the same result.
  LoadMeetingsFromReports(t, dir.Dir().substr(0, dir.Dir().size() - 1));  // folder without separator
  ASSERT_EQ(t.MeetingCount, 2);
  EXPECT_EQ(t.Row(1).MeetingCaption, "中山２日");
  EXPECT_EQ(t.Row(2).MeetingCaption, "中京３日");
  EXPECT_EQ(t.Row(2).WeekdayDigit, " ");
  // A blank weekday digit cannot match the date, so it falls into day group 2.
  EXPECT_EQ(t.Row(2).DayGroup, "2");
}

// The odds record names the venue in text (Baba), not as a code, and gives the runner count as a
// number.
json WinOdds(const std::string& venue, const std::string& date, const std::string& day, int runners) {
  return {{"Year", date.substr(0, 4)},
          {"Month", date.substr(4, 2)},
          {"Day", date.substr(6, 2)},
          {"Baba", venue},
          {"Kaiji", "04"},
          {"Nichi", day},
          {"Race", " 1"},
          {"Tosu", runners}};
}

// Zo-511 and Zo-512 are the same venue and day, so they make one row. The De- file is not an odds
// file and adds nothing. Rows come out by venue, not by file name.
TEST(MeetingsFromOddsTest, OneMeetingPerVenueAndDayInVenueOrder) {
  TempFolder dir("meetings");
  dir.Write("Zo-61B.jra", "Zo", WinOdds("中山", "19990502", "01", 12));
  dir.Write("Zo-511.jra", "Zo", WinOdds("東京", "19990502", "01", 16));
  dir.Write("Zo-512.jra", "Zo", WinOdds("東京", "19990502", "01", 14));
  dir.Write("Zo-A21.jra", "Zo", WinOdds("小倉", "19990501", "02", 10));
  dir.Write("De-511.jra", "De", json::object());
  RaceState race;
  race.WakLoaded = true;
  MeetingTable t;
  LoadMeetingsFromOdds(t, dir.Dir(), race);
  EXPECT_EQ(t.SelectorItems, (std::vector<std::string>{"開催馬場", "東京１日", "中山１日", "小倉２日"}));
  EXPECT_EQ(Prefixes(t), (std::vector<std::string>{"51", "61", "A2"}));
  EXPECT_EQ(t.Row(1).DateText, "19990502");
  EXPECT_EQ(t.Row(1).WeekdayDigit, "1");
  EXPECT_EQ(t.Row(1).DayGroup, "1");
  EXPECT_EQ(t.Row(2).DayGroup, "1");
  EXPECT_EQ(t.Row(3).WeekdayDigit, "7");  // a Saturday
  EXPECT_EQ(t.Row(3).DayGroup, "2");
  // The readers used for the list are given up; the last load set the runner count.
  EXPECT_FALSE(race.WakLoaded);
  ASSERT_NE(race.CurWak, nullptr);
  EXPECT_EQ(race.CurWak->Tosu(), "  ");
  EXPECT_EQ(race.RunnerCount, 10);
}

TEST(MeetingsFromOddsTest, EqualVenueKeysFollowTheSelectionSortExchanges) {
  // Name order 111, 112, 121, 511: the exchange that brings Tokyo to the front moves Sapporo 111
  // behind 121, so Sapporo day 1 is met twice, not in a row.
  TempFolder dir("meetings");
  dir.Write("Zo-111.jra", "Zo", WinOdds("札幌", "19990502", "01", 12));
  dir.Write("Zo-112.jra", "Zo", WinOdds("札幌", "19990502", "01", 12));
  dir.Write("Zo-121.jra", "Zo", WinOdds("札幌", "19990503", "02", 12));
  dir.Write("Zo-511.jra", "Zo", WinOdds("東京", "19990502", "01", 12));
  RaceState race;
  MeetingTable t;
  LoadMeetingsFromOdds(t, dir.Dir(), race);
  EXPECT_EQ(Prefixes(t), (std::vector<std::string>{"51", "11", "12", "11"}));
}

// The x in zo-x11 is where a venue key would be, and such a name sorts before 511. Its prefix 53
// comes from the record's venue and day, not from the name.
TEST(MeetingsFromOddsTest, NamesWithoutAVenueKeyComeFirst) {
  TempFolder dir("meetings");
  dir.Write("Zo-511.jra", "Zo", WinOdds("東京", "19990502", "01", 12));
  dir.Write("zo-x11.JRA", "Zo", WinOdds("東京", "19990502", "03", 12));
  RaceState race;
  MeetingTable t;
  LoadMeetingsFromOdds(t, dir.Dir(), race);
  EXPECT_EQ(Prefixes(t), (std::vector<std::string>{"53", "51"}));
}

// With no Zo- file, or no folder at all, the existing rows and selection stay as they were.
TEST(MeetingsFromOddsTest, NoOddsFilesKeepTheList) {
  TempFolder dir("meetings");
  dir.Write("De-511.jra", "De", json::object());
  MeetingTable t;
  t.Rows.push_back({"東京１日", "51", "19990502", "1", "1"});
  t.MeetingCount = 1;
  t.SelectorItems = {"開催馬場", "東京１日"};
  t.SelectedItem = 1;
  RaceState race;
  race.WakLoaded = true;
  LoadMeetingsFromOdds(t, dir.Dir(), race);
  EXPECT_EQ(t.MeetingCount, 1);
  EXPECT_EQ(t.SelectorItems, (std::vector<std::string>{"開催馬場", "東京１日"}));
  EXPECT_EQ(t.SelectedItem, 1);
  // The win-odds reader was given up all the same, so it no longer counts as loaded.
  EXPECT_FALSE(race.WakLoaded);
  LoadMeetingsFromOdds(t, dir.Dir() + "missing/", race);
  EXPECT_EQ(t.MeetingCount, 1);
}

// Twenty files, two days at each of ten venues, but the table is capped at 10 rows, plus the
// no-meeting item, for 11 selector items.
TEST(MeetingsFromOddsTest, AtMostTenMeetings) {
  TempFolder dir("meetings");
  const char* venues[] = {"札幌", "函館", "福島", "新潟", "東京", "中山", "中京", "京都", "阪神", "小倉"};
  const char* codes = "123456789A";
  for (int v = 0; v < 10; ++v)
    for (int day = 1; day <= 2; ++day)
      dir.Write(std::string("Zo-") + codes[v] + std::to_string(day) + "1.jra", "Zo",
                WinOdds(venues[v], "19990502", "0" + std::to_string(day), 12));
  RaceState race;
  MeetingTable t;
  LoadMeetingsFromOdds(t, dir.Dir(), race);
  EXPECT_EQ(t.MeetingCount, 10);
  EXPECT_EQ(t.SelectorItems.size(), 11u);
  // Tokyo, Nakayama, Kyoto, Hanshin and Chukyo with two days each fill the table.
  EXPECT_EQ(t.Row(1).KeyPrefix, "51");
  EXPECT_EQ(t.Row(9).KeyPrefix, "71");
  EXPECT_EQ(t.Row(10).KeyPrefix, "72");
}

// Mode 0 reads the report folder. Modes 1 and 2 both read the odds folder.
TEST(LoadMeetingsTest, ModeChoosesTheSource) {
  TempFolder pat("meetings");
  TempFolder odds("meetings");
  pat.Write("Uy-a.jra", "Uy", Report("19990502", "08", "01", "1"));
  odds.Write("Zo-511.jra", "Zo", WinOdds("東京", "19990502", "01", 12));
  RaceState race;
  MeetingTable t;
  LoadMeetings(0, t, pat.Dir(), odds.Dir(), race);
  EXPECT_EQ(Prefixes(t), std::vector<std::string>{"81"});
  LoadMeetings(1, t, pat.Dir(), odds.Dir(), race);
  EXPECT_EQ(Prefixes(t), std::vector<std::string>{"51"});
  LoadMeetings(2, t, pat.Dir(), odds.Dir(), race);
  EXPECT_EQ(Prefixes(t), std::vector<std::string>{"51"});
}

// The result runs from 1 for Sunday to 7 for Saturday. 29 February 2000 is a leap day and a
// Tuesday, so it gives 3. Impossible dates and year 0 give 0.
TEST(WeekdayTest, Dates) {
  EXPECT_EQ(WeekdayOf(1999, 5, 2), 1);
  EXPECT_EQ(WeekdayOf(1999, 10, 23), 7);
  EXPECT_EQ(WeekdayOf(2000, 2, 29), 3);
  EXPECT_EQ(WeekdayOf(1999, 2, 29), 0);
  EXPECT_EQ(WeekdayOf(1999, 13, 1), 0);
  EXPECT_EQ(WeekdayOf(0, 1, 1), 0);
}

}  // namespace
}  // namespace tw
