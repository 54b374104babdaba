/*
 * Tests SqliteDatabase on real files in a folder of its own for each test. Values of each type are
 * read back as written, and a transaction rolls back unless committed. Each kind of failure maps
 * to its own DatabaseFault, and a writer killed inside a transaction leaves the rows committed
 * before it. FaultOf runs an action and returns the fault of the DatabaseError it throws,
 * recording a test failure if nothing is thrown.
 */
#include "platform/sqlite/sqlite_database.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tw {
namespace {

namespace fs = std::filesystem;

class SqliteDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test name, so tests and separate runs get
    // separate folders.
    folder_ = fs::temp_directory_path() / ("tw_sqlite_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Permissions are restored first so remove_all can enter a folder a test made read-only.
    fs::permissions(folder_, fs::perms::owner_all);
    fs::remove_all(folder_);
  }
  fs::path File() const { return folder_ / "store.sqlite"; }

  static DatabaseFault FaultOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const DatabaseError& error) {
      return error.Fault();
    }
    ADD_FAILURE() << "no DatabaseError";
    return DatabaseFault::Other;
  }

  fs::path folder_;
};

TEST_F(SqliteDatabaseTest, KeepsRowsTextAndBlobsInAWriteAheadJournal) {
  {
    SqliteDatabase db(File());
    db.Execute("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, data BLOB, odds REAL)");
    // The four-byte blob holds a zero byte and 0xff. It is built with an explicit length so the
    // zero does not end the string.
    std::string bytes("a\0b\xff", 4);
    db.Prepare("INSERT INTO t(name, data, odds) VALUES(?, ?, ?)")
        .Bind(1, std::string_view("東京"))
        .BindBlob(2, bytes)
        .Bind(3, 12.5)
        .Run();
    EXPECT_EQ(db.LastInsertId(), 1);
    // An empty blob is stored as an empty value, not NULL, as the read-back checks.
    db.Prepare("INSERT INTO t(name, data) VALUES('empty', ?)").BindBlob(1, "").Run();
  }
  // Reopened read-only after the writer closed, journal_mode still reports wal, so the write-ahead
  // mode stays set in the file.
  SqliteDatabase db(File(), SqliteDatabase::Mode::ReadOnly);
  auto mode = db.Prepare("PRAGMA journal_mode");
  ASSERT_TRUE(mode.Step());
  EXPECT_EQ(mode.Text(0), "wal");
  auto rows = db.Prepare("SELECT name, data, odds FROM t ORDER BY id");
  ASSERT_TRUE(rows.Step());
  EXPECT_EQ(rows.Text(0), "東京");
  EXPECT_EQ(rows.Blob(1), std::string("a\0b\xff", 4));
  EXPECT_DOUBLE_EQ(rows.Real(2), 12.5);
  ASSERT_TRUE(rows.Step());
  EXPECT_FALSE(rows.IsNull(1));
  EXPECT_EQ(rows.Blob(1), "");
  EXPECT_FALSE(rows.Step());
  EXPECT_TRUE(db.QuickCheck());
}

TEST_F(SqliteDatabaseTest, ATransactionNotCommittedLeavesNothing) {
  SqliteDatabase db(File());
  db.Execute("CREATE TABLE t(x INTEGER)");
  {
    // A transaction destroyed without Commit rolls back its insert.
    SqliteTransaction transaction(db);
    db.Execute("INSERT INTO t VALUES(1)");
  }
  {
    SqliteTransaction transaction(db);
    db.Execute("INSERT INTO t VALUES(2)");
    transaction.Commit();
  }
  auto sum = db.Prepare("SELECT group_concat(x) FROM t");
  ASSERT_TRUE(sum.Step());
  EXPECT_EQ(sum.Text(0), "2");
}

// Each way the file can fail is told apart, so that the user reads one sentence that says what to do.
TEST_F(SqliteDatabaseTest, EachFailureIsNamed) {
  // 4096 bytes of text are not a database file, so opening it reports Damaged.
  std::ofstream(File()) << std::string(4096, 'x');
  EXPECT_EQ(FaultOf([&] { SqliteDatabase db(File()); }), DatabaseFault::Damaged);
  fs::remove(File());

  {
    SqliteDatabase holder(File());
    holder.Execute("CREATE TABLE t(x INTEGER)");
    // The holder keeps a write transaction open, so the other connection's insert cannot get the
    // lock.
    SqliteTransaction held(holder);
    holder.Execute("INSERT INTO t VALUES(1)");
    // The last argument, 50, keeps the other connection's wait for the lock short before it
    // reports Locked.
    SqliteDatabase other(File(), SqliteDatabase::Mode::ReadWrite, 50);
    EXPECT_EQ(FaultOf([&] { other.Execute("INSERT INTO t VALUES(2)"); }), DatabaseFault::Locked);
  }

  {
    SqliteDatabase db(File());
    // Capping the file at three pages makes the 4000-byte inserts run out of room within a few
    // rows, reported as Full.
    db.Execute("PRAGMA max_page_count=3");
    EXPECT_EQ(FaultOf([&] {
                for (int i = 0; i < 100; ++i)
                  db.Prepare("INSERT INTO t VALUES(?)").BindBlob(1, std::string(4000, 'y')).Run();
              }),
              DatabaseFault::Full);
  }

  if (::geteuid() != 0) {  // root writes through any permission
    const fs::path locked = folder_ / "closed";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // A folder with read and search permission but no write permission cannot take a new file,
    // reported as ReadOnly.
    EXPECT_EQ(FaultOf([&] { SqliteDatabase db(locked / "new.sqlite"); }), DatabaseFault::ReadOnly);
    fs::permissions(locked, fs::perms::owner_all);
  }

  const DatabaseError full(DatabaseFault::Full, "disk I/O");
  // UserMessage names the file and says that the disk is full.
  EXPECT_NE(full.UserMessage("/x/history.sqlite").find("/x/history.sqlite"), std::string::npos);
  EXPECT_NE(full.UserMessage("/x/history.sqlite").find("ディスクがいっぱい"), std::string::npos);
}

// A writer killed in the middle of a transaction loses that transaction and nothing else.
TEST_F(SqliteDatabaseTest, AWriterKilledMidTransactionLeavesTheCommittedRows) {
  {
    SqliteDatabase db(File());
    db.Execute("CREATE TABLE t(x INTEGER)");
    db.Execute("INSERT INTO t VALUES(1)");
  }
  int ready[2];
  // The child writes one byte to the pipe once it is inside its open transaction with all 20000
  // rows inserted.
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SqliteDatabase db(File());
    // This insert commits on its own before BEGIN IMMEDIATE, so it must survive the kill.
    db.Execute("INSERT INTO t VALUES(2)");
    db.Execute("BEGIN IMMEDIATE");
    for (int i = 0; i < 20000; ++i) db.Execute("INSERT INTO t VALUES(3)");
    (void)!::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  // Once the byte arrives, SIGKILL ends the child in the middle of its transaction, with no chance
  // to commit or roll back.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  SqliteDatabase db(File());
  EXPECT_TRUE(db.QuickCheck());
  auto rows = db.Prepare("SELECT group_concat(x) FROM t");
  ASSERT_TRUE(rows.Step());
  // Only 1 and 2 remain; none of the uncommitted rows holding 3 is kept.
  EXPECT_EQ(rows.Text(0), "1,2");
}

}  // namespace
}  // namespace tw
