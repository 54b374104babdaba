// frmMain as a headless window over the bundled demo day, with scripted platform services.
#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "analysis/history/archive_history.h"
#include "analysis/history/odds_history.h"
#include "analysis/value/fair_odds.h"
#include "automation/gate/automation_gate.h"
#include "automation/pat_driver/pat_driver_fake.h"
#include "base/text/cp932.h"
#include "bets/bet_totals.h"
#include "patdata/readers/text_functions.h"
#include "patdata/saved/saved_odds.h"
#include "platform/fake/fake_platform.h"
#include "platform/lzh/lzh_archiver.h"
#include "program/startup.h"
#include "windows/main_window/main_commands.h"
#include "windows/main_window/main_window_model.h"
#include "windows/race_card/race_card_model.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MainWindowModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("tw_frmmain_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_ / "bet");
    state_.programFolder = home_;
    state_.settings.PatDir() = state_.PatDir = std::string(TW_DEMO_DIR) + "/";
    state_.settings.OddsDir() = state_.OddsDir = std::string(TW_DEMO_DIR) + "/";
    state_.settings.PatBet() = (home_ / "bet").string() + "/";
    state_.settings.KsInfo = 1;
    state_.settings.Money = "100";
    state_.VersionText = "5.0.6";
    state_.mainWindow.statusPanels = BuildStatusPanels("5月12日 (日)", "5.0.6");
    state_.mainWindow.combo2Items = Combo2Items();
    state_.mainWindow.combo2Index = 0;
    more_.ShowSettingsDialog = [this] { calls_.push_back("settings"); };
    more_.ShowDayVerification = [this](const DayVerificationContent& w) { calls_.push_back("batch:" + w.caption); };
    more_.ShowRaceCard = [this] { calls_.push_back("card:" + frm_->Race().RaceKey); };
    more_.CloseRaceCard = [this] { calls_.push_back("close card"); };
    frm_ = std::make_unique<MainWindowModel>(state_, services_, more_);
    frm_->SetChangeListener([this](MainWindowChange) { ++changes_; });
  }
  void TearDown() override { fs::remove_all(home_); }

  // The meeting caption of the demo's first meeting and its index in Combo1.
  void ChooseFirstMeetingAndRace(int race) {
    frm_->LoadMeetingList();
    ASSERT_GE(state_.mainWindow.combo1Items.size(), 2u);
    frm_->SelectMeeting(1);
    frm_->SelectRace(race);
  }

  fs::path home_;
  FakePlatform platform_;
  AppState state_;
  AppServices services_{platform_.dialogs, platform_.clock, platform_.help, {}, {}, {}};
  MainWindowServices more_{platform_.beeper, platform_.progress, platform_.archiver, platform_.shell};
  std::unique_ptr<MainWindowModel> frm_;
  std::vector<std::string> calls_;
  int changes_ = 0;
};

TEST(RaceKey, VenueCodeDayDigitAndHexRace) {
  EXPECT_EQ(RaceKeyFor("中山５日", 10), VenueCode("中山") + "5A");
  EXPECT_EQ(RaceKeyFor("東京７日", 1), VenueCode("東京") + "71");
  EXPECT_EQ(RaceKeyFor("東京７日", 12), VenueCode("東京") + "7C");
  EXPECT_EQ(RaceKeyFor("開催馬場", 3), "");
  EXPECT_EQ(RaceKeyFor("東京７日", 13), "");
  EXPECT_EQ(RaceKeyFor("東", 1), "");
}

TEST_F(MainWindowModelTest, ChoosingAMeetingResetsTheRaceAndARaceLoadsIt) {
  ChooseFirstMeetingAndRace(10);
  const std::string caption = state_.mainWindow.combo1Items[1];
  EXPECT_EQ(frm_->Race().RaceKey, RaceKeyFor(caption, 10));
  EXPECT_TRUE(frm_->Race().WakLoaded);
  EXPECT_NE(frm_->RaceText().find(RaceKeyFor(caption, 10)), std::string::npos);
  EXPECT_NE(frm_->RaceText().find(std::to_string(frm_->Race().RunnerCount) + "頭"), std::string::npos);
  EXPECT_EQ(state_.mainWindow.combo2Index, 10);
  // The loaded race is shown on the race card; choosing the meeting closed the previous one first.
  EXPECT_EQ(calls_, (std::vector<std::string>{"close card", "card:" + RaceKeyFor(caption, 10)}));

  // Another meeting: the race selector goes back to "発走", nothing is loaded, the card closes.
  const std::string loaded = frm_->Race().RaceKey;
  calls_.clear();
  frm_->SelectMeeting(2);
  EXPECT_EQ(calls_, (std::vector<std::string>{"close card"}));
  EXPECT_EQ(state_.mainWindow.combo2Index, 0);
  EXPECT_EQ(frm_->Race().RaceKey, loaded);

  // Refreshing the meetings never keeps a race number of the old list.
  frm_->SelectRace(3);
  frm_->Run(MainCommand::RefreshMeetings);
  EXPECT_EQ(state_.mainWindow.combo1Index, 0);
  EXPECT_EQ(state_.mainWindow.combo2Index, 0);
  EXPECT_EQ(frm_->RaceText(), "");
  // The meeting list is read behind the progress window, which is closed again.
  EXPECT_NE(std::find(platform_.progress.labels.begin(), platform_.progress.labels.end(), "開催情報を読込み中"),
            platform_.progress.labels.end());
  EXPECT_FALSE(platform_.progress.isOpen);

  // A race while no meeting is chosen does nothing.
  frm_->SelectRace(5);
  EXPECT_EQ(frm_->Race().RaceKey, RaceKeyFor(state_.mainWindow.combo1Items[2], 3));
  EXPECT_TRUE(platform_.dialogs.messages.empty());
}

TEST_F(MainWindowModelTest, AMeetingWhoseFilesVanishedGivesAMessageAndKeepsTheBets) {
  frm_->LoadMeetingList();
  frm_->Bets().AddBet(BetRace{"東京", "11", "x"}, "馬連", "3", "7", "", "12.3");
  state_.OddsDir = (home_ / "empty").string() + "/";
  frm_->SelectMeeting(1);
  frm_->SelectRace(4);
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_NE(platform_.dialogs.messages[0].text.find("ファイルが見つかりません"), std::string::npos);
  EXPECT_EQ(frm_->RaceText(), "");
  EXPECT_EQ(frm_->Bets().List().Size(), 1u);
}

