/*
 * Stores the ledger in SQLite. The constructor creates the tables and indexes when missing, and
 * Record inserts entries plus an optional imported-file key in one transaction. Query reads rows
 * back in id order, and SettleAll writes settlements only over rows still open. Helpers turn
 * pools, destinations and statuses into the text keys kept in the columns and back, with unknown
 * keys falling back to defaults.
 */
#include "bets/ledger/ledger.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace tw {
namespace {

// Every statement uses IF NOT EXISTS, so the schema runs on each open without touching existing
// rows. Status, return, payout and settlement time default to an open, unsettled row.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS bets(
  id INTEGER PRIMARY KEY,
  placed_at TEXT NOT NULL,
  race_date TEXT NOT NULL,
  venue TEXT NOT NULL,
  race INTEGER NOT NULL,
  pool TEXT NOT NULL,
  n1 INTEGER NOT NULL, n2 INTEGER NOT NULL, n3 INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  odds REAL, fair REAL, value REAL,
  destination TEXT NOT NULL,
  target TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'open',
  return_yen INTEGER NOT NULL DEFAULT 0,
  payout INTEGER NOT NULL DEFAULT 0,
  settled_at TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS bets_by_race ON bets(race_date, venue, race);
CREATE INDEX IF NOT EXISTS bets_open ON bets(status);
CREATE TABLE IF NOT EXISTS files(
  name TEXT NOT NULL,
  hash TEXT NOT NULL,
  recorded_at TEXT NOT NULL,
  PRIMARY KEY(name, hash));
)sql";

// This order is the column index order Query reads with, from id at 0 to settled_at at 18.
constexpr const char* kColumns =
    "id, placed_at, race_date, venue, race, pool, n1, n2, n3, amount, odds, fair, value, destination, target, "
    "status, return_yen, payout, settled_at";

std::string Two(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// Unknown odds, fair odds or value are stored as NULL rather than zero, and OptionalReal reads
// NULL back as nothing.
void BindOptional(SqliteStatement& s, int index, const std::optional<double>& v) {
  if (v)
    s.Bind(index, *v);
  else
    s.BindNull(index);
}

std::optional<double> OptionalReal(const SqliteStatement& s, int column) {
  if (s.IsNull(column)) return std::nullopt;
  return s.Real(column);
}

// A key naming none of the four settled statuses, "open" included, reads back as an open row.
SettleStatus StatusFromKey(const std::string& key) {
  for (SettleStatus s : {SettleStatus::Hit, SettleStatus::Miss, SettleStatus::Refund, SettleStatus::Refused})
    if (SettleStatusKey(s) == key) return s;
  return SettleStatus::Open;
}

// Any key other than "pat" and "web" reads back as a bet file.
LedgerDestination DestinationFromKey(const std::string& key) {
  if (key == "pat") return LedgerDestination::Pat;
  if (key == "web") return LedgerDestination::Web;
  return LedgerDestination::BetFile;
}

}  // namespace

std::string_view LedgerDestinationKey(LedgerDestination d) {
  switch (d) {
    case LedgerDestination::BetFile:
      return "betFile";
    case LedgerDestination::Pat:
      return "pat";
    case LedgerDestination::Web:
      return "web";
  }
  return "betFile";
}

std::string LedgerEntry::Combination() const {
  // Only the first NumbersIn(pool) numbers are written, joined by dashes. Horse numbers are
  // zero-padded and brackets are not, so brackets 1 and 8 give "1-8" and horses 3 and 11 give
  // "03-11".
  const int n = NumbersIn(pool);
  std::string out;
  for (int k = 0; k < n; ++k) {
    if (k > 0) out += "-";
    const int v = numbers[static_cast<std::size_t>(k)];
    out += pool == BetPool::BracketQuinella ? std::to_string(v) : Two(v);
  }
  return out;
}

std::string ContentHash(std::string_view bytes) {
  // These are the FNV-1a 64-bit offset basis and prime: each byte is XORed in, then the hash is
  // multiplied. The byte count follows in hex, so a three-byte input ends in "-3".
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016llx-%zx", static_cast<unsigned long long>(h), bytes.size());
  return buf;
}

std::string LedgerNow() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // The text is local time with no zone; localtime_r is the POSIX reentrant form.
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}

Ledger::Ledger(const std::filesystem::path& path) : db_(path) { db_.Execute(kSchema); }

