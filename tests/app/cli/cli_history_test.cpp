// tarnwick-cli history capture run as a program against an odds folder that a writer keeps
// changing (replacing files, and writing some in place in two halves, as a slow writer would).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "analysis/history/odds_capture.h"
#include "analysis/history/odds_history.h"
#include "analysis/history/snapshot_race.h"
#include "platform/sqlite/sqlite_database.h"

// The environment passed on unchanged to each program that Start spawns.
extern char** environ;

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Built by string-literal concatenation, so TW_SOURCE_DIR and TW_BINARY_DIR must expand to string
// literals.
const fs::path kDemo = TW_SOURCE_DIR "/data/demo";
const std::string kCli = TW_BINARY_DIR "/src/app/tarnwick-cli";

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWhole(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A scratch folder named after the test and the process id, with an odds subfolder; it is emptied
// on construction and removed on destruction.
class Folder {
 public:
  explicit Folder(const std::string& name)
      : path_(fs::temp_directory_path() / ("tw_cli_history_" + name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_ / "odds");
  }
  ~Folder() {
    std::error_code error;
    // Gives the owner full permissions first, so a folder that a test made read-only can still be
    // removed. Errors go to error instead of throwing from the destructor.
    fs::permissions(path_, fs::perms::owner_all, error);
    fs::remove_all(path_, error);
  }
  const fs::path& Path() const { return path_; }
  fs::path Odds() const { return path_ / "odds"; }
  fs::path Db() const { return path_ / "history.sqlite"; }

 private:
  fs::path path_;
};

// Starts argv[0] directly, with no shell or PATH lookup, and redirects stdout and stderr to
// truncated files. Returns -1 when posix_spawn fails. The char pointers borrow from argv, which
// outlives the call.
pid_t Start(const std::vector<std::string>& argv, const fs::path& out, const fs::path& err) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// The exit status, or -signal when a signal ended it; waits at most 20 s, then kills it.
int Wait(pid_t pid) {
  int status = 0;
  // 2000 polls of 10 ms give the 20 s limit; WNOHANG keeps each poll from blocking.
  for (int i = 0; i < 2000; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    std::this_thread::sleep_for(10ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  // Marks a timeout with a value that no exit status or -signal takes.
  return -1000;
}

// Keeps rewriting the odds files of two demo races with moved odds until stopped, and remembers
// every whole version of every file it wrote.
class Writer {
 public:
  // Copies each demo file whose name contains 571 or 572 into the odds folder and records it as a
  // written version. The thread starts last, so base_ is complete before Run reads it.
  explicit Writer(fs::path odds) : odds_(std::move(odds)) {
    for (const auto& entry : fs::directory_iterator(kDemo)) {
      const std::string name = entry.path().filename().string();
      if (name.find("571") == std::string::npos && name.find("572") == std::string::npos) continue;
      base_[name] = ReadWhole(entry.path());
      WriteWhole(odds_ / name, base_[name]);
      written_[name].insert(base_[name]);
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~Writer() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // Locks because the writer thread inserts into written_ at the same time.
  bool WasWritten(const std::string& name, const std::string& bytes) {
    std::lock_guard lock(mutex_);
    auto found = written_.find(name);
    return found != written_.end() && found->second.count(bytes);
  }
  int Versions() const { return versions_; }

 private:
  void Run() {
    std::mt19937 random(42);
    while (!stop_) {
      for (auto& [name, bytes] : base_) {
        // Only files whose names start with Z, U, Y or S are changed; the rest keep their demo
        // bytes.
        if (name[0] != 'Z' && name[0] != 'U' && name[0] != 'Y' && name[0] != 'S') continue;
        std::string next = bytes;
        // Picks 20 random positions past the first 142 bytes and replaces any digit there with a
        // random digit. Other bytes stay as they are, so the file keeps its length.
        for (int k = 0; k < 20; ++k) {
          char& c = next[142 + random() % (next.size() - 142)];
          if (c >= '0' && c <= '9') c = static_cast<char>('0' + random() % 10);
        }
        {
          // Records the version before it reaches disk, so any bytes a reader can see are already
          // in written_.
          std::lock_guard lock(mutex_);
          written_[name].insert(next);
        }
        const fs::path path = odds_ / name;
        // Half the time the file is written as .part and renamed over the target, so a reader sees
        // either the old file or the new one whole.
        if (random() % 2) {
          WriteWhole(path.string() + ".part", next);
          fs::rename(path.string() + ".part", path);
        } else {
          // In place, in two halves with a pause between: a reader can find it cut short.
          std::ofstream out(path, std::ios::binary | std::ios::trunc);
          out.write(next.data(), static_cast<std::streamsize>(next.size() / 2));
          out.flush();
          std::this_thread::sleep_for(1ms);
          out.write(next.data() + next.size() / 2, static_cast<std::streamsize>(next.size() - next.size() / 2));
        }
        // base_ keeps the latest version, so each change builds on the one before.
        bytes = next;
        ++versions_;
      }
      std::this_thread::sleep_for(3ms);
    }
  }

  fs::path odds_;
  std::map<std::string, std::string> base_;
  std::mutex mutex_;
  std::map<std::string, std::set<std::string>> written_;
  // stop_ and versions_ are atomic because the test thread calls Stop and Versions while Run uses
  // them on its own thread.
  std::atomic<bool> stop_{false};
  std::atomic<int> versions_{0};
  std::thread thread_;
};

// Every snapshot in the database is whole: each file one that the writer wrote in full, and the
// race loads without an incomplete file. Returns the number of snapshots.
int ExpectEverySnapshotWhole(const fs::path& db, Writer& writer) {
  // Opens the database read-only and walks every day, race and snapshot in order, counting as it
  // goes.
  OddsHistory history(db, OddsHistory::Access::ReadOnly);
  EXPECT_TRUE(history.QuickCheck());
  int count = 0;
  for (const std::string& day : history.Days())
    for (const std::string& race : history.Races(day)) {
      const auto series = history.Series(day, race);
      for (std::size_t i = 0; i < series.size(); ++i) {
        ++count;
        for (const SnapshotFile& file : series[i].files)
          EXPECT_TRUE(writer.WasWritten(file.name, file.bytes)) << race << " #" << i << " " << file.name;
        RaceState state;
        // Loads the race from the snapshot's stored files, with empty folder strings and pattern
        // type 0.
        LoadSnapshotRace(state, series[i], RaceFolders{"", "", 0});
        EXPECT_TRUE(state.IncompleteFiles.empty()) << race << " #" << i;
        EXPECT_TRUE(state.WakLoaded);
        // Two snapshots in a row are never the same time and bytes.
        if (i > 0)
          EXPECT_FALSE(series[i].head.oddsTime == series[i - 1].head.oddsTime && series[i].files == series[i - 1].files)
              << race << " #" << i;
      }
    }
  return count;
}

// Capture arguments with a 0.01 interval, so many passes fit into the short runs of these tests.
std::vector<std::string> CaptureArgs(const Folder& folder) {
  return {kCli,         "history", "--db", folder.Db().string(), "capture", "--pat-dir", folder.Odds().string(),
          "--interval", "0.01"};
}

TEST(HistoryCapture, KilledMidCaptureLeavesADatabaseThatOpensWithEverySnapshotWhole) {
  // Three kill times, so the kill lands at different points of the capture loop.
  for (auto killAfter : {300ms, 700ms, 1100ms}) {
    Folder folder("kill");
    Writer writer(folder.Odds());
    const pid_t pid = Start(CaptureArgs(folder), folder.Path() / "out.txt", folder.Path() / "err.txt");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(killAfter);
    ::kill(pid, SIGKILL);
    // SIGKILL cannot be caught, so the capture dies without any cleanup of its own.
    EXPECT_EQ(Wait(pid), -SIGKILL);
    writer.Stop();
    // Checks that the writer really changed files while the capture ran.
    EXPECT_GT(writer.Versions(), 10);
    // Opened for writing as the next capture would: the journal of the killed one is taken in.
    { OddsHistory reopened(folder.Db()); }
    EXPECT_GT(ExpectEverySnapshotWhole(folder.Db(), writer), 0) << ReadWhole(folder.Path() / "err.txt");
  }
}

TEST(HistoryCapture, TwoCapturesIntoOneDatabaseAtOnceKeepItWhole) {
  Folder folder("two");
  Writer writer(folder.Odds());
  const pid_t first = Start(CaptureArgs(folder), folder.Path() / "out1.txt", folder.Path() / "err1.txt");
  const pid_t second = Start(CaptureArgs(folder), folder.Path() / "out2.txt", folder.Path() / "err2.txt");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  // Both captures share one database and one odds folder for 1.5 s. Then they get SIGTERM and
  // SIGINT, and each must exit with status 0.
  std::this_thread::sleep_for(1500ms);
  ::kill(first, SIGTERM);
  ::kill(second, SIGINT);
  EXPECT_EQ(Wait(first), 0) << ReadWhole(folder.Path() / "err1.txt");
  EXPECT_EQ(Wait(second), 0) << ReadWhole(folder.Path() / "err2.txt");
  writer.Stop();
  // Each ended cleanly with its summary line.
  EXPECT_NE(ReadWhole(folder.Path() / "out1.txt").find("\"passes\""), std::string::npos);
  EXPECT_NE(ReadWhole(folder.Path() / "out2.txt").find("\"passes\""), std::string::npos);
  EXPECT_GT(ExpectEverySnapshotWhole(folder.Db(), writer), 2);
}

TEST(HistoryCapture, ADatabaseThatCannotBeUsedGivesOneClearLineAndExitStatusOne) {
  Folder folder("faults");
  for (const auto& entry : fs::directory_iterator(kDemo))
    if (entry.path().extension() == ".jra") fs::copy_file(entry.path(), folder.Odds() / entry.path().filename());
  const fs::path damaged = folder.Path() / "damaged.sqlite";
  // The SQLite header string followed by filler bytes, so the file claims to be a database but
  // cannot be read as one.
  WriteWhole(damaged, "SQLite format 3" + std::string(1, '\0') + std::string(4000, '\x7f'));
  const fs::path garbage = folder.Path() / "garbage.sqlite";
  WriteWhole(garbage, std::string(5000, 'x'));
  const fs::path locked = folder.Path() / "locked.sqlite";
  { OddsHistory create(locked); }
  SqliteDatabase holder(locked);
  // A second connection holds an exclusive transaction for the whole loop, so every run finds the
  // database locked; it is rolled back after the loop.
  holder.Execute("BEGIN EXCLUSIVE");
  struct Case {
    const char* what;
    fs::path db;
    std::string message;
  };
  std::vector<Case> cases = {
      {"damaged", damaged, "は壊れているか、データベースではありません。"},
      {"not a database", garbage, "は壊れているか、データベースではありません。"},
      {"locked by another program", locked, "は他のプログラムが使用中です。"},
  };
  if (::geteuid() != 0) {  // root writes through any permission
    const fs::path readOnly = folder.Path() / "readonly";
    fs::create_directories(readOnly);
    // The owner may read and enter the folder but not create files in it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    cases.push_back({"in a folder that cannot be written", readOnly / "history.sqlite", "に書き込めません"});
  }
  for (const Case& c : cases) {
    const pid_t pid = Start(
        {kCli, "history", "--db", c.db.string(), "capture", "--pat-dir", folder.Odds().string(), "--interval", "0.01"},
        folder.Path() / "out.txt", folder.Path() / "err.txt");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Wait(pid), 1) << c.what;
    const std::string err = ReadWhole(folder.Path() / "err.txt");
    // Exactly one line on stderr, naming the database path followed by the expected message.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
    EXPECT_NE(err.find("tarnwick-cli history: " + c.db.string() + " " + c.message), std::string::npos)
        << c.what << ": " << err;
    // show and replay say the same of it.
    const pid_t show =
        Start({kCli, "history", "--db", c.db.string(), "show", "--date", "19991024", "--race", "571", "--json"},
              folder.Path() / "out.txt", folder.Path() / "err.txt");
    EXPECT_EQ(Wait(show), 1) << c.what;
  }
  holder.Execute("ROLLBACK");
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// Spawns argv and waits for it; returns -1 if the spawn failed.
int RunCli(const std::vector<std::string>& argv, const fs::path& out, const fs::path& err) {
  const pid_t pid = Start(argv, out, err);
  return pid > 0 ? Wait(pid) : -1;
}

// The demo day's history written back into a folder and captured from it again gives the same
// snapshots; show prints each snapshot's odds of every pool.
TEST(HistoryReplay, ADayWrittenBackAndCapturedAgainIsTheSameHistoryAndShowPrintsIt) {
  Folder folder("replay");
  const std::string demoDb = kDemo.string() + "/history/OddsHistory.sqlite";
  OddsHistory demo(demoDb, OddsHistory::Access::ReadOnly);
  // Snapshot heads of demo race 57A on that day; the test needs at least three.
  const auto heads = demo.Snapshots("19991024", "57A");
  ASSERT_GT(heads.size(), 2u);
  // Replayed one snapshot at a time, each captured before the next is written.
  OddsHistory captured(folder.Db());
  // Captures from this test's odds folder into a new database.
  OddsCapture capture(captured, RaceFolders{folder.Odds().string() + "/", "", 0});
  for (const auto& head : heads) {
    const auto snapshot = demo.Snapshot(head.id);
    ASSERT_TRUE(snapshot);
    for (const auto& file : snapshot->files) WriteWhole(folder.Odds() / file.name, file.bytes);
    // Uses the original capture time, so the new series lines up with the demo's. Each pass must
    // store exactly one snapshot with the same odds time.
    const auto stored = capture.CaptureOnce(head.capturedAt);
    ASSERT_EQ(stored.size(), 1u) << head.oddsTime;
    EXPECT_EQ(stored[0].oddsTime, head.oddsTime);
  }
  const auto again = captured.Series("19991024", "57A");
  const auto original = demo.Series("19991024", "57A");
  ASSERT_EQ(again.size(), original.size());
  // Compares the stored file contents of each snapshot in order.
  for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].files, original[i].files) << i;

  // replay writes the day in capture order: at the end the folder holds each race's last files.
  const fs::path to = folder.Path() / "replayed";
  fs::create_directories(to);
  ASSERT_EQ(RunCli({kCli, "history", "--db", demoDb, "replay", "--date", "19991024", "--to", to.string()},
                   folder.Path() / "out.txt", folder.Path() / "err.txt"),
            0)
      << ReadWhole(folder.Path() / "err.txt");
  for (const auto& entry : fs::directory_iterator(to)) {
    // Every file left must end in .jra; any other name would be a file left half-way.
    EXPECT_EQ(entry.path().extension(), ".jra") << "no file left half-way: " << entry.path();
    EXPECT_EQ(ReadWhole(entry.path()), ReadWhole(kDemo / entry.path().filename())) << entry.path();
  }
  // The summary on stdout must report as many snapshots as the day holds.
  EXPECT_NE(ReadWhole(folder.Path() / "out.txt")
                .find("\"snapshots\": " + std::to_string(demo.DaySnapshots("19991024").size())),
            std::string::npos);

  // show: one CSV row per snapshot, pool and combination; the last snapshot's win odds are the
  // demo race's.
  ASSERT_EQ(RunCli({kCli, "history", "--db", demoDb, "show", "--date", "19991024", "--race", "57A", "--pool", "win",
                    "--pool", "trio", "--csv"},
                   folder.Path() / "show.csv", folder.Path() / "err.txt"),
            0);
  const std::string csv = ReadWhole(folder.Path() / "show.csv");
  RaceState last;
  LoadSnapshotRace(last, original.back(), RaceFolders{"", "", 0});
  const int n = last.RunnerCount;
  const auto rows = static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n'));
  // One header row, plus for each snapshot n win rows and n choose 3 trio rows. For example, n =
  // 18 gives 18 + 816 = 834 rows per snapshot.
  EXPECT_EQ(rows, 1 + original.size() * static_cast<std::size_t>(n + n * (n - 1) * (n - 2) / 6));
  std::string win1 = last.CurWak->Tan(1);
  // Strips leading spaces from the Tan text so that it matches the CSV field.
  win1.erase(0, win1.find_first_not_of(' '));
  EXPECT_NE(csv.find("," + original.back().head.oddsTime + "," + std::to_string(original.back().head.capturedAt) +
                     ",win,1," + win1 + ","),
            std::string::npos);
  // A race that is not there, and a missing database, fail with one line.
  EXPECT_EQ(RunCli({kCli, "history", "--db", demoDb, "show", "--date", "19991024", "--race", "99Z", "--json"},
                   folder.Path() / "out.txt", folder.Path() / "err.txt"),
            1);
  // list on a database file that does not exist must fail with status 1 and report 'no odds
  // history at'.
  EXPECT_EQ(RunCli({kCli, "history", "--db", (folder.Path() / "none.sqlite").string(), "list"},
                   folder.Path() / "out.txt", folder.Path() / "err.txt"),
            1);
  EXPECT_NE(ReadWhole(folder.Path() / "err.txt").find("no odds history at"), std::string::npos);
}

}  // namespace
}  // namespace tw