// A file of the chosen race that is cut short or still unwritten is not shown as real: the race
// loads without it and the status bar names it.
TEST_F(MainWindowModelTest, ARaceWithIncompleteFilesLoadsWithoutThemAndTheStatusBarNamesThem) {
  frm_->LoadMeetingList();
  frm_->SelectMeeting(1);
  const std::string key = RaceKeyFor(state_.mainWindow.combo1Items[1], 10);
  auto cutToAThird = [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 3); };
  auto zeroBody = [](const std::string& bytes) { return bytes.substr(0, 142) + std::string(bytes.size() - 142, '\0'); };
  struct Case {
    std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>> spoil;  // prefix, change
    std::string notice;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"Uo-", cutToAThird}}, "ファイルが不完全です: Uo-" + key + ".jra"},
      {{{"So-", zeroBody}}, "ファイルが不完全です: So-" + key + ".jra"},
      {{{"De-", cutToAThird}, {"Yo-", zeroBody}}, "ファイルが不完全です: De-" + key + ".jra、Yo-" + key + ".jra"},
  };
  const fs::path odds = home_ / "odds";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    fs::remove_all(odds);
    fs::create_directories(odds);
    for (const auto& entry : fs::directory_iterator(TW_DEMO_DIR))
      fs::copy_file(entry.path(), odds / entry.path().filename());
    for (const auto& [prefix, change] : c.spoil) {
      const fs::path file = odds / (prefix + key + ".jra");
      const std::string bytes = change(ReadAll(file));
      std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    state_.OddsDir = odds.string() + "/";
    frm_->SelectRace(10);
    EXPECT_EQ(frm_->RaceNotice(), c.notice);
    EXPECT_EQ(state_.mainWindow.raceNotice, c.notice);
    // The race is loaded all the same, without the incomplete files.
    EXPECT_TRUE(frm_->Race().WakLoaded);
    EXPECT_NE(frm_->RaceText().find(key), std::string::npos);
    for (const auto& [prefix, change] : c.spoil) {
      const bool loaded = prefix == "De-"   ? frm_->Race().DenLoaded
                          : prefix == "Uo-" ? frm_->Race().UmaLoaded
                          : prefix == "So-" ? frm_->Race().TanLoaded
                                            : frm_->Race().Fuk3Loaded;
      EXPECT_FALSE(loaded) << prefix;
    }
    EXPECT_TRUE(platform_.dialogs.messages.empty());
  }
  // A new meeting list leaves no word of the race before.
  frm_->LoadMeetingList();
  EXPECT_EQ(state_.mainWindow.raceNotice, "");
}

// Every race opening closes the windows of the race shown before its readers are replaced, and
// the race card follows: filled with the new race, emptied when its files are missing; then no
// bet can be added under a race that is not there.
TEST_F(MainWindowModelTest, OpeningARaceClosesTheWindowsOfTheOldOneAndARaceWithoutFilesTakesNoBet) {
  more_.CloseRaceWindows = [this] { calls_.push_back("close windows:" + frm_->Race().RaceKey); };
  ChooseFirstMeetingAndRace(10);
  const std::string caption = state_.mainWindow.combo1Items[1];
  const std::string race10 = RaceKeyFor(caption, 10), race11 = RaceKeyFor(caption, 11);
  calls_.clear();
  frm_->SelectRace(11);
  EXPECT_EQ(calls_, (std::vector<std::string>{"close windows:" + race10, "card:" + race11}));
  ASSERT_TRUE(frm_->AddBet("馬連", "3", "7", "", "12.3"));
  EXPECT_EQ(frm_->Bets().List().At(0).race, "11");

  // The files of race 4 are missing: the windows of race 11 close, the race card is emptied.
  calls_.clear();
  state_.OddsDir = (home_ / "empty").string() + "/";
  frm_->SelectRace(4);
  EXPECT_EQ(calls_, (std::vector<std::string>{"close windows:" + race11, "card:" + RaceKeyFor(caption, 4)}));
  EXPECT_FALSE(frm_->Race().WakLoaded);
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_NE(platform_.dialogs.messages[0].text.find("ファイルが見つかりません"), std::string::npos);
  EXPECT_FALSE(frm_->AddBet("馬連", "3", "7", "", "12.3"));
  EXPECT_EQ(frm_->Bets().List().Size(), 1u);
}

// Reading the meeting list reads the odds files into readers of its own: the race on the race
// card stays the current one, and its bets keep their race.
TEST_F(MainWindowModelTest, RefreshingTheMeetingsKeepsTheShownRaceCurrent) {
  ChooseFirstMeetingAndRace(10);
  const std::string shown = frm_->Race().RaceKey;
  const std::string win = frm_->Race().CurWak->Tan(1);
  frm_->Run(MainCommand::RefreshMeetings);
  EXPECT_EQ(frm_->Race().RaceKey, shown);
  EXPECT_TRUE(frm_->Race().WakLoaded);
  EXPECT_EQ(frm_->Race().CurWak->Tan(1), win);
  ASSERT_TRUE(frm_->AddBet("単勝", "1", "", "", win));
  EXPECT_EQ(frm_->Bets().List().At(0).race, "10");
}

TEST_F(MainWindowModelTest, BetsAmountsAndSavingTheBetFile) {
  frm_->StartKeepingBets();
  ChooseFirstMeetingAndRace(11);
  frm_->PressKeypad(kClearKey);
  for (int key : {5, 0}) frm_->PressKeypad(key);
  EXPECT_EQ(frm_->Bets().Amount().Text(), "5000");
  EXPECT_EQ(state_.settings.Money, "5000");
  EXPECT_EQ(FindMenuItem(state_.mainWindow.menus, MainCommand::Amount2)->caption, "5100");

  frm_->AddBet("馬連", "7", "3", "", "12.3");
  frm_->AddBet("単勝", "5", "", "", "4.5");
  frm_->UpdateBetTotals();
  frm_->SetSelection({1});
  frm_->Run(MainCommand::Amount1);  // the selected row gets the first amount caption
  EXPECT_EQ(frm_->Bets().List().At(1).amount, "5000");
  frm_->DoubleClickRow(0);
  EXPECT_TRUE(frm_->Bets().List().At(0).checked);
  EXPECT_TRUE(frm_->RightClickList());
  EXPECT_EQ(state_.mainWindow.statusPanels[2].text, frm_->Bets().Status().count);
  EXPECT_NE(state_.mainWindow.statusPanels[2].text, "合計BET");

  const std::string date = frm_->MeetingDate();
  ASSERT_EQ(date.size(), 8u);
  EXPECT_TRUE(fs::exists(home_ / kKeptBetsFileName));
  EXPECT_FALSE(frm_->Run(MainCommand::SaveBets));
  const fs::path file = home_ / "bet" / (date.substr(2) + "01.bet");
  ASSERT_TRUE(fs::exists(file)) << file;
  EXPECT_EQ(frm_->Message(), "買目を保存しました: " + date.substr(2) + "01.bet");  // for the status bar
  EXPECT_FALSE(fs::exists(home_ / kKeptBetsFileName));                             // saved: nothing left to offer back
  const std::string text = FromCp932(ReadAll(file));
  EXPECT_NE(text.find("馬連   03-07"), std::string::npos) << text;
  EXPECT_TRUE(frm_->Bets().List().Empty());
  EXPECT_EQ(state_.mainWindow.statusPanels[2].text, "合計BET");
  EXPECT_EQ(state_.mainWindow.statusPanels[3].text, "合計金額");
  EXPECT_FALSE(frm_->RightClickList());
}

