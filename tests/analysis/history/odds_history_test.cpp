/*
 * Tests an SQLite-backed odds history: snapshots of a race's files are stored, refused when they
 * repeat the newest one, kept as small deltas against earlier snapshots, read back by day, race or
 * id, refused on open when the file is damaged or laid out in an older form, and copied per day
 * and venue beside an archive. Most tests write through a read-write OddsHistory in an inner scope
 * and then reopen the file, often read-only, so what is checked comes from disk rather than from
 * the open object. Count and raw SELECTs read the snapshots table directly to pin row counts and
 * storage sizes. The last test reads the demo history shipped in the source tree.
 */
#include "analysis/history/odds_history.h"

#include "analysis/history/archive_history.h"

#include <gtest/gtest.h>

#include <random>

#include "history_files.h"
#include "platform/sqlite/sqlite_database.h"

namespace tw {
namespace {

using testing::DemoRaceFiles;
using testing::HistoryFolder;
using testing::MovedOdds;

// Builds a snapshot whose head has id 0 and a fixed capture moment; the day and race default to
// 20261213 and 571, so most calls name only the odds time and the files. Store answers with a head
// that carries a positive id.
OddsSnapshot SnapshotOf(const std::string& time, std::vector<SnapshotFile> files, const std::string& race = "571",
                        const std::string& day = "20261213") {
  return {{0, day, race, time, 1765600000}, std::move(files)};
}

// Counts a table's rows through a separate read-only connection, so it sees only what the history
// has put in the file; it gives -1 if the query yields no row.
std::int64_t Count(const std::filesystem::path& file, const std::string& table) {
  SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);
  auto count = db.Prepare("SELECT count(*) FROM " + table);
  return count.Step() ? count.Int(0) : -1;
}

// Stores 100 snapshots of race 571 with moving odds, plus one of race 572 and one of an earlier
// day, then reopens read-only and checks every head, the whole series and each lookup by id
// against what was written.
TEST(OddsHistory, EverySnapshotReadsBackAsStoredAcrossKeyFramesAndReopening) {
  HistoryFolder folder("round_trip");
  const auto file = OddsHistory::FileIn(folder.Path());
  // A fixed seed makes the odds moves the same on every run, so a failure can be reproduced.
  std::mt19937 random(7);
  std::vector<OddsSnapshot> written;
  {
    OddsHistory history(file);
    auto files = DemoRaceFiles();
    // A hundred versions: past two key frames of a file's chain; one file changes its length, and
    // one snapshot gives its files out of name order.
    for (int i = 0; i < 100; ++i) {
      files = MovedOdds(files, random);
      // At i = 17 file 3 is halved and at i = 18 it grows by 300 spaces, so the stored chain has
      // to cope with a length that shrinks and then grows.
      if (i == 17) files[3].bytes.resize(files[3].bytes.size() / 2);
      if (i == 18) files[3].bytes += std::string(300, ' ');
      char time[8];
      // Gives 09:00 to 09:59 and then 10:00 to 10:39; for example, i = 75 gives 10:15. The 8-byte
      // buffer holds "HH:MM" and its terminator.
      std::snprintf(time, sizeof time, "%02d:%02d", 9 + i / 60, i % 60);
      OddsSnapshot snapshot = SnapshotOf(time, files);
      // Only the stored snapshot is reversed, while written keeps the files in name order, so the
      // later equality shows that files read back in name order rather than in the order they were
      // given.
      if (i == 5) std::reverse(snapshot.files.begin(), snapshot.files.end());
      const auto head = history.Store(snapshot);
      ASSERT_TRUE(head.has_value()) << i;
      EXPECT_GT(head->id, 0);
      EXPECT_EQ(head->oddsTime, time);
      // Keeps the head that Store returned, together with the files in their original order, as
      // what reading must give back.
      written.push_back({*head, files});
    }
    // A snapshot of another race and another day, with a file that is empty.
    auto other = DemoRaceFiles();
    other[0].bytes.clear();
    ASSERT_TRUE(history.Store(SnapshotOf("10:00", other, "572")));
    ASSERT_TRUE(history.Store(SnapshotOf("10:00", DemoRaceFiles(), "571", "20261212")));
    // The 572 head is taken from the store because Store's return was not kept; it becomes the
    // last element of written, which is checked after the loop.
    written.push_back({history.Snapshots("20261213", "572").at(0), other});
  }
  OddsHistory history(file, OddsHistory::Access::ReadOnly);
  // Days are expected newest first, so 20261213 comes before 20261212.
  EXPECT_EQ(history.Days(), (std::vector<std::string>{"20261213", "20261212"}));
  EXPECT_EQ(history.Races("20261213"), (std::vector<std::string>{"571", "572"}));
  const auto heads = history.Snapshots("20261213", "571");
  // Only the 100 race-571 snapshots of that day: the other race and the other day stay out.
  ASSERT_EQ(heads.size(), 100u);
  const auto series = history.Series("20261213", "571");
  ASSERT_EQ(series.size(), 100u);
  for (std::size_t i = 0; i < 100; ++i) {
    EXPECT_EQ(heads[i], written[i].head) << i;
    EXPECT_EQ(series[i].head, written[i].head) << i;
    EXPECT_EQ(series[i].files, written[i].files) << i;
    // Each snapshot is also read alone by its id and must rebuild the same bytes wherever it sits
    // among the key frames and deltas.
    const auto one = history.Snapshot(written[i].head.id);
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->files, written[i].files) << i;
  }
  const auto other = history.Snapshot(written.back().head.id);
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->files, written.back().files);
  // An id that was never assigned gives no value, and an unknown race gives an empty series rather
  // than an error.
  EXPECT_FALSE(history.Snapshot(999999).has_value());
  EXPECT_TRUE(history.Series("20261213", "57Z").empty());
  EXPECT_TRUE(history.QuickCheck());
}

