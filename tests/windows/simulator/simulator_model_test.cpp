// The simulator window's model: the form is a rule, a run off the user-interface thread gives the
// report that RunSimulation gives, faults are one status line, rules are opened and saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fixture/season_archives.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/lzh/lzh_archiver.h"
#include "windows/simulator/simulator_model.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Each test builds its own model and dialogs, but all tests share one season folder under root_,
// written once for the suite.
class SimulatorModelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id in the name keeps concurrent runs apart, and remove_all clears anything an
    // earlier run left behind.
    root_ = new fs::path(fs::temp_directory_path() / ("tw_simulator_model_" + std::to_string(::getpid())));
    fs::remove_all(*root_);
    fixture::DayOptions first;
    first.date = "20260103";
    first.venues = {5, 9};
    first.seed = 31;
    LzhArchiver archiver;
    fixture::WriteSeasonArchives(first, 2, *root_ / "season", archiver);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete root_;
  }
  // A heap pointer, because the path is set in SetUpTestSuite and must last until
  // TearDownTestSuite deletes it.
  static fs::path* root_;
  FakeDialogs dialogs_;
};
fs::path* SimulatorModelTest::root_ = nullptr;

TEST_F(SimulatorModelTest, TheFormIsARuleAndARunGivesTheSimulationsReport) {
  SimulatorModel model(dialogs_);
  EXPECT_TRUE(model.Commands().Enabled(SimulatorCommand::Run));
  EXPECT_FALSE(model.Commands().Enabled(SimulatorCommand::Stop));
  SimulatorForm& f = model.Form();
  // Only Win is switched on here, yet the rule below also lists Quinella, so a fresh form must
  // already have Quinella set.
  f.pools[static_cast<std::size_t>(BetPool::Win)] = true;
  f.popularity = "1-3";
  f.odds = "-30";
  f.stake = 0;
  f.amount = "200";
  f.folder = (*root_ / "season").string();
  std::string error;
  const std::optional<SimulationRule> rule = model.Rule(&error);
  ASSERT_TRUE(rule) << error;
  EXPECT_EQ(rule->pools, (std::vector<BetPool>{BetPool::Win, BetPool::Quinella}));
  EXPECT_EQ(rule->amount, 200);

  // Run returns false for every command here except Close at the end, which returns true.
  EXPECT_FALSE(model.Run(SimulatorCommand::Run));
  // The run goes off the user-interface thread, so right after the call the model is Running and
  // only Stop is enabled.
  EXPECT_EQ(model.Current(), SimulatorModel::State::Running);
  EXPECT_FALSE(model.Commands().Enabled(SimulatorCommand::Run));
  EXPECT_TRUE(model.Commands().Enabled(SimulatorCommand::Stop));
  // Wait blocks until the run ends, and on failure the status line says why.
  ASSERT_EQ(model.Wait(), SimulatorModel::State::Finished) << model.Status();
  ASSERT_TRUE(model.Report());
  EXPECT_EQ(model.Done(), 4);
  EXPECT_EQ(model.Total(), 4);

  // The same rule straight through the simulation.
  class Quiet : public Progress {
    // Every progress callback does nothing, so the direct run differs from the model's run only in
    // what it shows.
    void Open() override {}
    void SetLabel(const std::string&) override {}
    void SetMaximum(int) override {}
    void SetValue(int) override {}
    void OfferCancel(std::function<void()>) override {}
    void Close() override {}
  } quiet;
  const SimReport direct = RunSimulationFromArchives(*rule, f.folder, quiet, {});
  const SimReport& shown = *model.Report();
  EXPECT_EQ(shown.total.bets, direct.total.bets);
  EXPECT_EQ(shown.total.payout, direct.total.payout);
  EXPECT_GT(shown.total.bets, 0);

  const auto rows = model.SummaryRows();
  // One total row comes first, then one row per month, then one row per pool, so the last row
  // belongs to the last pool, Quinella (馬連).
  ASSERT_EQ(rows.size(), 1 + shown.byMonth.size() + shown.byPool.size());
  EXPECT_EQ(rows[0][0], "合計");
  EXPECT_EQ(rows[0][2], std::to_string(shown.total.bets));
  EXPECT_EQ(rows.back()[0].rfind("馬連", 0), 0u);
  EXPECT_EQ(model.BetRows().size(), shown.bets.size());
  EXPECT_EQ(model.BetRows()[0].size(), SimulatorModel::BetHeaders().size());
  EXPECT_EQ(model.Status().rfind("回収率 ", 0), 0u);
}

TEST_F(SimulatorModelTest, FaultsAreOneStatusLineAndRulesOpenAndSave) {
  SimulatorModel model(dialogs_);
  model.Form().amount = "150";
  model.Form().folder = (*root_ / "season").string();
  // A bad amount never starts a run: the state stays Idle and the rule's fault becomes the status
  // line, as the next check shows.
  model.Run(SimulatorCommand::Run);
  EXPECT_EQ(model.Current(), SimulatorModel::State::Idle);
  EXPECT_EQ(model.Status(), "ルールの誤り: line 6: stake: '150' is not a multiple of 100 yen");
  model.Form().amount = "100";
  // A rule that parses still fails when the archive folder does not exist.
  model.Form().folder = (*root_ / "none").string();
  model.Run(SimulatorCommand::Run);
  EXPECT_EQ(model.Current(), SimulatorModel::State::Idle);
  EXPECT_EQ(model.Status().rfind("保存オッズのフォルダがありません", 0), 0u);

  // A rule file read into the form writes the same rule back.
  const fs::path file = *root_ / "rule.txt";
  {
    std::ofstream out(file);
    out << "name = 穴の三連複\npools = wide, trio\nvalue = 1.3\nodds = 20-\nmarks = ◎▲\nmodel = ana\n"
           "fair = discounted\nstake = kelly 0.25\nbankroll = 50000\ncap = 2000\n";
  }
  // The fake dialog answers the next open-file request with this path.
  dialogs_.openFileAnswers.push_back(file.string());
  model.Run(SimulatorCommand::OpenRule);
  std::string error;
  const std::optional<SimulationRule> rule = model.Rule(&error);
  ASSERT_TRUE(rule) << error;
  // Reading the file into the form and building the rule from it gives the same rule as reading
  // the file directly.
  EXPECT_EQ(*rule, ReadRuleFile(file.string()));
  EXPECT_EQ(model.Form().folder, (*root_ / "none").string());  // the folder stays
  model.Form().cap = "3000";
  // No save dialog answer is queued, so saving writes to the path the rule was opened from.
  model.Run(SimulatorCommand::SaveRule);  // over the file it came from
  EXPECT_EQ(ReadRuleFile(file.string()).raceCap, 3000);

  // A path that cannot be read leaves exactly one message box and no status change.
  dialogs_.openFileAnswers.push_back((*root_ / "missing.txt").string());
  model.Run(SimulatorCommand::OpenRule);
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1u);
  EXPECT_NE(dialogs_.MessageTexts()[0].find("cannot be read"), std::string::npos);
  EXPECT_TRUE(model.Run(SimulatorCommand::Close));
}

}  // namespace
}  // namespace tw
