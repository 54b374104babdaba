#include "analysis/history/odds_history.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <thread>

#include "analysis/history/blob_codec.h"
#include "platform/sqlite/sqlite_database.h"

namespace tw {
namespace {

using history::BlobError;
using history::EncodeSnapshot;
using history::SnapshotDecoder;

// A snapshot is stored as a delta against the race's previous snapshot, and every this many
// snapshots of a race as a whole (a key frame), so that reading any one snapshot inflates at most
// this many blobs.
constexpr int kKeyFrameInterval = 48;

// 2: one blob per snapshot in the snapshots table. 1 (a blob per distinct file, with a table of
// which file each snapshot had) is not read.
constexpr int kSchemaVersion = 2;

// A snapshot's row is a kilobyte or two: in pages of 16 KiB they fill the pages closely, where
// 4 KiB pages left a good part of each page empty.
constexpr int kPageSize = 16384;

// Each snapshot is a moment of a race with its files: a key frame (base NULL, depth 0) or a delta
// against the race's snapshot before it (base; depth = the base's + 1); size is the length of the
// inflated blob (blob_codec.h).
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS snapshots(
  id INTEGER PRIMARY KEY,
  day TEXT NOT NULL,
  race_key TEXT NOT NULL,
  odds_time TEXT NOT NULL,
  captured_at INTEGER NOT NULL,
  base INTEGER REFERENCES snapshots(id),
  depth INTEGER NOT NULL,
  size INTEGER NOT NULL,
  data BLOB NOT NULL);
CREATE INDEX IF NOT EXISTS snapshots_by_race ON snapshots(day, race_key, id);
)sql";

std::vector<SnapshotFile> SortedFiles(std::vector<SnapshotFile> files) {
  std::sort(files.begin(), files.end(), [](const SnapshotFile& a, const SnapshotFile& b) { return a.name < b.name; });
  return files;
}

SnapshotHead HeadOf(const SqliteStatement& row) {
  return {row.Int(0), row.Text(1), row.Text(2), row.Text(3), row.Int(4)};
}

// The files of a stored snapshot: its key frame and the deltas after it, applied in order.
std::vector<SnapshotFile> FilesOf(SqliteDatabase& db, std::int64_t id, SnapshotDecoder& decoder) {
  auto select = db.Prepare("SELECT base, size, data FROM snapshots WHERE id = ?");
  struct Step {
    std::size_t size;
    std::string data;
  };
  std::vector<Step> chain;
  for (std::int64_t at = id;;) {
    select.Reset();
    select.Bind(1, at);
    if (!select.Step()) throw BlobError("a stored snapshot refers to one that is not there");
    chain.push_back({static_cast<std::size_t>(select.Int(1)), select.Blob(2)});
    if (select.IsNull(0)) break;
    const std::int64_t base = select.Int(0);
    if (base >= at || chain.size() > kKeyFrameInterval) throw BlobError("a stored snapshot's chain is broken");
    at = base;
  }
  std::vector<SnapshotFile> files, next;
  for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
    next.clear();
    decoder.Decode(step->data, step->size, files, next);
    files.swap(next);
  }
  return files;
}

}  // namespace

// The files of each race's newest snapshot stored through this object, so that the next snapshot
// of the race is compared and encoded without decoding them again. One day at a time: the memory
// is one snapshot of each of the day's races, however many snapshots are stored.
struct OddsHistoryRecentRace {
  std::int64_t id = 0;
  int depth = 0;
  std::vector<SnapshotFile> files;
};

struct OddsHistory::Recent {
  std::string day;
  std::map<std::string, OddsHistoryRecentRace> races;  // by race key
};

OddsHistory::OddsHistory(const std::filesystem::path& file) : OddsHistory(file, Access::ReadWrite) {}

