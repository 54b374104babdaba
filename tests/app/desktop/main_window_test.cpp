// The Qt main window drawn from the headless frmMain, on the offscreen platform.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/desktop/bet_list_view.h"
#include "app/desktop/desktop_session.h"
#include "automation/gate/automation_gate.h"
#include "automation/pat/pat_automation.h"
#include "platform/fake/fake_platform.h"
#include "program/pat_access.h"
#include "program/startup.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Each test starts the program through Main in a fresh folder under the temp directory, on the
// fake platform, then takes the window that the desktop session built. Members are constructed in
// declaration order. platform_ must precede the two service bundles that take its parts, and both
// bundles must precede session_, which takes them.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps parallel test processes apart. remove_all clears
    // anything an earlier run with the same id left, so the settings file starts absent;
    // MenusRunCoreCommandsAndCloseRunsTheEnd checks that.
    home_ = fs::temp_directory_path() / ("tw_mainwindow_" + std::to_string(::getpid()));
    fs::remove_all(home_);
    state_.programFolder = home_;
    // Any StartResult other than Running ends the test here, before window_ is read.
    ASSERT_EQ(Main(state_, services_), StartResult::Running);
    window_ = session_.Window();
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { fs::remove_all(home_); }
  // Returns the first QAction under the window whose text matches exactly, ampersand mnemonics
  // included (as in "閉じる(&C)"). Returns nullptr when none matches, so callers check it before
  // triggering.
  QAction* Action(const QString& text) {
    for (QAction* a : window_->findChildren<QAction*>())
      if (a->text() == text) return a;
    return nullptr;
  }
  // Collects the texts of the status bar's labels in findChildren order. The tests read index 1 as
  // the version, 2 as the bet count and 3 as the amount.
  QStringList Panels() {
    QStringList panels;
    for (QLabel* label : window_->statusBar()->findChildren<QLabel*>()) panels << label->text();
    return panels;
  }
  // The demo day's meetings in the selector.
  void LoadDemoMeetings() {
    // The folder ends in a slash, as every folder these tests give the state does.
    const std::string demo = std::string(TW_SOURCE_DIR) + "/data/demo/";
    state_.OddsDir = state_.PatDir = demo;
    // KsInfo 1 makes LoadMeetingList take the meetings from the demo odds files rather than from
    // PAT voting reports.
    state_.settings.KsInfo = 1;
    session_.MainModel()->LoadMeetingList();
  }

  fs::path home_;
  FakePlatform platform_;
  AppState state_;
  // The three empty braces leave the remaining services value-initialised.
  // ClosingDuringAPatStartStopsItFirst fills patDrivers itself.
  AppServices services_{platform_.dialogs, platform_.clock, platform_.help, {}, {}, {}};
  // ClosingDuringAPatStartStopsItFirst sets more_.automations after construction.
  MainWindowServices more_{platform_.beeper, platform_.progress, platform_.archiver, platform_.shell};
  DesktopSession session_{services_, more_};
  MainWindow* window_ = nullptr;
};