// 投票額 "ケリー基準の金額": the bets of the race on show get bankroll × fraction × f* rounded down to
// 100 yen, f* = (p·odds − 1)/(odds − 1) with p from the settings' model and the odds the row shows;
// bets of another race, of the place pool, without an edge or with a stake below 100 yen keep theirs,
// a stake above the largest amount is held to it, and only marked rows change when there are marks.
TEST_F(MainWindowModelTest, KellyAmountsFollowTheBankrollOfTheRaceOnShow) {
  ChooseFirstMeetingAndRace(3);
  frm_->PressKeypad(kClearKey);
  frm_->PressKeypad(5);
  ASSERT_TRUE(frm_->AddBet("単勝", "3", "", "", "99.9"));  // row 0: another race
  frm_->SelectRace(10);
  ASSERT_TRUE(frm_->Race().WakLoaded);
  ASSERT_TRUE(frm_->AddBet("単勝", "3", "", "", "99.9"));    // row 1: an edge
  ASSERT_TRUE(frm_->AddBet("単勝", "3", "", "", "1.1"));     // row 2: no edge at these odds
  ASSERT_TRUE(frm_->AddBet("馬連", "7", "3", "", "999.9"));  // row 3: an edge
  ASSERT_TRUE(frm_->AddBet("複勝", "3", "", "", "99.9"));    // row 4: no fair odds for the place pool
  frm_->UpdateBetTotals();
  const BetList& list = frm_->Bets().List();
  ASSERT_EQ(list.Size(), 5u);
  for (std::size_t i = 0; i < list.Size(); ++i) ASSERT_EQ(list.At(i).amount, "500") << i;

  // Without a bankroll there is nothing to stake.
  EXPECT_FALSE(frm_->Enabled(MainCommand::KellyAmounts));

  state_.settings.FairModel = 1;
  state_.settings.Bankroll = 1'000'000;
  state_.settings.KellyFraction = 0.25;
  const RaceValue value = RaceValue::FromRace(frm_->Race(), {FinishModel::Discounted, kDefaultGamma, kDefaultDelta});
  const double pWin = value.Win()[2].p;
  const double pPair = value.Find(ValuePool::UmaRen, 3, 7)->p;
  ASSERT_GT(pWin * 99.9, 1.0);
  ASSERT_LT(pWin * 1.1, 1.0);
  ASSERT_GT(pPair * 999.9, 1.0);
  const auto kelly = [](double p, double odds, double bankroll, double fraction) {
    const double yen = fraction * (p * odds - 1) / (odds - 1) * bankroll;
    return std::to_string(static_cast<long long>(yen / 100) * 100);
  };
  ASSERT_TRUE(frm_->Enabled(MainCommand::KellyAmounts));
  frm_->Run(MainCommand::KellyAmounts);
  EXPECT_EQ(list.At(0).amount, "500");
  EXPECT_EQ(list.At(1).amount, kelly(pWin, 99.9, 1e6, 0.25));
  EXPECT_EQ(list.At(2).amount, "500");
  EXPECT_EQ(list.At(3).amount, kelly(pPair, 999.9, 1e6, 0.25));
  EXPECT_EQ(list.At(4).amount, "500");
  EXPECT_NE(list.At(1).amount, "500");
  EXPECT_EQ(frm_->Message(), "ケリー基準: 2件の金額を変更しました（5件中）");
  // The totals follow.
  const long long total = 1500 + std::stoll(list.At(1).amount) + std::stoll(list.At(3).amount);
  EXPECT_EQ(BetTotalAmount(list), total);
  EXPECT_EQ(frm_->Bets().Status().total, [&] {
    BetStatus expected;
    UpdateBetTotals(list, expected);
    return expected.total;
  }());

  // Only the marked row; a stake above the largest amount is held to it.
  state_.settings.Bankroll = 100'000'000'000;
  frm_->SetChecked(3, true);
  frm_->Run(MainCommand::KellyAmounts);
  EXPECT_EQ(list.At(1).amount, kelly(pWin, 99.9, 1e6, 0.25));
  EXPECT_EQ(list.At(3).amount, "999900");
  EXPECT_EQ(frm_->Message(), "ケリー基準: 1件の金額を変更しました（1件中）");

  // A stake below 100 yen keeps the amount.
  frm_->SetChecked(3, false);
  state_.settings.Bankroll = 1000;
  state_.settings.KellyFraction = 0.01;
  frm_->Run(MainCommand::KellyAmounts);
  EXPECT_EQ(list.At(1).amount, kelly(pWin, 99.9, 1e6, 0.25));
  EXPECT_EQ(list.At(3).amount, "999900");
  EXPECT_EQ(frm_->Message(), "ケリー基準: 0件の金額を変更しました（5件中）");
}

// Saving records each bet in the program folder's ledger with the fair odds and value of the race on
// show; the demo day's results settle them when the meeting list is read again, once; starting the
// PAT software over the daily cap asks first.
TEST_F(MainWindowModelTest, SavingRecordsTheLedgerAndTheResultsSettleIt) {
  ChooseFirstMeetingAndRace(10);
  ASSERT_TRUE(frm_->Race().SeiLoaded);
  frm_->PressKeypad(kClearKey);
  for (int key : {1, 0}) frm_->PressKeypad(key);
  frm_->AddBet("単勝", "3", "", "", "4.2");
  frm_->AddBet("馬連", "7", "3", "", "18.6");
  frm_->UpdateBetTotals();
  frm_->Run(MainCommand::SaveBets);
  ASSERT_TRUE(frm_->Bets().List().Empty());

  std::vector<LedgerEntry> all = Ledger(Ledger::FileIn(home_)).All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].race.race, 10);
  EXPECT_EQ(all[0].race.date, frm_->MeetingDate());
  EXPECT_EQ(all[0].amount, 1000);
  EXPECT_TRUE(all[0].fair.has_value());
  EXPECT_TRUE(all[0].value.has_value());
  EXPECT_NEAR(*all[0].value, 4.2 / *all[0].fair, 1e-9);
  EXPECT_TRUE(all[1].fair.has_value());
  EXPECT_EQ(all[0].status, SettleStatus::Open);

  frm_->LoadMeetingList();
  all = Ledger(Ledger::FileIn(home_)).All();
  for (const LedgerEntry& e : all) EXPECT_NE(e.status, SettleStatus::Open) << e.Combination();
  const std::string settledAt = all[0].settledAt;
  frm_->LoadMeetingList();
  EXPECT_EQ(Ledger(Ledger::FileIn(home_)).All()[0].settledAt, settledAt);

  state_.settings.DailyCap = 1500;
  platform_.dialogs.messages.clear();
  platform_.dialogs.messageAnswers.push_back(MessageResult::No);
  EXPECT_FALSE(frm_->ConfirmPatStart());
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_NE(platform_.dialogs.messages[0].text.find("1日の上限 1,500円を 500円超えます（合計 2,000円）"),
            std::string::npos)
      << platform_.dialogs.messages[0].text;
  EXPECT_NE(platform_.dialogs.messages[0].text.find("PATを起動しますか？"), std::string::npos);
  state_.settings.DailyCap = 0;
  EXPECT_TRUE(frm_->ConfirmPatStart());
}

