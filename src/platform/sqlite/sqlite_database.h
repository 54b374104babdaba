#pragma once
// One SQLite database file that Tarnwick keeps beside its settings (odds history, ledger):
// write-ahead journal, a bounded wait for a writer in another process, and one clear message
// for every way the file can fail.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

// How a database operation failed, as far as the user can act on it.
enum class DatabaseFault {
  Locked,    // another program holds it longer than the wait allows
  ReadOnly,  // the file or its folder cannot be written
  Full,      // the disk is full
  Damaged,   // not a database, or its pages do not check
  Other,     // anything else (the detail says what)
};

class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(DatabaseFault fault, const std::string& detail);
  DatabaseFault Fault() const { return fault_; }
  // One sentence for the user, in Japanese, naming the file; the program goes on without it.
  std::string UserMessage(const std::filesystem::path& file) const;

 private:
  DatabaseFault fault_;
};

class SqliteStatement;

class SqliteDatabase {
 public:
  enum class Mode { ReadWrite, ReadOnly };

  // Opens (creating in ReadWrite mode) the database at path, in WAL mode with synchronous=NORMAL
  // (a killed process loses at most its open transaction) and waits up to busyTimeoutMs for
  // another writer. Checks that the file is a database (its header and schema can be read).
  // Throws DatabaseError.
  // A database that ReadWrite creates gets pages of pageSize bytes (0: SQLite's default); an
  // existing one keeps its own.
  explicit SqliteDatabase(const std::filesystem::path& path, Mode mode = Mode::ReadWrite, int busyTimeoutMs = 5000,
                          int pageSize = 0);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Runs statements without results (schema, pragmas). Throws DatabaseError.
  void Execute(std::string_view sql);
  SqliteStatement Prepare(std::string_view sql);
  // PRAGMA quick_check; false when the database is damaged.
  bool QuickCheck();
  std::int64_t LastInsertId() const;
  int Changes() const;
  const std::filesystem::path& Path() const { return path_; }
  sqlite3* Handle() const { return db_; }

  // Throws the DatabaseError for an SQLite result code that is not a success.
  [[noreturn]] void Fail(int code, std::string_view what) const;

 private:
  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
};

// A prepared statement; parameters are numbered from 1, columns from 0.
class SqliteStatement {
 public:
  SqliteStatement(SqliteDatabase& db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&&) = delete;
  SqliteStatement(const SqliteStatement&) = delete;

  SqliteStatement& Bind(int index, std::int64_t value);
  SqliteStatement& Bind(int index, double value);
  SqliteStatement& Bind(int index, std::string_view text);
  SqliteStatement& BindBlob(int index, std::string_view bytes);
  SqliteStatement& BindNull(int index);
  // Steps once: true while a row is there. Throws DatabaseError on failure.
  bool Step();
  // Steps to the end of a statement without rows.
  void Run();
  // Resets for the next run with new bindings.
  void Reset();

  std::int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  std::string Blob(int column) const;
  // A view of a blob valid until the next Step or Reset.
  std::string_view BlobView(int column) const;
  bool IsNull(int column) const;

 private:
  SqliteDatabase* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT; rolls back unless Commit() was called.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void Commit();

 private:
  SqliteDatabase& db_;
  bool open_ = true;
};

}  // namespace tw
