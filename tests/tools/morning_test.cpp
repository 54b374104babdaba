/*
 * Tests the morning fixture, which produces a series of odds snapshots for one race day.
 * MorningMinutes gives the sorted capture minutes, WriteMorning writes one folder per minute, and
 * StoreMorning puts the same snapshots into an OddsHistory database. The first test checks that
 * the last morning folder matches a plain WriteDay byte for byte, that each stored race series
 * rises in time and ends on the day's files, and that odds shorten in at least two races. The
 * second test checks that options giving no morning, and badly formed clock strings, throw
 * std::invalid_argument.
 */
#include "fixture/morning.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "analysis/history/odds_history.h"
#include "analysis/history/snapshot_race.h"
#include "fixture/writer.h"

namespace tw::fixture {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so the file comparisons below are exact byte for byte, line endings
// included.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The test below expects the first capture minute to be 9 * 60, with fromMinute and untilMinute
// left at their defaults.
MorningOptions Options() {
  MorningOptions o;
  o.day.date = "20261212";
  o.day.venues = {5};
  o.day.races = 4;
  o.day.seed = 77;
  o.stepMinutes = 15;
  return o;
}

TEST(Morning, EndsOnTheDaysOwnFilesAndMovesTowardsThem) {
  // The process id keeps parallel runs in separate folders, and remove_all clears what a crashed
  // earlier run left behind.
  const fs::path root = fs::temp_directory_path() / ("tw_morning_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const MorningOptions options = Options();
  const auto minutes = MorningMinutes(options);
  ASSERT_GE(minutes.size(), 3u);
  EXPECT_EQ(minutes.front(), 9 * 60);
  EXPECT_TRUE(std::is_sorted(minutes.begin(), minutes.end()));
  const auto folders = WriteMorning(options, root / "morning");
  ASSERT_EQ(folders.size(), minutes.size());
  DayOptions day = options.day;
  // Reports are turned off so the plain day holds only the files the morning folder should end on.
  day.reports = false;
  WriteDay(day, root / "day");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folders.back())) {
    ++files;
    EXPECT_EQ(ReadWhole(entry.path()), ReadWhole(root / "day" / entry.path().filename())) << entry.path();
  }
  // The per-file loop plus this count shows the last morning folder holds exactly the day's files,
  // apart from the one extra entry.
  EXPECT_EQ(files + 1, std::distance(fs::directory_iterator(root / "day"), fs::directory_iterator()))
      << "every PAT file of the day, no day.json";

  OddsHistory history(root / "history.sqlite");
  // With four races captured at each minute, the stored count must come out larger than the number
  // of minutes.
  EXPECT_GT(StoreMorning(options, history), static_cast<int>(minutes.size()));
  int shortened = 0;
  for (const std::string& race : history.Races("20261212")) {
    const auto series = history.Series("20261212", race);
    ASSERT_GE(series.size(), 2u) << race;
    for (std::size_t i = 1; i < series.size(); ++i) EXPECT_LT(series[i - 1].head.oddsTime, series[i].head.oddsTime);
    for (const auto& file : series.back().files)
      EXPECT_EQ(file.bytes, ReadWhole(root / "day" / file.name)) << race << " " << file.name;
    // Late money: some runner's win odds at the end are well below the first ones.
    RaceState first, last;
    LoadSnapshotRace(first, series.front(), RaceFolders{"", "", 0});
    LoadSnapshotRace(last, series.back(), RaceFolders{"", "", 0});
    ASSERT_TRUE(first.WakLoaded && last.WakLoaded);
    for (int h = 1; h <= last.RunnerCount; ++h) {
      const std::string a = first.CurWak->Tan(h), b = last.CurWak->Tan(h);
      // A value without a decimal point is skipped, so std::stod only ever sees numeric odds.
      if (a.find('.') == std::string::npos || b.find('.') == std::string::npos) continue;
      // A 20 percent drop is needed: 10.0 falling to 7.9 counts, but 10.0 falling to 8.0 does not.
      // The break counts each race only once.
      if (std::stod(b) < 0.8 * std::stod(a)) {
        ++shortened;
        break;
      }
    }
  }
  EXPECT_GE(shortened, 2);
  fs::remove_all(root);
}

TEST(Morning, RefusesOptionsThatMakeNoMorning) {
  // The unary plus turns each captureless lambda into a plain function pointer, so the braced list
  // has a single element type.
  for (auto change : {+[](MorningOptions& o) { o.stepMinutes = 0; }, +[](MorningOptions& o) { o.fromMinute = 24 * 60; },
                      +[](MorningOptions& o) { o.untilMinute = o.fromMinute - 1; }}) {
    MorningOptions o = Options();
    change(o);
    EXPECT_THROW(MorningMinutes(o), std::invalid_argument);
  }
  // 13 * 60 + 5 = 785.
  EXPECT_EQ(MinuteOfDay("13:05"), 13 * 60 + 5);
  // The four bad inputs are an hour out of range, a missing colon, a one-digit minute and
  // non-digits.
  for (const char* bad : {"25:00", "1305", "13:5", "ab:cd"})
    EXPECT_THROW(MinuteOfDay(bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace tw::fixture