// Store gives no head for a snapshot whose day, race, odds time and file bytes all match the
// newest stored snapshot of that race; file order and capture moment do not count.
TEST(OddsHistory, ARewriteWithTheSameTimeAndBytesIsNoNewSnapshot) {
  HistoryFolder folder("dedupe");
  const auto file = OddsHistory::FileIn(folder.Path());
  std::mt19937 random(3);
  const auto files = DemoRaceFiles();
  const auto moved = MovedOdds(files, random);
  auto reversed = files;
  std::reverse(reversed.begin(), reversed.end());
  auto fewer = files;
  fewer.pop_back();
  struct Case {
    const char* what;
    OddsSnapshot snapshot;
    bool stored;
  };
  // "back to all files" is stored even though the same bytes at 09:01 were stored two cases
  // earlier, because the comparison is only with the newest snapshot, which here is "one file
  // fewer".
  const Case cases[] = {
      {"first", SnapshotOf("09:00", files), true},
      {"the same again", SnapshotOf("09:00", files), false},
      {"the same in another order", SnapshotOf("09:00", reversed), false},
      {"the same at another capture moment", {{0, "20261213", "571", "09:00", 42}, files}, false},
      {"the same bytes, a new odds time", SnapshotOf("09:01", files), true},
      {"new bytes, the same odds time", SnapshotOf("09:01", moved), true},
      {"one file fewer", SnapshotOf("09:01", fewer), true},
      {"back to all files", SnapshotOf("09:01", moved), true},
      {"the same for another race", SnapshotOf("09:01", moved, "572"), true},
      {"the same for another day", SnapshotOf("09:01", moved, "571", "20261214"), true},
  };
  {
    OddsHistory history(file);
    for (const Case& c : cases) EXPECT_EQ(history.Store(c.snapshot).has_value(), c.stored) << c.what;
  }
  // Reopened, the newest snapshot still refuses its own rewrite.
  OddsHistory history(file);
  EXPECT_FALSE(history.Store(SnapshotOf("09:01", moved)).has_value());
  // Seven cases are stored: five for 20261213/571 (09:00, the same bytes at 09:01, moved, fewer,
  // back), plus one for race 572 and one for day 20261214.
  EXPECT_EQ(history.Snapshots("20261213", "571").size(), 5u);
  EXPECT_EQ(Count(file, "snapshots"), 7);
}

