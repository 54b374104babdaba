#include "analysis/history/odds_history.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <thread>
#include <unordered_map>

#include "analysis/history/blob_codec.h"
#include "platform/sqlite/sqlite_database.h"

namespace tw {
namespace {

using history::BlobError;
using history::ContentHash;
using history::DecodeBlob;
using history::EncodeBlob;

// A file is stored as a delta against the previous version of the same file of its race, and
// every this many versions as a whole (a key frame), so that reading any snapshot inflates at most
// this many blobs.
constexpr int kKeyFrameInterval = 48;

constexpr int kSchemaVersion = 1;

// "snapshots" are the moments; "blobs" the distinct file contents, each a key frame (base NULL,
// depth 0) or a delta against its base (depth = the base's + 1) in the encoding "method" names
// (BlobMethod); "snapshot_files" which content each file of a snapshot had.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS snapshots(
  id INTEGER PRIMARY KEY,
  day TEXT NOT NULL,
  race_key TEXT NOT NULL,
  odds_time TEXT NOT NULL,
  captured_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS snapshots_by_race ON snapshots(day, race_key, id);
CREATE TABLE IF NOT EXISTS blobs(
  id INTEGER PRIMARY KEY,
  hash INTEGER NOT NULL,
  size INTEGER NOT NULL,
  base INTEGER REFERENCES blobs(id),
  depth INTEGER NOT NULL,
  method INTEGER NOT NULL,
  data BLOB NOT NULL);
CREATE INDEX IF NOT EXISTS blobs_by_hash ON blobs(hash, size);
CREATE TABLE IF NOT EXISTS snapshot_files(
  snapshot INTEGER NOT NULL REFERENCES snapshots(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  blob INTEGER NOT NULL REFERENCES blobs(id),
  PRIMARY KEY(snapshot, name)) WITHOUT ROWID;
)sql";

// Reads blobs back into file contents, each blob once per reader (a series shares most of them).
class BlobReader {
 public:
  explicit BlobReader(SqliteDatabase& db)
      : select_(db.Prepare("SELECT size, base, depth, method, data FROM blobs WHERE id = ?")) {}

  const std::string& Content(std::int64_t id) {
    if (auto found = cache_.find(id); found != cache_.end()) return found->second;
    select_.Reset();
    select_.Bind(1, id);
    if (!select_.Step()) throw BlobError("a snapshot names a stored file that is not there");
    const auto size = static_cast<std::size_t>(select_.Int(0));
    const bool keyFrame = select_.IsNull(1);
    const std::int64_t base = keyFrame ? 0 : select_.Int(1);
    depth_[id] = static_cast<int>(select_.Int(2));
    const auto method = static_cast<history::BlobMethod>(select_.Int(3));
    std::string data = select_.Blob(4);
    select_.Reset();
    if (!keyFrame && base >= id) throw BlobError("a stored file refers forward");
    std::string bytes = DecodeBlob(data, method, size, keyFrame ? std::string_view() : std::string_view(Content(base)));
    return cache_.emplace(id, std::move(bytes)).first->second;
  }

  int Depth(std::int64_t id) {
    Content(id);
    return depth_[id];
  }