void Ledger::Record(std::vector<LedgerEntry>& entries,
                    const std::optional<std::pair<std::string, std::string>>& importKey) {
  // The inserts and the file key share one transaction and are kept together only at Commit.
  SqliteTransaction transaction(db_);
  SqliteStatement insert = db_.Prepare(
      "INSERT INTO bets(placed_at, race_date, venue, race, pool, n1, n2, n3, amount, odds, fair, value, "
      "destination, target, status, return_yen, payout, settled_at) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)");
  for (LedgerEntry& e : entries) {
    insert.Reset();
    insert.Bind(1, e.placedAt).Bind(2, e.race.date).Bind(3, e.race.venue).Bind(4, std::int64_t{e.race.race});
    insert.Bind(5, BetPoolName(e.pool));
    for (int k = 0; k < 3; ++k) insert.Bind(6 + k, std::int64_t{e.numbers[static_cast<std::size_t>(k)]});
    insert.Bind(9, e.amount);
    BindOptional(insert, 10, e.odds);
    BindOptional(insert, 11, e.fair);
    BindOptional(insert, 12, e.value);
    insert.Bind(13, LedgerDestinationKey(e.destination)).Bind(14, e.target);
    insert.Bind(15, SettleStatusKey(e.status)).Bind(16, e.returnYen).Bind(17, e.payoutPer100).Bind(18, e.settledAt);
    insert.Run();
    // Each entry gets the row id the database just assigned, so callers find the ids in the vector
    // they passed.
    e.id = db_.LastInsertId();
  }
  if (importKey) {
    // OR IGNORE leaves a name and hash pair that is already present untouched, so recording the
    // same file twice keeps its first time.
    SqliteStatement file = db_.Prepare("INSERT OR IGNORE INTO files(name, hash, recorded_at) VALUES(?1, ?2, ?3)");
    file.Bind(1, importKey->first).Bind(2, importKey->second).Bind(3, LedgerNow());
    file.Run();
  }
  transaction.Commit();
}

bool Ledger::Imported(const std::string& fileName, const std::string& hash) {
  SqliteStatement s = db_.Prepare("SELECT 1 FROM files WHERE name = ?1 AND hash = ?2");
  s.Bind(1, fileName).Bind(2, hash);
  return s.Step();
}

std::vector<LedgerEntry> Ledger::Query(std::string_view where, const std::string& arg) {
  std::string sql = std::string("SELECT ") + kColumns + " FROM bets";
  // The where text goes into the SQL as it is; arg is bound as ?1 only when it is not empty.
  if (!where.empty()) sql += " WHERE " + std::string(where);
  sql += " ORDER BY id";
  SqliteStatement s = db_.Prepare(sql);
  if (!arg.empty()) s.Bind(1, arg);
  std::vector<LedgerEntry> out;
  while (s.Step()) {
    LedgerEntry e;
    e.id = s.Int(0);
    e.placedAt = s.Text(1);
    e.race = RaceId{s.Text(2), s.Text(3), static_cast<int>(s.Int(4))};
    // An unknown pool name reads back as the win pool.
    e.pool = BetPoolNamed(s.Text(5)).value_or(BetPool::Win);
    for (int k = 0; k < 3; ++k) e.numbers[static_cast<std::size_t>(k)] = static_cast<int>(s.Int(6 + k));
    e.amount = s.Int(9);
    e.odds = OptionalReal(s, 10);
    e.fair = OptionalReal(s, 11);
    e.value = OptionalReal(s, 12);
    e.destination = DestinationFromKey(s.Text(13));
    e.target = s.Text(14);
    e.status = StatusFromKey(s.Text(15));
    e.returnYen = s.Int(16);
    e.payoutPer100 = s.Int(17);
    e.settledAt = s.Text(18);
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<LedgerEntry> Ledger::All() { return Query(""); }
std::vector<LedgerEntry> Ledger::OpenEntries() { return Query("status = 'open'"); }

// COALESCE turns the NULL sum over no rows into 0, so a date without bets gives 0.
std::int64_t Ledger::StakeOnDate(const std::string& date) {
  SqliteStatement s = db_.Prepare("SELECT COALESCE(SUM(amount), 0) FROM bets WHERE race_date = ?1");
  s.Bind(1, date);
  return s.Step() ? s.Int(0) : 0;
}

std::int64_t Ledger::StakeOnRace(const RaceId& race) {
  SqliteStatement s =
      db_.Prepare("SELECT COALESCE(SUM(amount), 0) FROM bets WHERE race_date = ?1 AND venue = ?2 AND race = ?3");
  s.Bind(1, race.date).Bind(2, race.venue).Bind(3, std::int64_t{race.race});
  return s.Step() ? s.Int(0) : 0;
}

// A batch of one; its single flag is the answer.
bool Ledger::Settle(std::int64_t id, const Settlement& settlement, const std::string& settledAt) {
  return SettleAll({{id, settlement}}, settledAt).front();
}

std::vector<bool> Ledger::SettleAll(const std::vector<std::pair<std::int64_t, Settlement>>& settlements,
                                    const std::string& settledAt) {
  SqliteTransaction transaction(db_);
  // The status = 'open' condition makes settling write-once: a row already settled is left
  // unchanged.
  SqliteStatement s = db_.Prepare(
      "UPDATE bets SET status = ?1, return_yen = ?2, payout = ?3, settled_at = ?4 WHERE id = ?5 AND status = 'open'");
  std::vector<bool> written(settlements.size(), false);
  for (std::size_t i = 0; i < settlements.size(); ++i) {
    const auto& [id, settlement] = settlements[i];
    // Open and refused settlements are skipped, leave their flag false, and write nothing.
    if (settlement.status == SettleStatus::Open || settlement.status == SettleStatus::Refused) continue;
    s.Reset();
    s.Bind(1, SettleStatusKey(settlement.status))
        .Bind(2, settlement.returnYen)
        .Bind(3, settlement.payoutPer100)
        .Bind(4, settledAt)
        .Bind(5, id);
    s.Run();
    // Changes is 1 only when the row exists and was still open, so an unknown id or an already
    // settled row reports false.
    written[i] = db_.Changes() == 1;
  }
  transaction.Commit();
  return written;
}

}  // namespace tw