TEST(OddsHistory, FilesThatDidNotChangeAreKeptOnceAndMovedOnesAsSmallDeltas) {
  HistoryFolder folder("compact");
  const auto file = OddsHistory::FileIn(folder.Path());
  std::mt19937 random(11);
  auto files = DemoRaceFiles();
  // Sums the plain bytes of all 30 snapshots, which is the size they would take if each were
  // stored whole.
  std::size_t plain = 0;
  {
    OddsHistory history(file);
    for (int i = 0; i < 30; ++i) {
      files = MovedOdds(files, random, 10);
      for (const auto& f : files) plain += f.bytes.size();
      // Odds times run from 09:10 to 09:39; the later store at 09:50 can then be picked out by its
      // odds time.
      ASSERT_TRUE(history.Store(SnapshotOf("09:" + std::to_string(10 + i), files)));
    }
  }
  // The race card, the jockey changes and the results never change: a snapshot with the same
  // bytes in every file costs a few bytes, and every snapshot after the first is a delta.
  {
    OddsHistory history(file);
    // After reopening, the last files again but under a new odds time are stored as a new
    // snapshot.
    ASSERT_TRUE(history.Store(SnapshotOf("09:50", files)));
  }
  EXPECT_EQ(Count(file, "snapshots"), 31);
  SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);
  // For every snapshot except 09:50, this sums the stored data and counts the rows that have a
  // base, that is, the rows stored against an earlier snapshot.
  auto sizes = db.Prepare("SELECT sum(length(data)), sum(base IS NOT NULL) FROM snapshots WHERE odds_time != '09:50'");
  ASSERT_TRUE(sizes.Step());
  // Stored data must be under a twentieth of the plain size; for example, 300000 plain bytes allow
  // less than 15000 stored.
  EXPECT_LT(sizes.Int(0) * 20, static_cast<std::int64_t>(plain)) << "stored " << sizes.Int(0) << " of " << plain;
  // 29 of the 30 have a base; only the first is stored without one.
  EXPECT_EQ(sizes.Int(1), 29);
  auto same = db.Prepare("SELECT length(data), base IS NOT NULL FROM snapshots WHERE odds_time = '09:50'");
  ASSERT_TRUE(same.Step());
  // The unchanged snapshot costs less than 48 bytes and is also stored against a base.
  EXPECT_LT(same.Int(0), 48);
  EXPECT_EQ(same.Int(1), 1);
}