// The amount box is free while typing; the rule applies when the entry is finished, and what the
// menu and the investment buttons use is the finished amount.
TEST_F(MainWindowModelTest, AmountEntriesAreFinishedBeforeTheyAreUsed) {
  frm_->SetAmountText("1000");
  frm_->Bets().AddBet(BetRace{"東京", "11", "x"}, "単勝", "5", "", "", "2.0");
  frm_->UpdateBetTotals();
  frm_->EditAmountText("10");
  EXPECT_EQ(state_.settings.Money, "1000");
  EXPECT_EQ(FindMenuItem(state_.mainWindow.menus, MainCommand::Amount2)->caption, "1100");
  frm_->FinishAmountEntry();
  EXPECT_EQ(frm_->Bets().Amount().Text(), "1000");
  EXPECT_EQ(platform_.beeper.beeps, 1);
  EXPECT_EQ(frm_->Message(),
            "「10」は買えない金額です。金額は100円単位で、100円から999,900円までです。（1000円のままです）");

  frm_->EditAmountText("1550");
  frm_->SetSelection({0});
  frm_->Run(MainCommand::Amount2);  // finishes the entry first: the menu reads 1500, 1600, ...
  EXPECT_EQ(frm_->Bets().List().At(0).amount, "1600");
  EXPECT_EQ(state_.settings.Money, "1500");

  frm_->SetAmountText("999900");
  EXPECT_TRUE(FindMenuItem(state_.mainWindow.menus, MainCommand::Amount1)->enabled);
  EXPECT_EQ(FindMenuItem(state_.mainWindow.menus, MainCommand::Amount2)->caption, "1000000");
  EXPECT_FALSE(FindMenuItem(state_.mainWindow.menus, MainCommand::Amount2)->enabled);  // not sold
  frm_->Run(MainCommand::Amount2);
  EXPECT_EQ(frm_->Bets().List().At(0).amount, "1600");

  frm_->SetChecked(0, true);
  frm_->EditAmountText("2.550");
  frm_->Run(MainCommand::InvestEvenly);  // the budget is the amount in force, 999,900 yen
  EXPECT_EQ(frm_->Bets().List().At(0).amount, "999900");
}

TEST_F(MainWindowModelTest, SavingIntoAMissingFolderKeepsTheList) {
  ChooseFirstMeetingAndRace(1);
  frm_->AddBet("複勝", "2", "", "", "1.5");
  state_.settings.PatBet() = (home_ / "gone").string() + "/";
  frm_->Run(MainCommand::SaveBets);
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_NE(platform_.dialogs.messages[0].text.find("フォルダが見つかりません"), std::string::npos);
  EXPECT_EQ(frm_->Bets().List().Size(), 1u);
}

TEST_F(MainWindowModelTest, InvestmentButtonsAndNewList) {
  ChooseFirstMeetingAndRace(2);
  frm_->SetAmountText("1000");
  frm_->AddBet("単勝", "1", "", "", "2.0");
  frm_->AddBet("単勝", "2", "", "", "4.0");
  frm_->Run(MainCommand::SelectAllRows);  // 選択: every row checked
  frm_->Run(MainCommand::InvestEvenly);   // 平均投資 of the amount box over the checked rows
  long long total = 0;
  for (const auto& row : frm_->Bets().List().Rows()) total += std::stoll(row.amount.empty() ? "0" : row.amount);
  EXPECT_GT(total, 0);
  EXPECT_NE(state_.mainWindow.statusPanels[3].text, "合計金額");
  frm_->Run(MainCommand::NewBetList);
  EXPECT_TRUE(frm_->Bets().List().Empty());
  EXPECT_EQ(state_.mainWindow.statusPanels[3].text, "合計金額");
}

TEST_F(MainWindowModelTest, DeletePatOddsFilesRemovesOnlyThePatFilesOfThePatFolder) {
  const fs::path pat = home_ / "pat";
  fs::create_directories(pat / "De-folder.jra");
  for (const char* name : {"De-571.jra", "zo-571.JRA", "Qo-1.jra", "Uy-a.jra", "Ut-571.jra", "Ks-59471.jra",
                           "Xx-571.jra", "De-571.txt", "notes.txt", "De-.jra"})
    std::ofstream(pat / name) << "x";
  fs::create_symlink(home_ / "bet", pat / "So-link.jra");
  MainWindowModel::DeletePatOddsFiles(pat.string() + "/");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(pat)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"De-571.txt", "De-folder.jra", "So-link.jra", "Xx-571.jra", "notes.txt"}));
  EXPECT_TRUE(fs::is_directory(home_ / "bet"));
  // No files: nothing happens, no message.
  MainWindowModel::DeletePatOddsFiles((home_ / "none").string() + "/");
  EXPECT_TRUE(platform_.dialogs.messages.empty());
}

TEST_F(MainWindowModelTest, CommandsOfLaterReleasesAreDisabledWithAReason) {
  for (MainCommand id : {MainCommand::StartPat, MainCommand::ClosePat, MainCommand::StartPat,
                         MainCommand::FetchVotingOutlineAt9, MainCommand::APatClub, MainCommand::IpatLogin}) {
    SCOPED_TRACE(static_cast<int>(id));
    EXPECT_FALSE(frm_->Enabled(id));
    EXPECT_FALSE(FindMenuItem(state_.mainWindow.menus, id)->tip.empty());
    EXPECT_FALSE(frm_->Run(id));
  }
  EXPECT_FALSE(FindMenu(state_.mainWindow.menus, "IpatMenu")->enabled);
  EXPECT_FALSE(FindMenu(state_.mainWindow.menus, "IpatMenu")->tip.empty());
  for (MainCommand id :
       {MainCommand::SaveBets, MainCommand::NewBetList, MainCommand::DeletePatOdds, MainCommand::MainQuinella,
        MainCommand::LongshotVerifyTrio, MainCommand::LongshotVornText, MainCommand::DeleteAllRows,
        MainCommand::OpenSettings, MainCommand::ShowVersion, MainCommand::Close}) {
    SCOPED_TRACE(static_cast<int>(id));
    EXPECT_TRUE(FindMenuItem(state_.mainWindow.menus, id)->enabled);
  }
  ASSERT_EQ(state_.mainWindow.toolbars.size(), 4u);
  EXPECT_FALSE(state_.mainWindow.toolbars[0][0].enabled);  // a picture only
  EXPECT_TRUE(state_.mainWindow.toolbars[0][1].enabled);
  EXPECT_EQ(state_.mainWindow.toolbars[3][2].tip, "閉じる");
}

TEST_F(MainWindowModelTest, OutsideCommandsRunWhereGiven) {
  int launched = 0;
  more_.extraCommands.push_back({MainCommand::StartSupportProgram, [&] { ++launched; }});
  MainWindowModel frm(state_, services_, more_);
  EXPECT_TRUE(frm.Enabled(MainCommand::StartSupportProgram));
  EXPECT_FALSE(frm.Enabled(MainCommand::StartQuillet));
  frm.Run(MainCommand::StartSupportProgram);
  EXPECT_EQ(launched, 1);
}