// Before any meeting is loaded, the meeting selector holds only its heading. The race selector
// holds its heading plus twelve races, with the heading chosen.
TEST_F(MainWindowTest, DrawsTheModel) {
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("Tarnwick for PAT v50"));
  // Never smaller than its design size; larger as the user likes.
  EXPECT_EQ(window_->minimumSize(), QSize(491, 331));
  // The window may grow beyond its minimum size, yet it offers no maximise button.
  EXPECT_GT(window_->maximumWidth(), 491);
  EXPECT_GT(window_->maximumHeight(), 331);
  EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
  auto* combo1 = window_->findChild<QComboBox*>("meetingSelector");
  auto* combo2 = window_->findChild<QComboBox*>("raceSelector");
  ASSERT_TRUE(combo1 && combo2);
  EXPECT_EQ(combo1->count(), 1);
  EXPECT_EQ(combo1->itemText(0), QString::fromUtf8("開催馬場"));
  // 13 items: the heading "発走" plus races １ to １２. The one-digit race names carry a trailing
  // space, so they are as wide as "１２".
  ASSERT_EQ(combo2->count(), 13);
  EXPECT_EQ(combo2->itemText(0), QString::fromUtf8("発走"));
  EXPECT_EQ(combo2->itemText(1), QString::fromUtf8("１ "));
  EXPECT_EQ(combo2->itemText(12), QString::fromUtf8("１２"));
  EXPECT_EQ(combo2->currentIndex(), 0);
  const QStringList panels = Panels();
  ASSERT_EQ(panels.size(), 4);
  EXPECT_EQ(panels[1], QString::fromUtf8("ver 5.0.6"));
  EXPECT_EQ(panels[2], QString::fromUtf8("合計BET"));
  EXPECT_EQ(panels[3], QString::fromUtf8("合計金額"));
  ASSERT_NE(Action(QString::fromUtf8("PATオッズ削除")), nullptr);
  EXPECT_TRUE(Action(QString::fromUtf8("PATオッズ削除"))->isEnabled());
  ASSERT_NE(window_->CommandAction(MainCommand::StartPat), nullptr);
  // StartPat is disabled at start-up, but its tool tip is already set.
  EXPECT_FALSE(window_->CommandAction(MainCommand::StartPat)->isEnabled());
  EXPECT_TRUE(window_->CommandAction(MainCommand::StartPat)->toolTip().startsWith(QString::fromUtf8("PAT起動（")));
  ASSERT_NE(Action(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ")), nullptr);
  EXPECT_TRUE(Action(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ"))->isEnabled());
}

// Screen readers and test robots are told what the selectors, the amount box and the tool-bar
// buttons are for; what the window shows stays as it was.
TEST_F(MainWindowTest, ControlsAreNamedForWhatTheyAre) {
  // Gives "(none)" for a null widget or one without an accessible interface, so a missing child
  // fails the comparison instead of crashing.
  auto named = [](QWidget* widget) {
    QAccessibleInterface* iface = widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return iface != nullptr ? iface->text(QAccessible::Name) : QString("(none)");
  };
  auto* combo1 = window_->findChild<QComboBox*>("meetingSelector");
  auto* combo2 = window_->findChild<QComboBox*>("raceSelector");
  EXPECT_EQ(named(combo1), QString::fromUtf8("開催"));
  EXPECT_EQ(named(combo2), QString::fromUtf8("レース"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(combo2)->text(QAccessible::Description), QString::fromUtf8("発走"));
  EXPECT_EQ(combo1->currentText(), QString::fromUtf8("開催馬場"));
  EXPECT_EQ(named(window_->AmountBox()), QString::fromUtf8("投票額"));
  EXPECT_EQ(named(window_->findChild<QWidget*>("BetFilePictureButton")), QString::fromUtf8("買目ファイル"));
  // An empty tool tip shows that the button's accessible name is set on its own and is not taken
  // from a tool tip.
  EXPECT_EQ(window_->findChild<QWidget*>("BetFilePictureButton")->toolTip(), "");
  EXPECT_EQ(named(window_->findChild<QWidget*>("SaveBetsButton")), QString::fromUtf8("保存"));
  EXPECT_EQ(named(window_->findChild<QWidget*>("StartPatButton")), QString::fromUtf8("PAT起動"));
}

TEST_F(MainWindowTest, MenusRunCoreCommandsAndCloseRunsTheEnd) {
  // The fake dialogs record the message the version action shows instead of opening a box.
  Action(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ"))->trigger();
  EXPECT_EQ(platform_.dialogs.MessageTexts(), (std::vector<std::string>{"ﾊﾞｰｼﾞｮﾝ 5.0.6"}));
  window_->show();
  window_->move(200, 100);
  // Lets the show and the move take effect before the close reads the window's position.
  QApplication::processEvents();
  EXPECT_FALSE(fs::exists(SettingsFilePath(home_)));
  // Closing writes the settings file and calls help's Close. The file did not exist before this
  // trigger.
  Action(QString::fromUtf8("閉じる(&C)"))->trigger();
  EXPECT_TRUE(fs::exists(SettingsFilePath(home_)));
  EXPECT_EQ(platform_.help.calls, (std::vector<std::string>{"Close"}));
  Settings back;
  ASSERT_TRUE(ReadSettings(SettingsFilePath(home_), back));
  // The stored position is fifteen times the pixel position given to move: 200 becomes 3000 and
  // 100 becomes 1500.
  EXPECT_EQ(back.frmMainLeft, 3000);
  EXPECT_EQ(back.frmMainTop, 1500);
}

TEST_F(MainWindowTest, ChoosingAMeetingAndARaceGoesThroughTheModel) {
  LoadDemoMeetings();
  auto* combo1 = window_->findChild<QComboBox*>("meetingSelector");
  auto* combo2 = window_->findChild<QComboBox*>("raceSelector");
  ASSERT_GT(combo1->count(), 1);
  EXPECT_EQ(combo1->itemText(0), QString::fromUtf8("開催馬場"));
  EXPECT_TRUE(combo1->itemText(1).endsWith(QString::fromUtf8("日")));
  // Emitting activated stands for a user's pick. setCurrentIndex would not emit it, so the model
  // would never hear of the choice.
  emit combo1->activated(1);
  // Index 11 of the race selector loads that race's data, which sets WakLoaded.
  emit combo2->activated(11);
  EXPECT_TRUE(session_.MainModel()->Race().WakLoaded);
  EXPECT_EQ(combo2->currentIndex(), 11);
  // Choosing another meeting sends the race selector, and the state's copy of its index, back to
  // the heading.
  emit combo1->activated(2);
  EXPECT_EQ(combo2->currentIndex(), 0);  // back on "発走"
  EXPECT_EQ(state_.mainWindow.combo2Index, 0);
}

TEST_F(MainWindowTest, KeypadAmountBoxAndAmountMenuRoundTrip) {
  // Key 10 clears the box. Then 5 and 0 give 5000 in both the box and the settings.
  auto* clear = window_->findChild<QPushButton*>("keypadKey10");
  auto* five = window_->findChild<QPushButton*>("keypadKey5");
  auto* zero = window_->findChild<QPushButton*>("keypadKey0");
  ASSERT_TRUE(clear && five && zero);
  QTest::mouseClick(clear, Qt::LeftButton);
  QTest::mouseClick(five, Qt::LeftButton);
  QTest::mouseClick(zero, Qt::LeftButton);
  EXPECT_EQ(window_->AmountBox()->text(), "5000");
  EXPECT_EQ(state_.settings.Money, "5000");
  // The third amount in the menu is 200 above the box's 5000. In the other tests the first amount
  // equals the box.
  EXPECT_EQ(window_->CommandAction(MainCommand::Amount3)->text(), "5200");
  // A pasted text is an entry like a typed one: '2550' stays until the entry is finished.
  window_->AmountBox()->setText("2550");
  // setText does not emit textEdited, so the signal is emitted by hand to make the change count as
  // an edit.
  emit window_->AmountBox()->textEdited("2550");
  EXPECT_EQ(window_->AmountBox()->text(), "2550");
  EXPECT_EQ(state_.settings.Money, "5000");
  emit window_->AmountBox()->editingFinished();
  // When the entry is finished, 2550 is cut to the 100-yen step, giving 2500, and only then stored
  // in the settings.
  EXPECT_EQ(window_->AmountBox()->text(), "2500");
  EXPECT_EQ(state_.settings.Money, "2500");
}

// Keys typed into the box, one at a time, from the amount "1000" (Qt::Key_Backspace removes the
// last character): the box shows exactly what was typed, and the rule applies when the entry is
// finished by Enter or by leaving the box.
struct TypedEntry {
  // One key per step. Qt::Key_Backspace deletes, and any other code is typed as its character.
  std::vector<int> keys;  // Qt key codes; digits are typed as themselves
  // The box's text after each key, in order.
  QStringList shown;
  bool byEnter;  // false: the box loses the focus
  // The text expected in the box, the settings and the first menu amount once the entry ends.
  QString finished;
};

// Runs the fixture once for each TypedEntry below.
class AmountTyping : public MainWindowTest, public ::testing::WithParamInterface<TypedEntry> {};

TEST_P(AmountTyping, TheBoxIsFreeWhileTypingAndFinishesOnEnterOrFocusOut) {
  // Sets a 1000 baseline in the box, the settings and the first menu amount; each step checks
  // these stay unchanged.
  session_.MainModel()->SetAmountText("1000");
  QLineEdit* box = window_->AmountBox();
  ASSERT_EQ(box->text(), "1000");
  // Moves the cursor past the last character without selecting, so Backspace removes the last
  // digit and typed digits append.
  box->end(false);
  QStringList shown;
  for (int key : GetParam().keys) {
    if (key == Qt::Key_Backspace)
      QTest::keyClick(box, Qt::Key_Backspace);
    else
      QTest::keyClicks(box, QString(QChar(key)));
    shown << box->text();
    EXPECT_EQ(state_.settings.Money, "1000");  // nothing follows a keystroke
    EXPECT_EQ(window_->CommandAction(MainCommand::Amount1)->text(), "1000");
  }
  EXPECT_EQ(shown, GetParam().shown);
  if (GetParam().byEnter) {
    QTest::keyClick(box, Qt::Key_Return);
  } else {
    // A FocusOut sent straight to the box finishes the entry without another widget having to take
    // the focus.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &leave);
  }
  EXPECT_EQ(box->text(), GetParam().finished);
  EXPECT_EQ(QString::fromStdString(state_.settings.Money), GetParam().finished);
  EXPECT_EQ(window_->CommandAction(MainCommand::Amount1)->text(), GetParam().finished);
}

constexpr int kBack = Qt::Key_Backspace;
// Worked cases. Backspacing to empty and typing 1500 with Enter keeps 1500. Typing 2550 and
// leaving the box gives 2500. Leaving "10" is refused and 1000 stays. "1000000" is refused too,
// since it lies above the 999,900 limit the refusal message gives.
INSTANTIATE_TEST_SUITE_P(
    Keys, AmountTyping,
    ::testing::Values(TypedEntry{{kBack, kBack, kBack, kBack, '1', '5', '0', '0'},
                                 {"100", "10", "1", "", "1", "15", "150", "1500"},
                                 true,
                                 "1500"},
                      TypedEntry{{kBack, kBack, kBack, kBack, '2', '5', '5', '0'},
                                 {"100", "10", "1", "", "2", "25", "255", "2550"},
                                 false,
                                 "2500"},
                      TypedEntry{{kBack, kBack}, {"100", "10"}, true, "1000"},  // refused: the last amount stays
                      TypedEntry{{kBack, kBack}, {"100", "10"}, false, "1000"},
                      TypedEntry{{'0', '0', '0'}, {"10000", "100000", "1000000"}, true, "1000"}));

TEST_F(MainWindowTest, ABetAfterBackspacingTakesTheLastAmountAndARefusalIsExplained) {
  LoadDemoMeetings();
  session_.MainModel()->SelectMeeting(1);
  session_.MainModel()->SelectRace(3);
  session_.MainModel()->SetAmountText("1000");
  QLineEdit* box = window_->AmountBox();
  box->end(false);
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClick(box, Qt::Key_Backspace);
  ASSERT_EQ(box->text(), "10");
  // The box still reads "10", an unfinished entry, so the bet takes the last accepted amount,
  // 1000, into column 7.
  session_.MainModel()->AddBet("単勝", "5", "", "", "4.5");
  session_.MainModel()->UpdateBetTotals();
  EXPECT_EQ(window_->BetList()->model()->index(0, 7).data().toString(), "1000");
  // The total panel shows the amount in full-width digits, padded on the left with full-width
  // spaces.
  EXPECT_EQ(Panels()[3], QString::fromUtf8("　　　１，０００円"));

  // Enter finishes "10": the box goes back to 1000, the fake beeper counts one beep, and the
  // status bar explains the refusal.
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->text(), "1000");
  EXPECT_EQ(platform_.beeper.beeps, 1);
  EXPECT_EQ(window_->statusBar()->currentMessage(),
            QString::fromUtf8(
                "「10」は買えない金額です。金額は100円単位で、100円から999,900円までです。（1000円のままです）"));

  // Opening the amount menu finishes a half-typed entry, so that its amounts are the box's.
  box->selectAll();
  // With the text selected, typing replaces it with 1550. The menu amount stays 1000 until the
  // entry is finished.
  QTest::keyClicks(box, "1550");
  EXPECT_EQ(window_->CommandAction(MainCommand::Amount1)->text(), "1000");
  // Opening the menu finishes the entry, so 1550 becomes 1500 in both the box and the menu.
  emit window_->AmountMenu()->aboutToShow();
  EXPECT_EQ(box->text(), "1500");
  EXPECT_EQ(window_->CommandAction(MainCommand::Amount1)->text(), "1500");
}

TEST_F(MainWindowTest, SavingNamesTheBetFileInTheStatusBar) {
  LoadDemoMeetings();
  session_.MainModel()->SelectMeeting(1);
  session_.MainModel()->SelectRace(3);
  fs::create_directories(home_ / "bet");
  // PatBet returns a reference into the settings, so this sets the folder that saving writes to.
  state_.settings.PatBet() = (home_ / "bet").string() + "/";
  session_.MainModel()->AddBet("単勝", "5", "", "", "4.5");
  session_.MainModel()->UpdateBetTotals();
  window_->CommandAction(MainCommand::SaveBets)->trigger();
  // The file name is the meeting date without its first two characters, followed by "01.bet".
  const std::string name = session_.MainModel()->MeetingDate().substr(2) + "01.bet";
  ASSERT_TRUE(fs::exists(home_ / "bet" / name));
  EXPECT_EQ(window_->statusBar()->currentMessage(),
            QString::fromUtf8("買目を保存しました: ") + QString::fromStdString(name));
}

TEST_F(MainWindowTest, ClosingTheWindowDropsTheKeptBets) {
  // Once keeping has started, UpdateBetTotals writes the kept-bets file into the program folder.
  session_.MainModel()->StartKeepingBets();
  session_.MainModel()->Bets().List().Append(BetRow{"東京", "11", "単勝", "1", "", "", "2.0", "100", "x"});
  session_.MainModel()->UpdateBetTotals();
  ASSERT_TRUE(fs::exists(home_ / kKeptBetsFileName));
  // Closing ends the window and deletes the kept-bets file.
  window_->close();
  EXPECT_TRUE(window_->Ended());
  EXPECT_FALSE(fs::exists(home_ / kKeptBetsFileName));
}

// Closing the main window while the PAT software is being started: the start stops before its next
// key (the PIN never goes), the user is told, and the window closes once the start has ended.
TEST_F(MainWindowTest, ClosingDuringAPatStartStopsItFirst) {
  const fs::path pat = home_ / "pat";
  fs::create_directories(pat);
  // Puts a program file into the PAT folder, so the start finds something to launch.
  std::ofstream(pat / "PAT.exe") << "stand-in";
  state_.PatDir = pat.string() + "/";
  state_.settings.PatType = 0;
  state_.settings.PatNum() = "12345678";
  state_.settings.PassWord() = "4321";
  // The gate is built on the fake clock and progress. Both patGate and more_ point to it, so the
  // PAT drivers and the window share one view of the running automation.
  AutomationGate automations(platform_.clock, &platform_.progress);
  PatRequestGate patGate;
  patGate.automations = &automations;
  more_.automations = &automations;
  services_.patDrivers = PatAutomationMakers(
      PatAccessOf(state_), {platform_.windows, platform_.shell, platform_.clock, platform_.dialogs, patGate, {}});
  // The fake windows wait on the same clock whose event pump the hook below drives.
  platform_.windows.clock = &platform_.clock;
  bool closeAsked = false, visibleAfterClose = false, endedAfterClose = true;
  // Runs on each event pump of the automation. First it opens the PAT window once a program has
  // been started. Then, the first time exactly one keystroke has gone out, it closes the main
  // window and records its state at that moment. closeAsked keeps the close to a single call.
  platform_.clock.onProcessEvents = [&] {
    // The PAT software shows its window once started; the user closes Tarnwick after the number.
    if (!platform_.shell.startedPrograms.empty() && platform_.windows.windows.empty())
      platform_.windows.AddWindow("JRA PAT for Windows");
    if (closeAsked || platform_.windows.typed.size() != 1) return;
    closeAsked = true;
    window_->close();
    visibleAfterClose = window_->isVisible();
    endedAfterClose = window_->Ended();
  };
  // PAT起動 (the drivers came after the window was made: the command is run as its button would).
  EXPECT_FALSE(session_.MainModel()->Run(MainCommand::StartPat));
  EXPECT_TRUE(closeAsked);
  // While the start is still running, the close neither hides the window nor ends it.
  EXPECT_TRUE(visibleAfterClose);
  EXPECT_FALSE(endedAfterClose);
  // Only the first keystroke, the PAT number, was typed; nothing was typed after the close.
  ASSERT_EQ(platform_.windows.typed.size(), 1u);
  EXPECT_EQ(platform_.windows.typed[0].stroke, KeyStroke::Text("12345678"));
  EXPECT_EQ(platform_.dialogs.MessageTexts(), std::vector<std::string>{kLoginStoppedMessage});
  EXPECT_FALSE(automations.Running());
  // The close comes right after, from the window's own events.
  QApplication::processEvents();
  EXPECT_TRUE(window_->Ended());
  EXPECT_EQ(platform_.windows.typed.size(), 1u);
}

TEST_F(MainWindowTest, BetListChecksSelectionAndTotalsRoundTrip) {
  LoadDemoMeetings();
  session_.MainModel()->SelectMeeting(1);
  session_.MainModel()->SelectRace(3);
  session_.MainModel()->SetAmountText("300");
  // Three win bets at 300 each make 900, which the amount panel shows in full-width characters.
  for (const char* horse : {"1", "2", "3"}) session_.MainModel()->AddBet("単勝", horse, "", "", "5.0");
  session_.MainModel()->UpdateBetTotals();
  BetListView* list = window_->BetList();
  ASSERT_EQ(list->model()->rowCount(), 3);
  // Column 3 holds the first horse, so row 1 shows horse "2".
  EXPECT_EQ(list->model()->index(1, 3).data().toString(), "2");
  EXPECT_EQ(Panels()[3], QString::fromUtf8("　　　　　９００円"));

  // The check box of the view reaches the list, and the list's check reaches the view.
  list->model()->setData(list->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
  EXPECT_TRUE(session_.MainModel()->Bets().List().At(0).checked);
  // A double-click on row 2 checks it in the list, and the view's check box follows.
  session_.MainModel()->DoubleClickRow(2);
  EXPECT_EQ(list->model()->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);

  // Selecting rows in the view marks them; 行取消 removes checked and selected rows.
  list->selectionModel()->select(list->model()->index(1, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_TRUE(session_.MainModel()->Bets().List().At(1).selected);
  // Rows 0 and 2 are checked and row 1 is selected, so 行取消 removes all three. The bet panel falls
  // back to its heading.
  window_->CommandAction(MainCommand::DeleteRow)->trigger();
  EXPECT_EQ(list->model()->rowCount(), 0);
  EXPECT_EQ(Panels()[2], QString::fromUtf8("合計BET"));
}

TEST_F(MainWindowTest, RightButtonOpensTheAmountMenuOnlyWithRows) {
  BetListView* list = window_->BetList();
  ASSERT_NE(window_->AmountMenu(), nullptr);
  // The window is shown so the menu can become visible and mapToGlobal gives screen positions.
  window_->show();
  QContextMenuEvent empty(QContextMenuEvent::Mouse, QPoint(10, 10), list->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(list->viewport(), &empty);
  // A right click on an empty list does not open the menu.
  EXPECT_FALSE(window_->AmountMenu()->isVisible());
  session_.MainModel()->Bets().List().Append(BetRow{"東京", "11", "単勝", "1", "", "", "2.0", "100", "x"});
  session_.MainModel()->UpdateBetTotals();
  QContextMenuEvent withRows(QContextMenuEvent::Mouse, QPoint(10, 10), list->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(list->viewport(), &withRows);
  EXPECT_TRUE(window_->AmountMenu()->isVisible());
  // Hides the menu so it does not stay open after the test.
  window_->AmountMenu()->hide();
}

}  // namespace
}  // namespace tw