// Opening must throw DatabaseError with the expected fault and a user message that names the file,
// and an older-form database must be left exactly as it was.
TEST(OddsHistory, ADatabaseThatCannotBeUsedSaysSoOnce) {
  HistoryFolder folder("faults");
  const auto notADatabase = folder.Path() / "garbage.sqlite";
  // 8192 bytes of 'x' are not an SQLite file, so opening it read-write reports Damaged.
  testing::WriteWhole(notADatabase, std::string(8192, 'x'));
  // A history in the earlier form of this store: a blob per distinct file.
  const auto older = folder.Path() / "older.sqlite";
  {
    SqliteDatabase db(older);
    // Lays out the older tables with one snapshot row and an empty blobs table, so the checks at
    // the end can show that nothing was added or rebuilt.
    db.Execute(
        "CREATE TABLE snapshots(id INTEGER PRIMARY KEY, day TEXT NOT NULL, race_key TEXT NOT NULL, odds_time TEXT "
        "NOT NULL, captured_at INTEGER NOT NULL);"
        "CREATE TABLE blobs(id INTEGER PRIMARY KEY, hash INTEGER NOT NULL, size INTEGER NOT NULL, base INTEGER, "
        "depth INTEGER NOT NULL, method INTEGER NOT NULL, data BLOB NOT NULL);"
        "INSERT INTO snapshots VALUES(1, '20261213', '571', '09:00', 1765600000);");
  }
  const auto numberedOlder = folder.Path() / "numbered.sqlite";
  std::filesystem::copy_file(older, numberedOlder);
  // The copy carries user_version 1 while the original keeps SQLite's default of 0, so both a
  // numbered and an unnumbered older form are tried.
  SqliteDatabase(numberedOlder).Execute("PRAGMA user_version = 1");
  struct Case {
    const char* what;
    std::filesystem::path file;
    OddsHistory::Access access;
    DatabaseFault fault;
  };
  // A missing file opened read-only and a file in a folder that does not exist are both expected
  // to report DatabaseFault::ReadOnly.
  const Case cases[] = {
      {"not a database", notADatabase, OddsHistory::Access::ReadWrite, DatabaseFault::Damaged},
      {"a missing file read", folder.Path() / "missing.sqlite", OddsHistory::Access::ReadOnly, DatabaseFault::ReadOnly},
      {"a folder that is not there", folder.Path() / "no" / "such.sqlite", OddsHistory::Access::ReadWrite,
       DatabaseFault::ReadOnly},
      {"an older form", numberedOlder, OddsHistory::Access::ReadWrite, DatabaseFault::Other},
      {"an older form read", numberedOlder, OddsHistory::Access::ReadOnly, DatabaseFault::Other},
      {"an older form without its number", older, OddsHistory::Access::ReadWrite, DatabaseFault::Other},
  };
  for (const Case& c : cases) {
    try {
      // The constructor is what must throw; reaching ADD_FAILURE means the file opened.
      OddsHistory history(c.file, c.access);
      ADD_FAILURE() << c.what << ": opened";
    } catch (const DatabaseError& error) {
      EXPECT_EQ(error.Fault(), c.fault) << c.what << ": " << error.what();
      EXPECT_NE(error.UserMessage(c.file).find(c.file.string()), std::string::npos) << c.what;
      // Refusals of the older form must say "older form" in their text.
      if (c.fault == DatabaseFault::Other)
        EXPECT_NE(std::string(error.what()).find("older form"), std::string::npos) << c.what << ": " << error.what();
    }
  }
  // Refused, not laid out again: the older history is as it was.
  EXPECT_EQ(Count(older, "snapshots"), 1);
  EXPECT_EQ(Count(older, "blobs"), 0);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// Stores 60 rounds for races 571, 57A and 871 on 19991024, plus one 571 on 19991023, then writes a
// history beside each archive; only the 東京 archive gets a file, and it holds that day's races
// beginning with '5'.
TEST(ArchiveHistory, EachArchiveKeepsItsVenuesSnapshotsOfItsDayBesideIt) {
  HistoryFolder folder("archive");
  OddsHistory history(OddsHistory::FileIn(folder.Path()));
  std::mt19937 random(9);
  auto files = DemoRaceFiles();
  std::vector<OddsSnapshot> tokyo;
  for (int i = 0; i < 60; ++i) {
    files = MovedOdds(files, random, 15);
    for (const char* race : {"571", "57A", "871"}) {
      const auto head = history.Store(
          SnapshotOf(std::to_string(10 + i / 50) + ":" + std::to_string(10 + i % 50), files, race, "19991024"));
      ASSERT_TRUE(head);
      // tokyo keeps the 120 snapshots of races beginning with '5', in the order they were stored.
      if (race[0] == '5') tokyo.push_back({*head, files});
    }
  }
  // Another day of the same venue stays out.
  ASSERT_TRUE(history.Store(SnapshotOf("10:00", DemoRaceFiles(), "571", "19991023")));
  const auto save = folder.Path() / "save";
  std::filesystem::create_directories(save);
  std::vector<std::string> errors;
  const auto written = KeepHistoryBesideArchives(
      history, {save / "東京19991024.lzh", save / "札幌19991024.lzh", save / "no-day.lzh"}, errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  // The history file's name is the archive's name with .history.sqlite appended, and the other two
  // archives get no file.
  ASSERT_EQ(written, (std::vector<std::filesystem::path>{save / "東京19991024.lzh.history.sqlite"}));
  EXPECT_EQ(HistoryBesideArchive(save / "東京19991024.lzh"), written[0]);
  // One file, no journal beside it, readable by the store itself.
  EXPECT_FALSE(std::filesystem::exists(written[0].string() + "-wal"));
  OddsHistory copy(written[0], OddsHistory::Access::ReadOnly);
  EXPECT_TRUE(copy.QuickCheck());
  EXPECT_EQ(copy.Days(), std::vector<std::string>{"19991024"});
  EXPECT_EQ(copy.Races("19991024"), (std::vector<std::string>{"571", "57A"}));
  std::vector<OddsSnapshot> read = copy.Series("19991024", "571");
  const auto more = copy.Series("19991024", "57A");
  read.insert(read.end(), more.begin(), more.end());
  ASSERT_EQ(read.size(), tokyo.size());
  // Series are read per race, so both are merged and sorted by id to line up with the store order
  // in tokyo.
  std::sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.head.id < b.head.id; });
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].head, tokyo[i].head) << i;
    EXPECT_EQ(read[i].files, tokyo[i].files) << i;
  }
  // Saving again replaces it.
  EXPECT_EQ(history.CopyDay("19991024", "5", written[0]), 120);
  // A day with no matching snapshots copies 0 and creates no file.
  EXPECT_EQ(history.CopyDay("19991025", "5", save / "none.sqlite"), 0);
  EXPECT_FALSE(std::filesystem::exists(save / "none.sqlite"));
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The demo day ships a short history that ends on the demo day's own files.
TEST(DemoHistory, EveryRaceEndsOnTheDemoDaysFiles) {
  // Reads the shipped demo history read-only.
  OddsHistory history(TW_SOURCE_DIR "/data/demo-history/OddsHistory.sqlite", OddsHistory::Access::ReadOnly);
  EXPECT_TRUE(history.QuickCheck());
  ASSERT_EQ(history.Days(), std::vector<std::string>{"19991024"});
  const auto races = history.Races("19991024");
  ASSERT_EQ(races.size(), 24u);
  int moving = 0;
  for (const std::string& race : races) {
    const auto series = history.Series("19991024", race);
    ASSERT_FALSE(series.empty()) << race;
    // Counts the races that have more than one snapshot; at least 12 of the 24, half of them, must
    // have moved.
    moving += series.size() > 1;
    for (const SnapshotFile& file : series.back().files)
      EXPECT_EQ(file.bytes, testing::ReadWhole(std::filesystem::path(TW_SOURCE_DIR "/data/demo") / file.name))
          << race << " " << file.name;
  }
  EXPECT_GE(moving, 12);
}

}  // namespace
}  // namespace tw
