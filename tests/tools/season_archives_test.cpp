/*
 * Tests WriteSeasonArchives, which writes a run of race days as one LZH archive per venue and
 * date, plus one JSON summary per date. The fixture's LzhArchiver lists and extracts these
 * archives so their stored names and bytes can be compared with the plain PAT folders that
 * WriteSeason writes from the same DayOptions. Two tests start external programs through
 * RunProgram. The fixture command's season mode must write identical archives, and the CLI batch
 * command must read the archive folder and report per-archive and season totals. SetUp gives each
 * test its own temporary folder, named by process id and test name, and TearDown removes it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "fixture/season_archives.h"
#include "platform/lzh/lzh_archiver.h"
#include "run_program.h"

namespace tw::fixture {
namespace {

namespace fs = std::filesystem;

using tw::testing::ReadAll;
using tw::testing::RunProgram;

// The stored names of one venue's day: every kind of file for races 1 to 12.
std::set<std::string> StoredDay(const std::string& venue, const std::string& fullWidthDay) {
  // Twelve races and seven extensions give 84 names for each venue's day.
  std::set<std::string> names;
  for (int r = 1; r <= 12; ++r) {
    // Pads the race number to two digits: r = 7 gives "07", r = 11 gives "11".
    const std::string race = (r < 10 ? "0" : "") + std::to_string(r);
    for (const char* ext : {".den", ".wak", ".uma", ".tan", ".fk3", ".tkg", ".sei"})
      names.insert(venue + fullWidthDay + "日" + race + ext);
  }
  return names;
}

class SeasonArchivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name in the path keeps the tests of one process from sharing a folder.
    root_ = fs::temp_directory_path() / ("tw_season_archives_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    first_.date = "20260103";  // a Saturday
    first_.venues = {5, 9};
    first_.seed = 11;
  }
  void TearDown() override { fs::remove_all(root_); }

  // directory_iterator has no fixed order, so the names are sorted before they are compared.
  std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
  DayOptions first_;
  // The same archiver object writes the archives and later lists and extracts them.
  LzhArchiver archiver_;
};

TEST_F(SeasonArchivesTest, OneArchivePerVenueAndDateHoldingTheDaysFilesUnderStoredNames) {
  // The expected names show the third race day landing a week after the first Saturday, so
  // weekdays are skipped.
  const SeasonArchives season = WriteSeasonArchives(first_, 3, root_ / "season", archiver_);

  const std::vector<std::string> expected = {"東京20260103.lzh", "阪神20260103.lzh", "東京20260104.lzh",
                                             "阪神20260104.lzh", "東京20260110.lzh", "阪神20260110.lzh"};
  // The archives come in date order, with the two venues in a fixed order within each date.
  ASSERT_EQ(season.archives.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(season.archives[i].filename().string(), expected[i]);
  ASSERT_EQ(season.summaries.size(), 3u);
  EXPECT_EQ(season.summaries[2].filename(), "20260110.json");

  // Nothing else is left in the folder: no staging folder, no loose PAT file.
  std::vector<std::string> all = expected;
  all.insert(all.end(), {"20260103.json", "20260104.json", "20260110.json"});
  std::sort(all.begin(), all.end());
  EXPECT_EQ(FolderNames(root_ / "season"), all);

  // The day number runs on through the meeting: １, ２, ３.
  const std::vector<std::string> venues = {"東京", "阪神"};
  const std::vector<std::string> days = {"１", "２", "３"};
  for (std::size_t i = 0; i < season.archives.size(); ++i) {
    std::vector<ArchiveEntry> entries;
    ASSERT_TRUE(archiver_.List(season.archives[i], entries).ok) << season.archives[i];
    std::set<std::string> names;
    for (const auto& e : entries) names.insert(e.name);
    // If the set is the same size as the entry list, no stored name appears twice.
    EXPECT_EQ(names.size(), entries.size());
    // i % 2 picks the venue and i / 2 picks the day number. For example, i = 3 gives 阪神 with day
    // ２.
    EXPECT_EQ(names, StoredDay(venues[i % 2], days[i / 2])) << season.archives[i];
  }
}

TEST_F(SeasonArchivesTest, StoredFilesAreTheGeneratedPatFilesByteForByte) {
  const SeasonArchives season = WriteSeasonArchives(first_, 2, root_ / "season", archiver_);
  ASSERT_EQ(season.archives.size(), 4u);
  // The second day (Sunday, day number 2) as plain PAT files.
  const std::vector<fs::path> plain = WriteSeason(first_, 2, root_ / "plain");
  ASSERT_EQ(plain.size(), 2u);
  ASSERT_TRUE(archiver_.ExtractAll(season.archives[3], root_ / "unpacked").ok);  // 阪神20260104.lzh
  // The archive stores the same bytes under a venue, day and race name that the plain folder keeps
  // under its own PAT name.
  EXPECT_EQ(ReadAll(root_ / "unpacked" / "阪神２日11.wak"), ReadAll(plain[1] / "Zo-92B.jra"));
  // The results file is named by the results key: venue, two more characters, day, race.
  fs::path results;
  for (const auto& item : fs::directory_iterator(plain[1])) {
    const std::string name = item.path().filename().string();
    // Matches on a length of 12, the prefix and the two characters at offset 6. If several files
    // match, the last one found wins.
    if (name.size() == 12 && name.rfind("Ks-9", 0) == 0 && name.substr(6, 2) == "2B") results = item.path();
  }
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(ReadAll(root_ / "unpacked" / "阪神２日11.sei"), ReadAll(results));
  EXPECT_EQ(ReadAll(root_ / "unpacked" / "阪神２日01.den"), ReadAll(plain[1] / "De-921.jra"));
  // The second date's summary is the plain day's day.json.
  EXPECT_EQ(ReadAll(season.summaries[1]), ReadAll(plain[1] / "day.json"));
}

TEST_F(SeasonArchivesTest, SameOptionsGiveTheSameBytesThroughTheLibraryAndTheCommand) {
  const SeasonArchives a = WriteSeasonArchives(first_, 2, root_ / "a", archiver_);
  const fs::path out = root_ / "fixture.out";
  // These are the same options as first_ on the command line: two days, the same date, venues 5
  // and 9, seed 11, archive output.
  ASSERT_EQ(RunProgram({TW_FIXTURE_PROGRAM, "season", "--out", (root_ / "b").string(), "--days", "2", "--date",
                        "20260103", "--venues", "5,9", "--seed", "11", "--archives"},
                       out),
            0);
  ASSERT_EQ(FolderNames(root_ / "a"), FolderNames(root_ / "b"));
  for (const fs::path& archive : a.archives) {
    EXPECT_EQ(ReadAll(archive), ReadAll(root_ / "b" / archive.filename())) << archive.filename();
    // The command's output names every archive it wrote.
    EXPECT_NE(ReadAll(out).find(archive.filename().string()), std::string::npos);
  }
  // Another seed, other odds.
  first_.seed = 12;
  const SeasonArchives c = WriteSeasonArchives(first_, 1, root_ / "c", archiver_);
  // Changing only the seed changes the bytes of the first archive.
  EXPECT_NE(ReadAll(c.archives[0]), ReadAll(a.archives[0]));
}

TEST_F(SeasonArchivesTest, BatchCommandRunsTheSeasonBacktestOverTheArchives) {
  const SeasonArchives season = WriteSeasonArchives(first_, 3, root_ / "season", archiver_);
  const fs::path out = root_ / "batch.json";
  // Runs the batch with the main model and the quinella report over the whole archive folder. The
  // output is parsed as JSON below.
  ASSERT_EQ(RunProgram({TW_CLI_PROGRAM, "batch", "--archives", (root_ / "season").string(), "--model", "hon",
                        "--report", "quinella"},
                       out),
            0);
  const nlohmann::json j = nlohmann::json::parse(ReadAll(out));
  ASSERT_EQ(j["archives"].size(), season.archives.size());
  std::vector<std::string> sorted;
  for (const auto& a : season.archives) sorted.push_back(a.filename().string());
  // The report lists the archives in filename order, so the expected names are sorted to match.
  std::sort(sorted.begin(), sorted.end());
  std::int64_t races = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_EQ(j["archives"][i]["file"], sorted[i]);
    // Each archive yields 12 records, one for each race of a venue's day.
    EXPECT_EQ(j["archives"][i]["recordCount"], 12) << sorted[i];
    races += j["archives"][i]["races"].get<std::int64_t>();
  }
  ASSERT_EQ(j["season"]["venues"].size(), 2u);
  EXPECT_EQ(j["season"]["total"]["venue"], "合計");
  // The season total must equal the sum of the per-archive race counts.
  EXPECT_EQ(j["season"]["total"]["races"], races);
  EXPECT_GT(races, 0);
  // The purchase total must be a whole multiple of 100.
  EXPECT_EQ(j["season"]["total"]["purchase"].get<std::int64_t>() % 100, 0);
}

TEST_F(SeasonArchivesTest, BadOptionsAreRefusedBeforeAnythingIsWritten) {
  // Zero days, and a date one digit short, must both throw.
  EXPECT_THROW(WriteSeasonArchives(first_, 0, root_ / "none", archiver_), std::invalid_argument);
  first_.date = "2026013";
  EXPECT_THROW(WriteSeasonArchives(first_, 1, root_ / "none", archiver_), std::invalid_argument);
  // Neither failed call may create the output folder.
  EXPECT_FALSE(fs::exists(root_ / "none"));
}

}  // namespace
}  // namespace tw::fixture
