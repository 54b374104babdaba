#pragma once
// The odds history: every snapshot of every race's odds files, kept in one SQLite database in the
// program folder (WAL; a killed writer loses at most the snapshot it was storing). Files that did
// not change between snapshots are kept once.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/history/odds_snapshot.h"

namespace tw {

class SqliteDatabase;

class OddsHistory {
 public:
  // Opens or creates the database. Throws DatabaseError (platform/sqlite/sqlite_database.h) when
  // it cannot be used; callers show its UserMessage once and go on without history.
  explicit OddsHistory(const std::filesystem::path& file);
  // ReadOnly opens an existing database without changing it (the command tool's show and
  // replay); throws DatabaseError as above.
  enum class Access { ReadWrite, ReadOnly };
  OddsHistory(const std::filesystem::path& file, Access access);
  ~OddsHistory();
  OddsHistory(const OddsHistory&) = delete;
  OddsHistory& operator=(const OddsHistory&) = delete;

  // The database file of a program folder.
  static std::filesystem::path FileIn(const std::filesystem::path& programFolder);

  // Stores the snapshot unless the newest one of its race has the same odds time and the same
  // bytes in every file. Returns the stored head (with its id), or nothing when it was no new
  // snapshot.
  std::optional<SnapshotHead> Store(const OddsSnapshot& snapshot);

  // Days with snapshots, newest first; races of a day in key order; a race's snapshots in the
  // order they were captured.
  std::vector<std::string> Days() const;
  std::vector<std::string> Races(const std::string& day) const;
  std::vector<SnapshotHead> Snapshots(const std::string& day, const std::string& raceKey) const;
  // Every snapshot of a day, of all its races, in the order they were captured.
  std::vector<SnapshotHead> DaySnapshots(const std::string& day) const;
  // One snapshot with its files; nothing when there is no such id.
  std::optional<OddsSnapshot> Snapshot(std::int64_t id) const;
  // Every snapshot of a race with its files, in capture order.
  std::vector<OddsSnapshot> Series(const std::string& day, const std::string& raceKey) const;

  // Writes the snapshots of a day (of the races whose keys start with raceKeyPrefix; "" for all)
  // into a new database at target, replacing any file there, in this store's form. Returns the
  // number of snapshots written; nothing is written when there are none. Throws DatabaseError.
  int CopyDay(const std::string& day, const std::string& raceKeyPrefix, const std::filesystem::path& target);

  // PRAGMA quick_check: false when the database's pages do not check.
  bool QuickCheck();

 private:
  void Open(const std::filesystem::path& file, Access access);

  std::unique_ptr<SqliteDatabase> db_;
};

}  // namespace tw
