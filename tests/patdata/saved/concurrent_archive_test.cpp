// Saves and openings of saved odds that run at the same moment, as separate processes of one user:
// `tarnwick-cli archive save` runs into one save folder, and openings of archives (the desktop's
// way: through the LZH work folder) in processes of their own. Each archive must hold exactly the
// files of its own run, whatever else runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fixture/day_generator.h"
#include "patdata/saved/saved_odds.h"
#include "patdata/saved/stored_names.h"
#include "platform/lzh/lzh_archiver.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// stored name -> the bytes it must hold
using Contents = std::map<std::string, std::string>;

// What saving a folder of PAT files puts into archives: each saved file under its stored name.
Contents SavedContents(const fs::path& oddsDir) {
  Contents contents;
  for (const auto& e : fs::directory_iterator(oddsDir)) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() != ".jra" || name.rfind("Uy", 0) == 0) continue;
    const auto stored = StoredFileName(name);
    if (stored) contents[*stored] = ReadAll(e.path());
  }
  return contents;
}

Contents FolderContents(const fs::path& folder) {
  Contents contents;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) contents[e.path().filename().string()] = ReadAll(e.path());
  return contents;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
  return names;
}

// Processes started together: each waits on a gate and starts its work when the gate opens.
class GatedProcesses {
 public:
  GatedProcesses() {
    if (::pipe(gate_) != 0) ADD_FAILURE() << "no pipe";
  }
  ~GatedProcesses() {
    Open();
    Wait();
    if (gate_[0] >= 0) ::close(gate_[0]);
  }

  // Forks a process that runs work once the gate opens and exits with its result.
  void Start(const std::string& what, const std::function<int()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate_[1]);
      char c;
      while (::read(gate_[0], &c, 1) > 0) {
      }
      ::_exit(work());
    }
    ASSERT_GT(pid, 0) << "cannot fork";
    children_.push_back({what, pid});
  }

  // Starts a program with an argument list; its standard error into errFile.
  void StartProgram(const std::string& what, const std::vector<std::string>& argv, const fs::path& errFile) {
    Start(what, [argv, errFile] {
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      std::FILE* out = std::freopen("/dev/null", "w", stdout);
      std::FILE* err = std::freopen(errFile.c_str(), "w", stderr);
      if (!out || !err) return 126;
      ::execv(args[0], args.data());
      return 127;
    });
  }

  void Open() {
    if (gate_[1] >= 0) ::close(gate_[1]);
    gate_[1] = -1;
  }

  // Each process's name and exit status (-1 when it did not exit by itself).
  std::map<std::string, int> Wait() {
    std::map<std::string, int> statuses;
    for (const auto& [what, pid] : children_) {
      int status = 0;
      statuses[what] = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    children_.clear();
    return statuses;
  }

 private:
  int gate_[2] = {-1, -1};
  std::vector<std::pair<std::string, pid_t>> children_;
};

class ConcurrentArchiveRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tw-concurrent-archive-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    tmp_ = pattern;
    // Every process of the test is the same user with the same runtime folder, as the runs of one
    // user on one desktop are.
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    oldRuntime_ = old ? std::optional<std::string>(old) : std::nullopt;
    fs::create_directories(tmp_ / "runtime");
    ::setenv("XDG_RUNTIME_DIR", (tmp_ / "runtime").c_str(), 1);

    // One day at four venues, each in an odds folder of its own; Tokyo's day also split into its
    // first and last six races.
    for (const auto& [venue, code] : {std::pair{"tokyo", 5}, {"kyoto", 8}, {"hanshin", 9}, {"kokura", 10}}) {
      fixture::DayOptions day;
      day.date = "19991024";
      day.venues = {code};
      day.nichi = 2;
      day.reports = false;
      fixture::WriteDay(day, tmp_ / "odds" / venue);
    }
    for (const auto& e : fs::directory_iterator(tmp_ / "odds" / "tokyo")) {
      if (e.path().extension() != ".jra") continue;
      const std::string stem = e.path().stem().string();
      const bool early = std::string("123456").find(stem.back()) != std::string::npos;
      const fs::path half = tmp_ / "odds" / (early ? "tokyo-early" : "tokyo-late");
      fs::create_directories(half);
      fs::copy_file(e.path(), half / e.path().filename());
    }
    // The archives that the openings unpack, made beforehand.
    for (const char* venue : {"hanshin", "kokura"}) {
      SavedOddsFolders folders{tmp_ / "odds" / venue, tmp_ / "opened", tmp_ / "setup-work"};
      SaveOddsReport made = SaveOddsArchives(folders, archiver_);
      ASSERT_TRUE(made.errors.empty()) << made.errors.front();
      ASSERT_EQ(made.archives.size(), 1u);
      opened_[venue] = made.archives[0];
    }
  }

  void TearDown() override {
    if (oldRuntime_)
      ::setenv("XDG_RUNTIME_DIR", oldRuntime_->c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    fs::remove_all(tmp_, ec);
  }

  // The entries of an archive with their unpacked bytes, as our reader gives them.
  Contents ArchiveContents(const fs::path& archive, const fs::path& scratch) {
    fs::remove_all(scratch);
    ArchiveResult r = archiver_.ExtractAll(archive, scratch);
    EXPECT_TRUE(r.ok) << archive << ": " << r.error;
    EXPECT_TRUE(r.skipped.empty());
    Contents contents = FolderContents(scratch);
    fs::remove_all(scratch);
    return contents;
  }

  fs::path tmp_;
  std::optional<std::string> oldRuntime_;
  LzhArchiver archiver_;
  std::map<std::string, fs::path> opened_;
};