// The browser logins come in as outside commands: given, the iPAT menu and "A-PAT CLUB" are
// enabled, without their "later release" tip, and run what was given.
TEST_F(MainWindowModelTest, BrowserLoginsGivenAsOutsideCommandsEnableTheIpatMenu) {
  std::vector<MainCommand> ran;
  for (MainCommand id : {MainCommand::IpatLogin, MainCommand::IpatBalance, MainCommand::APatClub})
    more_.extraCommands.push_back({id, [&ran, id] { ran.push_back(id); }});
  MainWindowModel frm(state_, services_, more_);
  EXPECT_TRUE(FindMenu(state_.mainWindow.menus, "IpatMenu")->enabled);
  EXPECT_TRUE(FindMenuItem(state_.mainWindow.menus, MainCommand::IpatBalance)->tip.empty());
  EXPECT_FALSE(frm.Enabled(MainCommand::IpatInfo));
  for (MainCommand id : {MainCommand::IpatLogin, MainCommand::IpatBalance, MainCommand::APatClub}) {
    EXPECT_TRUE(frm.Enabled(id)) << static_cast<int>(id);
    EXPECT_FALSE(frm.Run(id));
  }
  EXPECT_EQ(ran, (std::vector<MainCommand>{MainCommand::IpatLogin, MainCommand::IpatBalance, MainCommand::APatClub}));
}

// While an automation runs (its waits let the window run commands), the command of another one
// starts nothing and the status bar says why; the other commands go on working. Closing the
// window asks the running one to stop and closes once it has ended.
TEST_F(MainWindowModelTest, AnAutomationCommandIsRefusedWhileAnotherRuns) {
  auto log = std::make_shared<FakePatDriverLog>();
  services_.patDrivers = FakePatDriverMakers(log);
  std::vector<MainCommand> ran;
  for (MainCommand id :
       {MainCommand::IpatLogin, MainCommand::IpatBalance, MainCommand::APatClub, MainCommand::StartSupportProgram})
    more_.extraCommands.push_back({id, [&ran, id] { ran.push_back(id); }});
  AutomationGate gate(platform_.clock, nullptr);
  more_.automations = &gate;
  MainWindowModel frm(state_, services_, more_);
  EXPECT_FALSE(frm.StopAutomationBeforeClosing([] { ADD_FAILURE() << "nothing runs: the window closes now"; }));
  int closes = 0;
  {
    AutomationRun running(gate, "PATを起動しています", "PATの操作を実行中です。終わってからもう一度操作してください。");
    for (MainCommand id : {MainCommand::StartPat, MainCommand::ClosePat, MainCommand::StartPat, MainCommand::ClosePat,
                           MainCommand::FetchVotingOutlineAt9, MainCommand::FetchVotingOutlineAt7,
                           MainCommand::IpatLogin, MainCommand::IpatBalance, MainCommand::APatClub}) {
      SCOPED_TRACE(static_cast<int>(id));
      EXPECT_FALSE(frm.Run(id));
      EXPECT_EQ(frm.Message(), "PATの操作を実行中です。終わってからもう一度操作してください。");
    }
    EXPECT_TRUE(log->calls.empty());
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(platform_.dialogs.messages.empty());  // a word in the status bar, no dialog over the run
    // Not an automation: runs.
    frm.Run(MainCommand::StartSupportProgram);
    EXPECT_EQ(ran, std::vector<MainCommand>{MainCommand::StartSupportProgram});
    // Closing: the run is asked to stop, the window waits for its end.
    EXPECT_TRUE(frm.StopAutomationBeforeClosing([&] { ++closes; }));
    EXPECT_TRUE(platform_.clock.StopRequested());
    EXPECT_EQ(closes, 0);
  }
  EXPECT_EQ(closes, 1);
  frm.Run(MainCommand::StartPat);
  frm.Run(MainCommand::IpatBalance);
  EXPECT_EQ(log->calls, std::vector<std::string>{"PAT50.StartPat(Plain)"});
  EXPECT_EQ(ran, (std::vector<MainCommand>{MainCommand::StartSupportProgram, MainCommand::IpatBalance}));
}

// The PAT commands run ControlPat on the driver of the PAT type, once the drivers are there.
TEST_F(MainWindowModelTest, PatCommandsDriveThePatSoftwareOfThePatType) {
  auto log = std::make_shared<FakePatDriverLog>();
  services_.patDrivers = FakePatDriverMakers(log);
  state_.settings.PatType = 1;
  MainWindowModel frm(state_, services_, more_);
  const std::vector<std::pair<MainCommand, std::string>> cases = {
      {MainCommand::StartPat, "PAT98.StartPat(Plain)"},
      {MainCommand::StartPat, "PAT98.StartPat(Plain)"},
      {MainCommand::FetchVotingOutlineAt9, "PAT98.StartPat(VotingOutlineAt9)"},
      {MainCommand::FetchVotingOutlineAt7, "PAT98.StartPat(VotingOutlineAt7)"},
      {MainCommand::ClosePat, "PAT98.ClosePat"},
      {MainCommand::ClosePat, "PAT98.ClosePat"}};
  for (const auto& [id, call] : cases) {
    SCOPED_TRACE(static_cast<int>(id));
    EXPECT_TRUE(frm.Enabled(id));
    log->calls.clear();
    EXPECT_FALSE(frm.Run(id));
    EXPECT_EQ(log->calls, std::vector<std::string>{call});
  }
  // A PAT type without a driver: disabled, nothing made.
  state_.settings.PatType = 3;
  log->calls.clear();
  EXPECT_FALSE(frm.Enabled(MainCommand::StartPat));
  frm.Run(MainCommand::StartPat);
  EXPECT_TRUE(log->calls.empty());
}

