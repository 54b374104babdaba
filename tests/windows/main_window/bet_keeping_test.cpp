// The unsaved bet list of frmMain survives a killed process: the next start offers it back once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "kept_bets_rows.h"
#include "platform/fake/fake_platform.h"
#include "windows/main_window/main_window_model.h"

namespace tw {
namespace {
namespace fs = std::filesystem;

// The helper process, killed with SIGKILL as soon as it has reported `killAfter` bets kept: the
// kill lands wherever it is then, in the middle of a later write or between two.
int RunHelperAndKill(const fs::path& home, int bets, int killAfter, const std::string& money) {
  // The child's stdout goes into `out`, so its "kept N" lines can be read here. `in` feeds the
  // child's stdin, and holding its write end open keeps the helper waiting on getline until it is
  // killed.
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  int in[2];
  EXPECT_EQ(::pipe(in), 0);
  const std::string count = std::to_string(bets);
  const pid_t pid = ::fork();
  // In the child, _exit after a failed execl ends it with 127 without running the test process's
  // teardown.
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::close(in[1]);
    ::close(out[0]);
    ::execl(TW_KEEPING_HELPER, TW_KEEPING_HELPER, home.c_str(), count.c_str(), money.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  // The unused pipe ends are closed first, so fgets sees end of file if the helper dies or exits
  // before reporting.
  FILE* fromChild = ::fdopen(out[0], "r");
  const std::string awaited = "kept " + std::to_string(killAfter) + "\n";
  char line[64];
  bool seen = false;
  while (!seen && std::fgets(line, sizeof line, fromChild) != nullptr) seen = awaited == line;
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::fclose(fromChild);
  ::close(in[1]);
  EXPECT_TRUE(seen) << "the helper never reported " << awaited;
  // Returns the signal that ended the helper, or -1 when it exited normally.
  return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

class BetKeeping : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep each test's keep file in its own folder.
    home = fs::temp_directory_path() / ("tw_keeping_" + std::to_string(::getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home);
    fs::create_directories(home);
  }
  void TearDown() override { fs::remove_all(home); }

  // A start of frmMain on the folder, answering the question (if one comes) with `answer`.
  struct Start {
    // The queued answer is the reply to the restore question. StartKeepingBets is what asks it,
    // after the model is built.
    explicit Start(const fs::path& home, MessageResult answer = MessageResult::Yes) {
      state.programFolder = home;
      state.settings.Money = "1000";
      state.mainWindow.statusPanels = BuildStatusPanels("5月12日 (日)", "5.0.6");
      platform.dialogs.messageAnswers = {answer};
      frm = std::make_unique<MainWindowModel>(state, services, more);
      frm->StartKeepingBets();
    }
    FakePlatform platform;
    AppState state;
    AppServices services{platform.dialogs, platform.clock, platform.help, {}, {}, {}};
    MainWindowServices more{platform.beeper, platform.progress, platform.archiver, platform.shell};
    std::unique_ptr<MainWindowModel> frm;
  };

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path home;
};

TEST_F(BetKeeping, AKilledProcessesBetsComeBackWhenTheUserSaysYes) {
  // The helper adds three bets of 700 yen and is killed after reporting the third.
  EXPECT_EQ(RunHelperAndKill(home, 3, 3, "700"), SIGKILL);
  Start next(home);
  ASSERT_EQ(next.platform.dialogs.messages.size(), 1u);
  EXPECT_EQ(next.platform.dialogs.messages[0].text, KeptBetsQuestion(3));
  const BetList& list = next.frm->Bets().List();
  ASSERT_EQ(list.Size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.At(i).first, KeptHorse(i));
    EXPECT_EQ(list.At(i).amount, "700");
    EXPECT_EQ(list.At(i).caption, kKeptRace.caption);
  }
  EXPECT_EQ(next.state.mainWindow.statusPanels[2].text, "　　３枚");
  // The status panels show the restored totals: three tickets and 3 × 700 = 2,100 yen.
  EXPECT_EQ(next.state.mainWindow.statusPanels[3].text, "　　　２，１００円");
}

TEST_F(BetKeeping, NoDiscardsTheKilledProcessesBetsForGood) {
  RunHelperAndKill(home, 2, 2, "100");
  {
    Start next(home, MessageResult::No);
    EXPECT_EQ(next.platform.dialogs.messages.size(), 1u);
    EXPECT_TRUE(next.frm->Bets().List().Empty());
  }
  // After a No, a later start finds nothing to offer and the folder is left empty.
  Start later(home);
  EXPECT_TRUE(later.platform.dialogs.messages.empty());
  EXPECT_TRUE(fs::is_empty(home));
}

TEST_F(BetKeeping, AKillInTheMiddleOfWritingLeavesTheLastWholeList) {
  // Out of 120 bets, the kill comes after 1, 25 or 90 are reported, so it may land inside a later
  // write. Each round ends with an empty folder, so the next round starts clean.
  for (const int killAfter : {1, 25, 90}) {
    SCOPED_TRACE(killAfter);
    RunHelperAndKill(home, 120, killAfter, "100");
    Start next(home);
    const BetList& list = next.frm->Bets().List();
    // At least the reported count comes back and no more than were added, each in its added order.
    ASSERT_GE(list.Size(), static_cast<std::size_t>(killAfter));
    ASSERT_LE(list.Size(), 120u);
    for (std::size_t i = 0; i < list.Size(); ++i) ASSERT_EQ(list.At(i).first, KeptHorse(static_cast<int>(i)));
    EXPECT_EQ(Names(), std::vector<std::string>{kKeptBetsFileName});  // a cut-short write left nothing
    next.frm->EndKeepingBets();
    EXPECT_TRUE(fs::is_empty(home));
  }
}

TEST_F(BetKeeping, ANormalEndKeepsTodaysRule) {
  {
    Start first(home);
    first.frm->Bets().AddBet(kKeptRace, kWin, "5", "", "", "2.0");
    first.frm->UpdateBetTotals();
    EXPECT_TRUE(fs::exists(home / kKeptBetsFileName));
    // Ending normally removes the keep file, so the next start asks nothing.
    first.frm->EndKeepingBets();  // the main window's close
    EXPECT_FALSE(fs::exists(home / kKeptBetsFileName));
  }
  Start next(home);
  EXPECT_TRUE(next.platform.dialogs.messages.empty());
  EXPECT_TRUE(next.frm->Bets().List().Empty());
}

TEST_F(BetKeeping, EveryChangeOfTheListIsKept) {
  Start run(home);
  MainWindowModel& frm = *run.frm;
  for (int i = 0; i < 3; ++i) frm.Bets().AddBet(kKeptRace, kWin, KeptHorse(i), "", "", "2.0");
  frm.UpdateBetTotals();
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // Each step must change the bet list; the ASSERT_NE below proves that it did. After every step
  // the file is read back and must match the list as it is now.
  const std::vector<Step> steps = {
      {"check box", [&] { frm.SetChecked(0, true); }},
      {"double click", [&] { frm.DoubleClickRow(1); }},
      {"amount menu", [&] { frm.Run(MainCommand::Amount4); }},
      {"investment", [&] { frm.Run(MainCommand::InvestEvenly); }},
      {"行取消",
       [&] {
         frm.SetChecked(2, true);
         frm.Run(MainCommand::DeleteRow);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const BetList before = frm.Bets().List();
    step.change();
    ASSERT_NE(frm.Bets().List().Rows(), before.Rows());
    // Read back as the next start would.
    BetList kept;
    FakeDialogs yes;
    // A fresh reader with its own dialogs reads the file the way a new start would.
    KeptBets reader(home);
    ASSERT_TRUE(reader.Start(kept, yes));
    EXPECT_EQ(kept.Rows(), frm.Bets().List().Rows());
  }
  // The new, empty list removes the keep file.
  frm.Run(MainCommand::NewBetList);  // 新規作成: an empty list leaves nothing to offer
  EXPECT_FALSE(fs::exists(home / kKeptBetsFileName));
}

}  // namespace
}  // namespace tw