TEST_F(ConcurrentArchiveRuns, EachArchiveHoldsExactlyTheFilesOfItsRuns) {
  struct Case {
    const char* what;
    std::vector<const char*> saved;                            // odds folders saved at once
    std::map<std::string, std::vector<const char*>> expected;  // archive -> odds folders it holds
  };
  const std::vector<Case> cases = {
      {"two venues into one save folder",
       {"tokyo", "kyoto"},
       {{"東京19991024.lzh", {"tokyo"}}, {"京都19991024.lzh", {"kyoto"}}}},
      {"two halves of one venue's day into one archive",
       {"tokyo-early", "tokyo-late"},
       {{"東京19991024.lzh", {"tokyo-early", "tokyo-late"}}}},
  };
  constexpr int kRounds = 4;
  std::map<std::string, Contents> openedContents;
  for (const auto& [venue, archive] : opened_) openedContents[venue] = ArchiveContents(archive, tmp_ / "check");

  for (const Case& c : cases) {
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
      const fs::path base = tmp_ / "rounds" / (std::to_string(&c - cases.data()) + "-" + std::to_string(round));
      const fs::path saveDir = base / "save";
      fs::create_directories(base);
      {
        GatedProcesses runs;
        for (const char* odds : c.saved)
          runs.StartProgram(std::string("save ") + odds,
                            {TW_CLI_PROGRAM, "archive", "save", "--odds-dir", (tmp_ / "odds" / odds).string(),
                             "--save-dir", saveDir.string()},
                            base / (std::string(odds) + ".err"));
        // Openings of other archives, each into a save folder of its own, through the same user's
        // LZH work folder as the saves.
        for (const auto& [venue, archive] : opened_) {
          const fs::path openDir = base / ("open-" + venue);
          const fs::path from = archive;
          runs.Start("open " + venue, [openDir, from] {
            SavedOddsFolders folders;
            folders.SaveDir = openDir;
            folders.WorkDir = DefaultLzhWorkFolder();
            LzhArchiver archiver;
            return ExtractArchive(folders, archiver, from).ok ? 0 : 1;
          });
        }
        runs.Open();
        for (const auto& [what, status] : runs.Wait()) {
          std::string err;
          for (const char* odds : c.saved)
            if (what == std::string("save ") + odds) err = ReadAll(base / (std::string(odds) + ".err"));
          EXPECT_EQ(status, 0) << what << "\n" << err;
        }
      }

      std::set<std::string> archives{"Tmp"};
      for (const auto& [name, folders] : c.expected) {
        archives.insert(name);
        Contents expected;
        for (const char* odds : folders) expected.merge(SavedContents(tmp_ / "odds" / odds));
        const Contents held = ArchiveContents(saveDir / name, tmp_ / "check");
        std::vector<std::string> foreign, differing, missing;
        for (const auto& [entry, bytes] : held) {
          auto it = expected.find(entry);
          if (it == expected.end())
            foreign.push_back(entry);
          else if (it->second != bytes)
            differing.push_back(entry);
        }
        for (const auto& [entry, bytes] : expected)
          if (!held.count(entry)) missing.push_back(entry);
        EXPECT_EQ(foreign, std::vector<std::string>{}) << name << " holds files of another run";
        EXPECT_EQ(differing, std::vector<std::string>{}) << name << " holds other bytes than the files saved";
        EXPECT_EQ(missing, std::vector<std::string>{}) << name << " lacks files of its runs";
      }
      // Nothing else was left in the save folder: no half-written archive, no temporary file.
      EXPECT_EQ(Names(saveDir), archives);
      for (const auto& [venue, contents] : openedContents)
        EXPECT_TRUE(FolderContents(base / ("open-" + venue) / "Tmp") == contents) << "opening " << venue;
      // Every run cleared its work away.
      EXPECT_EQ(Names(DefaultLzhWorkFolder()), std::set<std::string>{});
    }
  }
}

}  // namespace
}  // namespace tw