// The support-program button and items, help and the web links go to the launcher.
TEST_F(MainWindowModelTest, SupportProgramsHelpAndWebLinksRunTheLauncher) {
  const std::vector<MainCommand> ids = {
      MainCommand::StartSupportProgram, MainCommand::StartSupportProgram, MainCommand::StartQuillet,
      MainCommand::HelpContents,        MainCommand::HelpContents,        MainCommand::HelpKeywords,
      MainCommand::OpenJraSite,         MainCommand::OpenHomePage,        MainCommand::WriteEmail};
  {
    // Without the window service the programs cannot be looked for, so they are not started.
    MainWindowModel frm(state_, services_, more_);
    for (MainCommand id :
         {MainCommand::StartSupportProgram, MainCommand::StartSupportProgram, MainCommand::StartQuillet}) {
      SCOPED_TRACE(static_cast<int>(id));
      EXPECT_FALSE(frm.Enabled(id));
      EXPECT_FALSE(frm.Run(id));
    }
    EXPECT_FALSE(state_.mainWindow.toolbars[1][2].enabled);
    EXPECT_TRUE(platform_.shell.startedPrograms.empty());
  }
  more_.windows = &platform_.windows;
  state_.settings.PatType = 1;
  MainWindowModel frm(state_, services_, more_);
  for (MainCommand id : ids) {
    SCOPED_TRACE(static_cast<int>(id));
    EXPECT_TRUE(frm.Enabled(id));
    EXPECT_TRUE(FindMenuItem(state_.mainWindow.menus, id)->tip.empty());
    if (const MenuItem* item = FindMenuItem(state_.mainWindow.menus, id)) EXPECT_TRUE(item->enabled);
  }
  EXPECT_TRUE(state_.mainWindow.toolbars[1][2].enabled);
  EXPECT_EQ(state_.mainWindow.toolbars[1][2].tip, "投票支援ソフト");

  // PatType 1: the 98/95 program from the program folder, then its running copy; Quillet's copy.
  std::ofstream(home_ / "marro.exe") << "MZ";
  std::ofstream(home_ / "Quillet.exe") << "MZ";
  const WindowHandle quillet = platform_.windows.AddWindow("Quillet for Excel");
  EXPECT_FALSE(frm.Run(MainCommand::StartSupportProgram));
  ASSERT_EQ(platform_.shell.startedPrograms.size(), 1u);
  EXPECT_EQ(fs::path(platform_.shell.startedPrograms[0].program), home_ / "marro.exe");
  const WindowHandle marro = platform_.windows.AddWindow("Marro SecondEdition");
  frm.Run(MainCommand::StartSupportProgram);
  frm.Run(MainCommand::StartQuillet);
  EXPECT_EQ(platform_.shell.startedPrograms.size(), 1u);
  EXPECT_EQ(platform_.windows.activations, (std::vector<WindowHandle>{marro, quillet}));
  EXPECT_EQ(platform_.windows.searches,
            (std::vector<std::string>{"Marro SecondEdition", "Marro SecondEdition", "Quillet for Excel"}));

  frm.Run(MainCommand::HelpContents);
  frm.Run(MainCommand::HelpContents);
  frm.Run(MainCommand::HelpKeywords);
  EXPECT_EQ(platform_.help.calls, (std::vector<std::string>{"Contents", "Contents", "KeywordIndex"}));

  state_.settings.Web[kWebHomePage] = "https://home.test/tarnwick/";
  frm.Run(MainCommand::OpenJraSite);
  frm.Run(MainCommand::OpenHomePage);
  frm.Run(MainCommand::WriteEmail);
  EXPECT_EQ(
      platform_.shell.openedUrls,
      (std::vector<std::string>{kDefaultWebLinks[kWebJra], "https://home.test/tarnwick/", kDefaultWebLinks[kWebMail]}));
  EXPECT_TRUE(platform_.dialogs.messages.empty());

  // The PAT type 0 program is missing; a link that is not a web or mail address is refused.
  state_.settings.PatType = 0;
  frm.Run(MainCommand::StartSupportProgram);
  state_.settings.Web[kWebJra] = "file:///etc/passwd";
  frm.Run(MainCommand::OpenJraSite);
  EXPECT_EQ(platform_.shell.openedUrls.size(), 3u);
  ASSERT_EQ(platform_.dialogs.messages.size(), 2u);
  EXPECT_EQ(platform_.dialogs.messages[0].text, (home_ / "marro50.exe").string() + " が見つかりません");
  EXPECT_NE(platform_.dialogs.messages[1].text.find("file:///etc/passwd"), std::string::npos);
}

TEST_F(MainWindowModelTest, HelpVersionSettingsAndClose) {
  frm_->Run(MainCommand::HelpContents);
  frm_->Run(MainCommand::HelpKeywords);
  EXPECT_EQ(platform_.help.calls, (std::vector<std::string>{"Contents", "KeywordIndex"}));
  frm_->Run(MainCommand::ShowVersion);
  EXPECT_EQ(platform_.dialogs.MessageTexts(), (std::vector<std::string>{"ﾊﾞｰｼﾞｮﾝ 5.0.6"}));
  frm_->Run(MainCommand::OpenSettings);
  EXPECT_EQ(calls_, (std::vector<std::string>{"settings"}));
  EXPECT_TRUE(frm_->Run(MainCommand::Close));
  EXPECT_TRUE(frm_->Run(MainCommand::Close));
}

TEST_F(MainWindowModelTest, PredictionMenuRunsTheBatchOverTheDayAndShowsTheReport) {
  frm_->LoadMeetingList();
  frm_->Run(MainCommand::MainQuinella);
  // The race card closes before the batch runs.
  EXPECT_EQ(calls_, (std::vector<std::string>{"close card", "batch:本紙予想"}))
      << (platform_.dialogs.messages.empty() ? "" : platform_.dialogs.messages[0].text);
  EXPECT_FALSE(platform_.progress.calls.empty());
  EXPECT_FALSE(platform_.progress.isOpen);
  calls_.clear();
  frm_->Run(MainCommand::LongshotExacta);
  EXPECT_EQ(calls_, (std::vector<std::string>{"close card", "batch:馬の穴"}));
}

// 検証 asks for its archive before anything changes: a cancel keeps the race card, the last batch
// (which the batch window shows and bets from) and its window as they were. The VORN text is
// written from a run of its own.
TEST_F(MainWindowModelTest, CancellingTheVerificationArchiveKeepsTheLastBatch) {
  frm_->LoadMeetingList();
  frm_->Run(MainCommand::MainQuinella);
  const BatchTable* last = frm_->LastBatch();
  ASSERT_NE(last, nullptr);
  const int races = last->BatchCount();
  ASSERT_GT(races, 0);
  calls_.clear();
  for (MainCommand id :
       {MainCommand::MainVerifyQuinella, MainCommand::LongshotVerifyExacta, MainCommand::MainVerifyTrio}) {
    SCOPED_TRACE(static_cast<int>(id));
    frm_->Run(id);
    EXPECT_EQ(frm_->LastBatch(), last);
    EXPECT_EQ(frm_->LastBatch()->BatchCount(), races);
  }
  EXPECT_EQ(platform_.dialogs.openFileRequests.size(), 3u);
  EXPECT_TRUE(calls_.empty()) << calls_.front();
  frm_->Run(MainCommand::LongshotVornText);
  EXPECT_EQ(frm_->LastBatch(), last);
  EXPECT_EQ(frm_->LastBatch()->BatchCount(), races);
}

TEST_F(MainWindowModelTest, VotingReportButtonShowsTheReport) {
  frm_->Run(MainCommand::VotingReport);
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_EQ(platform_.dialogs.messages[0].icon, MessageIcon::Information);
  state_.PatDir = (home_ / "nothing").string() + "/";
  frm_->Run(MainCommand::VotingReport);
  EXPECT_EQ(platform_.dialogs.messages.back().text, "投票結果ファイルがありません");
}

