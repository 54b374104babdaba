#include "platform/sqlite/sqlite_database.h"

#include <sqlite3.h>

namespace tw {
namespace {

// Masks to the low byte because extended result codes are switched on. SQLITE_BUSY_SNAPSHOT, for
// example, reduces to SQLITE_BUSY and so reads as Locked.
DatabaseFault FaultOf(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return DatabaseFault::Locked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
      return DatabaseFault::ReadOnly;
    case SQLITE_FULL:
      return DatabaseFault::Full;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return DatabaseFault::Damaged;
    default:
      return DatabaseFault::Other;
  }
}

}  // namespace

DatabaseError::DatabaseError(DatabaseFault fault, const std::string& detail)
    : std::runtime_error(detail), fault_(fault) {}

// Other has no fixed sentence, so the switch falls out to the generic text with SQLite's own
// detail from what() in parentheses.
std::string DatabaseError::UserMessage(const std::filesystem::path& file) const {
  const std::string name = file.string();
  switch (fault_) {
    case DatabaseFault::Locked:
      return name + " は他のプログラムが使用中です。";
    case DatabaseFault::ReadOnly:
      return name + " に書き込めません(読み取り専用です)。";
    case DatabaseFault::Full:
      return name + " に書き込めません(ディスクがいっぱいです)。";
    case DatabaseFault::Damaged:
      return name + " は壊れているか、データベースではありません。";
    case DatabaseFault::Other:
      break;
  }
  return name + " を使えません(" + what() + ")。";
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& path, Mode mode, int busyTimeoutMs, int pageSize)
    : path_(path) {
  // NOMUTEX leaves the connection without its own lock, so one connection must not be used from
  // two threads at once. NOFOLLOW makes the open fail when the path is a symbolic link.
  const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                    SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
  // sqlite3_open_v2 usually hands back a handle even when it fails. Its message is read before it
  // is closed, and sqlite3_close accepts null.
  const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    const std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError(FaultOf(code), detail);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Locks held by another connection are retried for up to busyTimeoutMs before SQLITE_BUSY, which
  // FaultOf turns into Locked.
  sqlite3_busy_timeout(db_, busyTimeoutMs);
  try {
    // Reading the schema is what tells a database from any other file.
    Execute("SELECT count(*) FROM sqlite_schema");
    if (mode == Mode::ReadWrite) {
      // Only a file that has no page yet takes it: the write-ahead journal writes the first.
      if (pageSize > 0) Execute("PRAGMA page_size=" + std::to_string(pageSize));
      // The WAL setting is stored in the file itself, so it is switched on only where the
      // connection may write.
      Execute("PRAGMA journal_mode=WAL");
      Execute("PRAGMA synchronous=NORMAL");
    }
    // Foreign-key enforcement belongs to the connection, not the file, so it is set on every open,
    // read-only ones included.
    Execute("PRAGMA foreign_keys=ON");
  } catch (...) {
    // A throwing constructor never runs the destructor, so the handle is closed here, and the
    // exception goes on unchanged.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

// sqlite3_close_v2 accepts null, and it defers the real close while statements are still
// unfinalized instead of failing.
SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

// The SQL text or operation name comes first, and the connection's last message is preferred over
// the generic text for the code. For example, a failing bind reads "bind: " followed by SQLite's
// message.
void SqliteDatabase::Fail(int code, std::string_view what) const {
  std::string detail(what);
  detail += ": ";
  detail += db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  throw DatabaseError(FaultOf(code), detail);
}

void SqliteDatabase::Execute(std::string_view sql) {
  const std::string text(sql);
  char* error = nullptr;
  // sqlite3_exec runs every statement in text in turn. Rows they return are dropped because no
  // callback is given, and error is freed unread because Fail takes the message from the
  // connection.
  const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
  sqlite3_free(error);
  if (code != SQLITE_OK) Fail(code, text);
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) { return SqliteStatement(*this, sql); }

// quick_check yields the single row "ok" when it finds nothing, otherwise one row per problem, so
// the first row decides. Damage that surfaces while stepping gives false; other faults, such as
// Locked, still throw.
bool SqliteDatabase::QuickCheck() {
  try {
    SqliteStatement check(*this, "PRAGMA quick_check");
    return check.Step() && check.Text(0) == "ok";
  } catch (const DatabaseError& error) {
    if (error.Fault() == DatabaseFault::Damaged) return false;
    throw;
  }
}

std::int64_t SqliteDatabase::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int SqliteDatabase::Changes() const { return sqlite3_changes(db_); }

SqliteStatement::SqliteStatement(SqliteDatabase& db, std::string_view sql) : db_(&db) {
  // The length is passed, so sql need not end in a NUL. With no tail pointer, any text after the
  // first statement is ignored.
  const int code = sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (code != SQLITE_OK) db.Fail(code, sql);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

// The moved-from object keeps db_ but has a null stmt_, which its destructor finalizes as a no-op.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
  other.stmt_ = nullptr;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  const int code = sqlite3_bind_int64(stmt_, index, value);
  if (code != SQLITE_OK) db_->Fail(code, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
  const int code = sqlite3_bind_double(stmt_, index, value);
  if (code != SQLITE_OK) db_->Fail(code, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so text may view a temporary that dies right
  // after the call.
  const int code = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK) db_->Fail(code, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::string_view bytes) {
  // An empty blob is still a blob, not NULL.
  const int code = sqlite3_bind_blob64(stmt_, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  if (code != SQLITE_OK) db_->Fail(code, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
  const int code = sqlite3_bind_null(stmt_, index);
  if (code != SQLITE_OK) db_->Fail(code, "bind");
  return *this;
}

// After an error the statement is reset so it can be stepped again. Its SQL is copied first so
// that the message can name it.
bool SqliteStatement::Step() {
  const int code = sqlite3_step(stmt_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  const std::string sql = sqlite3_sql(stmt_) ? sqlite3_sql(stmt_) : "";
  sqlite3_reset(stmt_);
  db_->Fail(code, sql);
}

// Rows that the statement does return are stepped through and discarded.
void SqliteStatement::Run() {
  while (Step()) {
  }
}

// Clearing the bindings sets every parameter back to NULL, so a parameter that is not bound again
// runs as NULL rather than keeping its old value.
void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

double SqliteStatement::Real(int column) const { return sqlite3_column_double(stmt_, column); }

// column_text is called before column_bytes so that the count is the UTF-8 length. A NULL column
// gives "", which only IsNull tells apart from an empty text.
std::string SqliteStatement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::string SqliteStatement::Blob(int column) const { return std::string(BlobView(column)); }

// SQLite returns a null pointer for a zero-length blob, so such a blob and NULL both give an empty
// view.
std::string_view SqliteStatement::BlobView(int column) const {
  const void* data = sqlite3_column_blob(stmt_, column);
  const int size = sqlite3_column_bytes(stmt_, column);
  return data ? std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string_view();
}

bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

// IMMEDIATE takes the write lock at once, so a busy writer elsewhere makes this fail (after the
// busy timeout) rather than midway through the work.
SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) { db_.Execute("BEGIN IMMEDIATE"); }

SqliteTransaction::~SqliteTransaction() {
  // Commit clears open_, so only an uncommitted transaction rolls back, and the destructor never
  // throws.
  if (!open_) return;
  try {
    db_.Execute("ROLLBACK");
  } catch (...) {
    // A failed rollback leaves SQLite to roll back when the connection closes.
  }
}

// When COMMIT throws, open_ stays true and the destructor rolls back.
void SqliteTransaction::Commit() {
  db_.Execute("COMMIT");
  open_ = false;
}

}  // namespace tw