 private:
  SqliteStatement select_;
  std::unordered_map<std::int64_t, std::string> cache_;
  std::unordered_map<std::int64_t, int> depth_;
};

std::vector<SnapshotFile> SortedFiles(std::vector<SnapshotFile> files) {
  std::sort(files.begin(), files.end(), [](const SnapshotFile& a, const SnapshotFile& b) { return a.name < b.name; });
  return files;
}

SnapshotHead HeadOf(const SqliteStatement& row) {
  return {row.Int(0), row.Text(1), row.Text(2), row.Text(3), row.Int(4)};
}

}  // namespace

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
      file, access == Access::ReadOnly ? SqliteDatabase::Mode::ReadOnly : SqliteDatabase::Mode::ReadWrite);
  auto version = db_->Prepare("PRAGMA user_version");
  const std::int64_t found = version.Step() ? version.Int(0) : 0;
  if (found > kSchemaVersion)
    throw DatabaseError(DatabaseFault::Other,
                        "the odds history was written by a newer Tarnwick (schema " + std::to_string(found) + ")");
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
  const std::vector<SnapshotFile> files = SortedFiles(snapshot.files);
  SqliteTransaction transaction(*db_);
  BlobReader reader(*db_);

  std::int64_t newest = 0;
  std::string newestTime;
  {
    auto select =
        db_->Prepare("SELECT id, odds_time FROM snapshots WHERE day = ? AND race_key = ? ORDER BY id DESC LIMIT 1");
    select.Bind(1, snapshot.head.day).Bind(2, snapshot.head.raceKey);
    if (select.Step()) {
      newest = select.Int(0);
      newestTime = select.Text(1);
    }
  }
  std::map<std::string, std::int64_t> previous;
  if (newest != 0) {
    auto select = db_->Prepare("SELECT name, blob FROM snapshot_files WHERE snapshot = ?");
    select.Bind(1, newest);
    while (select.Step()) previous[select.Text(0)] = select.Int(1);
  }

  auto findSame = db_->Prepare("SELECT id FROM blobs WHERE hash = ? AND size = ?");
  auto insertBlob = db_->Prepare("INSERT INTO blobs(hash, size, base, depth, method, data) VALUES(?, ?, ?, ?, ?, ?)");
  std::map<std::string, std::int64_t> blobs;
  for (const SnapshotFile& file : files) {
    const std::int64_t hash = ContentHash(file.bytes);
    std::int64_t blob = 0;
    findSame.Reset();
    findSame.Bind(1, hash).Bind(2, static_cast<std::int64_t>(file.bytes.size()));
    std::vector<std::int64_t> candidates;
    while (findSame.Step()) candidates.push_back(findSame.Int(0));
    for (std::int64_t candidate : candidates)
      if (reader.Content(candidate) == file.bytes) {
        blob = candidate;
        break;
      }
    if (blob == 0) {
      std::int64_t base = 0;
      int depth = 0;
      if (auto before = previous.find(file.name); before != previous.end()) {
        const int baseDepth = reader.Depth(before->second);
        if (baseDepth + 1 < kKeyFrameInterval) {
          base = before->second;
          depth = baseDepth + 1;
        }
      }
      const history::EncodedBlob encoded =
          EncodeBlob(file.bytes, base ? std::string_view(reader.Content(base)) : std::string_view());
      insertBlob.Reset();
      insertBlob.Bind(1, hash).Bind(2, static_cast<std::int64_t>(file.bytes.size()));
      if (base)
        insertBlob.Bind(3, base);
      else
        insertBlob.BindNull(3);
      insertBlob.Bind(4, static_cast<std::int64_t>(depth))
          .Bind(5, static_cast<std::int64_t>(encoded.method))
          .BindBlob(6, encoded.data)
          .Run();
      blob = db_->LastInsertId();
    }
    blobs[file.name] = blob;
  }
  if (newest != 0 && newestTime == snapshot.head.oddsTime && blobs == previous) return std::nullopt;

  SnapshotHead head = snapshot.head;
  if (head.capturedAt == 0) head.capturedAt = static_cast<std::int64_t>(std::time(nullptr));
  db_->Prepare("INSERT INTO snapshots(day, race_key, odds_time, captured_at) VALUES(?, ?, ?, ?)")
      .Bind(1, head.day)
      .Bind(2, head.raceKey)
      .Bind(3, head.oddsTime)
      .Bind(4, head.capturedAt)
      .Run();
  head.id = db_->LastInsertId();
  auto insertFile = db_->Prepare("INSERT INTO snapshot_files(snapshot, name, blob) VALUES(?, ?, ?)");
  for (const auto& [name, blob] : blobs) {
    insertFile.Reset();
    insertFile.Bind(1, head.id).Bind(2, name).Bind(3, blob).Run();
  }
  transaction.Commit();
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
  BlobReader reader(*db_);
  auto files = db_->Prepare("SELECT name, blob FROM snapshot_files WHERE snapshot = ? ORDER BY name");
  files.Bind(1, id);
  std::vector<std::pair<std::string, std::int64_t>> names;
  while (files.Step()) names.emplace_back(files.Text(0), files.Int(1));
  for (const auto& [name, blob] : names) snapshot.files.push_back({name, reader.Content(blob)});
  return snapshot;
}

std::vector<OddsSnapshot> OddsHistory::Series(const std::string& day, const std::string& raceKey) const {
  std::vector<OddsSnapshot> series;
  auto select = db_->Prepare(
      "SELECT s.id, s.day, s.race_key, s.odds_time, s.captured_at, f.name, f.blob FROM snapshots s "
      "JOIN snapshot_files f ON f.snapshot = s.id WHERE s.day = ? AND s.race_key = ? ORDER BY s.id, f.name");
  select.Bind(1, day).Bind(2, raceKey);
  std::vector<std::pair<std::size_t, std::int64_t>> wanted;  // snapshot index, blob
  std::vector<std::string> names;
  while (select.Step()) {
    if (series.empty() || series.back().head.id != select.Int(0)) series.push_back({HeadOf(select), {}});
    series.back().files.push_back({select.Text(5), {}});
    wanted.emplace_back(series.size() - 1, select.Int(6));
  }
  BlobReader reader(*db_);
  std::size_t next = 0;
  for (OddsSnapshot& snapshot : series)
    for (SnapshotFile& file : snapshot.files) file.bytes = reader.Content(wanted[next++].second);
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
    // Every blob the snapshots need with the blobs those are deltas of, then the snapshots and
    // their files.
    auto run = [&](const std::string& sql) { db_->Prepare(sql).Bind(1, day).Bind(2, raceKeyPrefix).Run(); };
    run("WITH RECURSIVE needed(id) AS (SELECT blob FROM main.snapshot_files WHERE snapshot IN (" + chosen +
        ") UNION SELECT b.base FROM main.blobs b JOIN needed n ON b.id = n.id WHERE b.base IS NOT NULL) "
        "INSERT INTO copy.blobs SELECT * FROM main.blobs WHERE id IN (SELECT id FROM needed) ORDER BY id");
    run("INSERT INTO copy.snapshots SELECT * FROM main.snapshots WHERE id IN (" + chosen + ")");
    run("INSERT INTO copy.snapshot_files SELECT * FROM main.snapshot_files WHERE snapshot IN (" + chosen + ")");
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