// The main window and the race card over real archives, made from a copy of the demo day: the
// race card's "保存オッズ読込" lists an archive's races, choosing one loads it in saved mode.
class SavedOddsTest : public MainWindowModelTest, public RaceCardHost {
 protected:
  void SetUp() override {
    MainWindowModelTest::SetUp();
    const fs::path pat = home_ / "pat";
    fs::create_directories(pat);
    for (const auto& e : fs::directory_iterator(TW_DEMO_DIR))
      if (e.path().extension() == ".jra") fs::copy_file(e.path(), pat / e.path().filename());
    SavedOddsFolders folders;
    folders.OddsDir = pat;
    folders.SaveDir = home_ / "save";
    folders.WorkDir = home_ / "lzh";
    const SaveOddsReport report = SaveOddsArchives(folders, lzh_);
    ASSERT_TRUE(report.errors.empty());
    ASSERT_EQ(report.archives.size(), 2u);  // Tokyo and Kyoto
    for (const auto& archive : report.archives)
      (archive.filename().string().rfind("京都", 0) == 0 ? kyoto_ : tokyo_) = archive;
    ASSERT_FALSE(kyoto_.empty());
    ASSERT_FALSE(tokyo_.empty());

    state_.SaveDir = (home_ / "save").string() + "/";
    state_.settings.OddsDir() = state_.OddsDir = state_.PatDir = pat.string() + "/";
    lzhMore_.lzhWorkFolder = home_ / "lzh";
    lzhMore_.ShowRaceCard = [this] {
      calls_.push_back("card:" + frm_->Race().RaceKey);
      if (den_) den_->OpenRace(frm_->Race(), state_.settings.PatType);
    };
    lzhMore_.CloseRaceCard = [this] { calls_.push_back("close card"); };
    frm_ = std::make_unique<MainWindowModel>(state_, services_, lzhMore_);
    RaceCardViews views;
    views.OpenSavedOdds = [this] {
      if (auto races = frm_->OpenSavedOdds()) den_->SetSavedRaces(*races);
    };
    views.OpenSavedRace = [this](const std::string& key) { frm_->OpenSavedRace(key); };
    den_ = std::make_unique<RaceCardModel>(state_.settings, state_.OddsDir, platform_.dialogs, *this, views);
  }

  int RaceEntry() const override { return state_.mainWindow.combo2Index; }
  int RaceEntryCount() const override { return static_cast<int>(state_.mainWindow.combo2Items.size()); }
  void ChooseRaceEntry(int entry) override { frm_->SelectRace(entry); }
  bool AddBet(std::string_view t, std::string_view a, std::string_view b, std::string_view c,
              std::string_view odds) override {
    return frm_->AddBet(t, a, b, c, odds);
  }
  void UpdateBetTotals() override { frm_->UpdateBetTotals(); }

  std::vector<std::string> UnpackedFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(home_ / "save" / "Tmp", ec))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  LzhArchiver lzh_;
  MainWindowServices lzhMore_{platform_.beeper, platform_.progress, lzh_, platform_.shell};
  std::unique_ptr<RaceCardModel> den_;
  fs::path kyoto_, tokyo_;
};

TEST_F(SavedOddsTest, AnArchiveListsItsRacesAndAChosenRaceLoadsFromTheUnpackFolder) {
  ChooseFirstMeetingAndRace(3);
  ASSERT_GT(state_.mainWindow.combo1Index, 0);
  calls_.clear();
  ASSERT_TRUE(den_->Enabled(RaceCardCommand::OpenSavedOdds));
  ASSERT_TRUE(den_->Enabled(RaceCardCommand::OpenSavedOdds));

  platform_.dialogs.openFileAnswers.push_back(kyoto_.string());
  den_->Run(RaceCardCommand::OpenSavedOdds);
  ASSERT_EQ(platform_.dialogs.openFileRequests.size(), 1u);
  EXPECT_EQ(platform_.dialogs.openFileRequests[0].title, "ファイルを開く");
  EXPECT_EQ(platform_.dialogs.openFileRequests[0].startFolder, state_.SaveDir);
  EXPECT_NE(platform_.dialogs.openFileRequests[0].filter.find("*.lzh"), std::string::npos);
  EXPECT_TRUE(platform_.dialogs.messages.empty()) << platform_.dialogs.messages[0].text;
  std::vector<std::string> expected{"保存オッズ"};
  for (int r = 1; r <= 12; ++r) expected.push_back("京都７日" + std::string(r < 10 ? "0" : "") + std::to_string(r));
  EXPECT_EQ(den_->SavedRaces(), expected);
  EXPECT_EQ(den_->SavedRaceIndex(), 0);
  // Every kind of file of the day is in the unpack folder under its stored name.
  const std::vector<std::string> unpacked = UnpackedFiles();
  for (const char* name : {"京都７日01.den", "京都７日01.wak", "京都７日11.uma", "京都７日12.fk3", "京都７日10.sei"})
    EXPECT_NE(std::find(unpacked.begin(), unpacked.end(), name), unpacked.end()) << name;
  // The listing read the win odds into readers of its own: the race shown stays the current one,
  // and the race card's bets keep their race.
  RaceState live;
  LoadRace(live, "573", false, RaceFolders{state_.OddsDir, state_.SaveDir, state_.settings.PatType});
  EXPECT_EQ(frm_->Race().RaceKey, "573");
  EXPECT_TRUE(frm_->Race().WakLoaded);
  EXPECT_EQ(frm_->Race().RunnerCount, live.RunnerCount);
  EXPECT_EQ(frm_->Race().CurWak->Tan(1), live.CurWak->Tan(1));
  EXPECT_GT(state_.mainWindow.combo1Index, 0);
  EXPECT_TRUE(calls_.empty());
  ASSERT_TRUE(frm_->AddBet("単勝", "1", "", "", live.CurWak->Tan(1)));
  EXPECT_EQ(frm_->Bets().List().At(0).venue, live.CurWak->Baba());
  EXPECT_EQ(frm_->Bets().List().At(0).race, live.CurWak->Race());

  // Choosing a saved race loads every file of it, puts the meeting selector on its entry 0 and
  // refills the race card; it is the same race as the live files it was saved from.
  den_->ChooseSavedRace(10);
  EXPECT_EQ(den_->SavedRaceIndex(), 10);
  EXPECT_EQ(calls_, std::vector<std::string>{"card:京都７日10"});
  EXPECT_EQ(state_.mainWindow.combo1Index, 0);
  const RaceState& saved = frm_->Race();
  LoadRace(live, "87A", false, RaceFolders{state_.OddsDir, state_.SaveDir, state_.settings.PatType});
  EXPECT_EQ(saved.RaceKey, "京都７日10");
  for (bool PatFlags::*flag : {&PatFlags::DenLoaded, &PatFlags::TkgLoaded, &PatFlags::WakLoaded, &PatFlags::UmaLoaded,
                               &PatFlags::TanLoaded, &PatFlags::Fuk3Loaded, &PatFlags::SeiLoaded})
    EXPECT_EQ(saved.*flag, live.*flag);
  EXPECT_TRUE(saved.SeiLoaded);
  EXPECT_EQ(saved.RunnerCount, live.RunnerCount);
  EXPECT_NE(frm_->RaceText().find("京都７日10"), std::string::npos);
  ASSERT_EQ(den_->Grid().RowCount(), live.RunnerCount + 1);
  for (int h = 1; h <= live.RunnerCount; ++h) {
    EXPECT_EQ(den_->Grid().Text(h, 4), live.CurDen->Bamei(h));
    EXPECT_EQ(den_->Grid().Text(h, 12), std::to_string(live.CurWak->Ninki(h)));
  }
  // Saved races give no jockey mounts of the day.
  EXPECT_FALSE(den_->Run(RaceCardCommand::ShowJockeyRides));

  // A key that is not a plain name of the unpack folder is refused.
  calls_.clear();
  for (const char* bad : {"../京都７日10", "sub/京都７日10", "", ".."}) frm_->OpenSavedRace(bad);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(frm_->Race().RaceKey, "京都７日10");

  // Another archive replaces the list and the unpacked files.
  platform_.dialogs.openFileAnswers.push_back(tokyo_.string());
  den_->Run(RaceCardCommand::OpenSavedOdds);
  ASSERT_EQ(den_->SavedRaces().size(), 13u);
  EXPECT_EQ(den_->SavedRaces()[1], "東京７日01");
  EXPECT_EQ(den_->SavedRaceIndex(), 0);
  for (const auto& name : UnpackedFiles()) EXPECT_EQ(name.rfind("東京", 0), 0u) << name;
}