OddsHistory::OddsHistory(const std::filesystem::path& file, Access access) {
  // Two programs opening a new database at once can find it locked while the other one turns on
  // its write-ahead journal or lays out the tables; SQLite does not wait on its own for those, so
  // the opening is tried again for a bounded time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    try {
      Open(file, access);
      return;
    } catch (const DatabaseError& error) {
      db_.reset();
      if (error.Fault() != DatabaseFault::Locked || std::chrono::steady_clock::now() >= deadline) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void OddsHistory::Open(const std::filesystem::path& file, Access access) {
  db_ = std::make_unique<SqliteDatabase>(
      file, access == Access::ReadOnly ? SqliteDatabase::Mode::ReadOnly : SqliteDatabase::Mode::ReadWrite, 5000,
      kPageSize);
  auto version = db_->Prepare("PRAGMA user_version");
  std::int64_t found = version.Step() ? version.Int(0) : 0;
  version.Reset();
  if (found == 0) {
    // An unnumbered database with a snapshots table is none of ours to lay out again.
    auto tables = db_->Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'snapshots'");
    if (tables.Step() && tables.Int(0) > 0) found = 1;
  }
  if (found > kSchemaVersion)
    throw DatabaseError(DatabaseFault::Other,
                        "the odds history was written by a newer Tarnwick (schema " + std::to_string(found) + ")");
  if (found != 0 && found < kSchemaVersion)
    throw DatabaseError(DatabaseFault::Other, "the odds history is in an older form (schema " + std::to_string(found) +
                                                  ") that this Tarnwick does not read; move the file aside and a new "
                                                  "history is started");
  if (access == Access::ReadOnly) return;
  SqliteTransaction transaction(*db_);
  db_->Execute(kSchema);
  db_->Execute("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  transaction.Commit();
}

OddsHistory::~OddsHistory() = default;

std::filesystem::path OddsHistory::FileIn(const std::filesystem::path& programFolder) {
  return programFolder / "OddsHistory.sqlite";
}

std::optional<SnapshotHead> OddsHistory::Store(const OddsSnapshot& snapshot) {
  std::vector<SnapshotFile> files = SortedFiles(snapshot.files);
  SqliteTransaction transaction(*db_);

  std::int64_t newest = 0;
  int newestDepth = 0;
  std::string newestTime;
  {
    auto select = db_->Prepare(
        "SELECT id, odds_time, depth FROM snapshots WHERE day = ? AND race_key = ? ORDER BY id DESC LIMIT 1");
    select.Bind(1, snapshot.head.day).Bind(2, snapshot.head.raceKey);
    if (select.Step()) {
      newest = select.Int(0);
      newestTime = select.Text(1);
      newestDepth = static_cast<int>(select.Int(2));
    }
  }
  if (!recent_) recent_ = std::make_unique<Recent>();
  if (recent_->day != snapshot.head.day) *recent_ = Recent{snapshot.head.day, {}};
  OddsHistoryRecentRace& recent = recent_->races[snapshot.head.raceKey];
  if (recent.id != newest) {
    // Another program stored the race's newest snapshot, or this one has not seen the race yet.
    recent.files.clear();
    if (newest != 0) {
      SnapshotDecoder decoder;
      recent.files = FilesOf(*db_, newest, decoder);
    }
    recent.id = newest;
    recent.depth = newestDepth;
  }
  if (newest != 0 && newestTime == snapshot.head.oddsTime && files == recent.files) return std::nullopt;

  const bool keyFrame = newest == 0 || recent.depth + 1 >= kKeyFrameInterval;
  static const std::vector<SnapshotFile> kNone;
  const history::EncodedSnapshot encoded = EncodeSnapshot(files, keyFrame ? kNone : recent.files);
  const int depth = keyFrame ? 0 : recent.depth + 1;

  SnapshotHead head = snapshot.head;
  if (head.capturedAt == 0) head.capturedAt = static_cast<std::int64_t>(std::time(nullptr));
  auto insert = db_->Prepare(
      "INSERT INTO snapshots(day, race_key, odds_time, captured_at, base, depth, size, data) "
      "VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
  insert.Bind(1, head.day).Bind(2, head.raceKey).Bind(3, head.oddsTime).Bind(4, head.capturedAt);
  if (keyFrame)
    insert.BindNull(5);
  else
    insert.Bind(5, newest);
  insert.Bind(6, static_cast<std::int64_t>(depth))
      .Bind(7, static_cast<std::int64_t>(encoded.size))
      .BindBlob(8, encoded.data)
      .Run();
  head.id = db_->LastInsertId();
  transaction.Commit();
  // The race's files as they now stand, for its next snapshot.
  recent = {head.id, depth, std::move(files)};
  return head;
}

std::vector<std::string> OddsHistory::Days() const {
  std::vector<std::string> days;
  auto select = db_->Prepare("SELECT DISTINCT day FROM snapshots ORDER BY day DESC");
  while (select.Step()) days.push_back(select.Text(0));
  return days;
}

std::vector<std::string> OddsHistory::Races(const std::string& day) const {
  std::vector<std::string> races;
  auto select = db_->Prepare("SELECT DISTINCT race_key FROM snapshots WHERE day = ? ORDER BY race_key");
  select.Bind(1, day);
  while (select.Step()) races.push_back(select.Text(0));
  return races;
}

std::vector<SnapshotHead> OddsHistory::Snapshots(const std::string& day, const std::string& raceKey) const {
  std::vector<SnapshotHead> heads;
  auto select = db_->Prepare(
      "SELECT id, day, race_key, odds_time, captured_at FROM snapshots WHERE day = ? AND race_key = ? ORDER BY id");
  select.Bind(1, day).Bind(2, raceKey);
  while (select.Step()) heads.push_back(HeadOf(select));
  return heads;
}

std::vector<SnapshotHead> OddsHistory::DaySnapshots(const std::string& day) const {
  std::vector<SnapshotHead> heads;
  auto select =
      db_->Prepare("SELECT id, day, race_key, odds_time, captured_at FROM snapshots WHERE day = ? ORDER BY id");
  select.Bind(1, day);
  while (select.Step()) heads.push_back(HeadOf(select));
  return heads;
}

std::optional<OddsSnapshot> OddsHistory::Snapshot(std::int64_t id) const {
  auto select = db_->Prepare("SELECT id, day, race_key, odds_time, captured_at FROM snapshots WHERE id = ?");
  select.Bind(1, id);
  if (!select.Step()) return std::nullopt;
  OddsSnapshot snapshot{HeadOf(select), {}};
  select.Reset();
  SnapshotDecoder decoder;
  snapshot.files = FilesOf(*db_, id, decoder);
  return snapshot;
}

std::vector<OddsSnapshot> OddsHistory::Series(const std::string& day, const std::string& raceKey) const {
  // Each snapshot is decoded from the one before it, which its delta is against (a key frame
  // from nothing); only a snapshot whose base is not the one before it follows its own chain.
  std::vector<OddsSnapshot> series;
  auto select = db_->Prepare(
      "SELECT id, day, race_key, odds_time, captured_at, base, size, data FROM snapshots "
      "WHERE day = ? AND race_key = ? ORDER BY id");
  select.Bind(1, day).Bind(2, raceKey);
  SnapshotDecoder decoder;
  static const std::vector<SnapshotFile> kNone;
  while (select.Step()) {
    OddsSnapshot snapshot{HeadOf(select), {}};
    const bool keyFrame = select.IsNull(5);
    const std::int64_t base = keyFrame ? 0 : select.Int(5);
    if (keyFrame || (!series.empty() && series.back().head.id == base)) {
      decoder.Decode(select.BlobView(7), static_cast<std::size_t>(select.Int(6)),
                     keyFrame ? kNone : series.back().files, snapshot.files);
    } else {
      snapshot.files = FilesOf(*db_, snapshot.head.id, decoder);
    }
    series.push_back(std::move(snapshot));
  }
  return series;
}

int OddsHistory::CopyDay(const std::string& day, const std::string& raceKeyPrefix,
                         const std::filesystem::path& target) {
  const std::string chosen = "SELECT id FROM snapshots WHERE day = ?1 AND substr(race_key, 1, length(?2)) = ?2";
  auto count = db_->Prepare("SELECT count(*) FROM (" + chosen + ")");
  count.Bind(1, day).Bind(2, raceKeyPrefix);
  const int snapshots = count.Step() ? static_cast<int>(count.Int(0)) : 0;
  count.Reset();
  if (snapshots == 0) return 0;
  // Written beside and renamed into place: a reader never finds half a copy.
  const std::filesystem::path part = target.string() + ".part";
  std::error_code error;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(part.string() + suffix, error);
  { OddsHistory created(part); }
  auto attach = db_->Prepare("ATTACH DATABASE ? AS copy");
  attach.Bind(1, part.string()).Run();
  try {
    SqliteTransaction transaction(*db_);
    // The snapshots with the ones their deltas are against (the race's earlier snapshots).
    auto run = [&](const std::string& sql) { db_->Prepare(sql).Bind(1, day).Bind(2, raceKeyPrefix).Run(); };
    run("WITH RECURSIVE needed(id) AS (" + chosen +
        " UNION SELECT s.base FROM main.snapshots s JOIN needed n ON s.id = n.id WHERE s.base IS NOT NULL) "
        "INSERT INTO copy.snapshots SELECT * FROM main.snapshots WHERE id IN (SELECT id FROM needed) ORDER BY id");
    transaction.Commit();
  } catch (...) {
    db_->Execute("DETACH DATABASE copy");
    throw;
  }
  db_->Execute("DETACH DATABASE copy");
  {
    // Folds the copy's journal into its file, so that one file is the whole copy.
    SqliteDatabase copy(part);
    copy.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    copy.Execute("PRAGMA journal_mode=DELETE");
  }
  std::filesystem::rename(part, target);
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(part.string() + suffix, error);
  return snapshots;
}

bool OddsHistory::QuickCheck() { return db_->QuickCheck(); }

}  // namespace tw