// "保存オッズ開く" of the main window's tool bar: the same archive road, into the race card's list.
TEST_F(SavedOddsTest, TheMainWindowsButtonListsAnArchivesRacesOnTheRaceCard) {
  EXPECT_FALSE(frm_->Enabled(MainCommand::OpenSavedOdds)) << "no race card to list the races on";
  std::vector<std::string> listed;
  lzhMore_.ShowSavedRaces = [&](const std::vector<std::string>& races) { listed = races; };
  ASSERT_TRUE(frm_->Enabled(MainCommand::OpenSavedOdds));
  platform_.dialogs.openFileAnswers.push_back(tokyo_.string());
  frm_->Run(MainCommand::OpenSavedOdds);
  ASSERT_EQ(listed.size(), 12u) << (platform_.dialogs.messages.empty() ? "" : platform_.dialogs.messages[0].text);
  EXPECT_EQ(listed.front(), "東京７日01");
  EXPECT_EQ(listed.back(), "東京７日12");
  // Cancelled: nothing is shown.
  listed.clear();
  frm_->Run(MainCommand::OpenSavedOdds);
  EXPECT_TRUE(listed.empty());
}

TEST_F(SavedOddsTest, ABrokenArchiveOrACancelShowsNoList) {
  platform_.dialogs.openFileAnswers.push_back(kyoto_.string());
  den_->Run(RaceCardCommand::OpenSavedOdds);
  ASSERT_EQ(den_->SavedRaces().size(), 13u);

  // Cancelled: the unpack folder was emptied, the list stays, no message.
  den_->Run(RaceCardCommand::OpenSavedOdds);
  EXPECT_TRUE(UnpackedFiles().empty());
  EXPECT_TRUE(platform_.dialogs.messages.empty());
  EXPECT_EQ(den_->SavedRaces().size(), 13u);

  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  std::string truncated;
  {
    std::ifstream in(kyoto_, std::ios::binary);
    truncated.assign(std::istreambuf_iterator<char>(in), {});
    truncated.resize(truncated.size() / 2);
  }
  const Case cases[] = {
      {"junk.lzh", "not an archive at all", "junk.lzh"},
      {"half.lzh", truncated, "half.lzh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    den_->SetSavedRaces({"京都７日01"});
    std::ofstream(home_ / "save" / c.name, std::ios::binary) << c.bytes;
    platform_.dialogs.messages.clear();
    platform_.dialogs.openFileAnswers.push_back((home_ / "save" / c.name).string());
    EXPECT_FALSE(frm_->OpenSavedOdds().has_value());
    ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
    EXPECT_EQ(platform_.dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_NE(platform_.dialogs.messages[0].text.find(c.says), std::string::npos) << platform_.dialogs.messages[0].text;
    EXPECT_TRUE(UnpackedFiles().empty());
    // Through the race card: the list it had stays as it was.
    platform_.dialogs.openFileAnswers.push_back((home_ / "save" / c.name).string());
    den_->Run(RaceCardCommand::OpenSavedOdds);
    EXPECT_EQ(den_->SavedRaces(), (std::vector<std::string>{"保存オッズ", "京都７日01"}));
  }

  // An archive that unpacks but holds no race of a day: said so, no list.
  fs::create_directories(home_ / "pack");
  std::ofstream(home_ / "pack" / "memo.txt") << "memo";
  ASSERT_TRUE(lzh_.MoveFolderIntoArchive(home_ / "save" / "memo.lzh", home_ / "pack").ok);
  platform_.dialogs.messages.clear();
  platform_.dialogs.openFileAnswers.push_back((home_ / "save" / "memo.lzh").string());
  EXPECT_FALSE(frm_->OpenSavedOdds().has_value());
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_NE(platform_.dialogs.messages[0].text.find("読み込めるレースがありません"), std::string::npos);

  // Without a save folder nothing is asked.
  state_.SaveDir.clear();
  platform_.dialogs.messages.clear();
  const std::size_t asked = platform_.dialogs.openFileRequests.size();
  EXPECT_FALSE(frm_->OpenSavedOdds().has_value());
  EXPECT_EQ(platform_.dialogs.openFileRequests.size(), asked);
  EXPECT_EQ(platform_.dialogs.messages.size(), 1u);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST_F(MainWindowModelTest, SavingTheOddsKeepsTheDaysHistoryBesideEachArchive) {
  const fs::path pat = home_ / "pat";
  fs::create_directories(pat);
  fs::create_directories(home_ / "save");
  for (const auto& e : fs::directory_iterator(TW_DEMO_DIR))
    if (e.path().extension() == ".jra") fs::copy_file(e.path(), pat / e.path().filename());
  {
    OddsHistory history(OddsHistory::FileIn(home_));
    OddsSnapshot snapshot{{0, "19991024", "571", "10:03", 940726800}, {}};
    for (const char* name : {"De-571.jra", "Zo-571.jra"})
      snapshot.files.push_back({name, ReadAll(fs::path(TW_DEMO_DIR) / name)});
    ASSERT_TRUE(history.Store(snapshot));
  }
  state_.settings.OddsDir() = state_.OddsDir = pat.string() + "/";
  state_.SaveDir = (home_ / "save").string() + "/";
  // Real archives, so that saving reports them.
  LzhArchiver lzh;
  MainWindowServices withLzh{platform_.beeper, platform_.progress, lzh, platform_.shell};
  withLzh.lzhWorkFolder = home_ / "lzh";
  MainWindowModel model(state_, services_, withLzh);
  model.Run(MainCommand::SaveOdds);
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_EQ(platform_.dialogs.messages[0].text.rfind("保存しました:", 0), 0u) << platform_.dialogs.messages[0].text;
  const fs::path beside = HistoryBesideArchive(home_ / "save" / "東京19991024.lzh");
  ASSERT_TRUE(fs::exists(beside));
  OddsHistory kept(beside, OddsHistory::Access::ReadOnly);
  EXPECT_EQ(kept.Races("19991024"), std::vector<std::string>{"571"});
  EXPECT_FALSE(fs::exists(HistoryBesideArchive(home_ / "save" / "京都19991024.lzh"))) << "no Kyoto snapshots";
}

}  // namespace
}  // namespace tw
