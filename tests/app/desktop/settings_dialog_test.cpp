// frmSet drawn from the headless SettingsDialogModel, on the offscreen platform.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/desktop/desktop_session.h"
#include "app/desktop/settings_dialog.h"
#include "platform/fake/fake_platform.h"
#include "platform/qt/qt_text.h"
#include "program/startup.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the running test's name, so separate processes and
    // consecutive tests never share a folder; remove_all first clears anything left by an earlier
    // run that ended before TearDown.
    dir_ = fs::temp_directory_path() / ("tw_settingsdialog_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "home");
    state_.programFolder = dir_ / "home";
    state_.AppTitle = "Tarnwick for PAT v50";
    state_.VersionText = "5.0.6";
    // Seeded values that the drawing tests read back: five private fields fill accessBox_0 to
    // accessBox_4 in order, PatType 1 checks patTypeOption_1, and Waits {2, 3, 4} choose entries
    // in the three wait lists.
    Settings& s = state_.settings;
    s.PatDir() = (dir_ / "pat").string() + "/";
    s.Private = {"inet", "12345678", "1234", "pars", "apat"};
    s.PatType = 1;
    s.DenColor = 1;
    s.Waits = {2, 3, 4};
    s.Money = "100";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Open can be called more than once, and a test may change state_ before calling it. The dialog
  // keeps a reference to the model it draws, so it is reset first; replacing frm_ first would
  // leave the old dialog pointing at a destroyed model. processEvents lets pending show and layout
  // events run before any widget is measured.
  void Open() {
    dialog_.reset();  // before the model it draws
    frm_ = std::make_unique<SettingsDialogModel>(state_, platform_.dialogs);
    dialog_ = std::make_unique<SettingsDialog>(*frm_);
    dialog_->show();
    QApplication::processEvents();
  }
  template <typename W>
  W* Find(const char* name) {
    // When no child has that name, this records a non-fatal failure that names the object, then
    // returns what findChild returned.
    W* widget = dialog_->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Folders carry a trailing slash, the same form the seeded PatDir and the expected Folders array
  // use.
  std::string Folder(const std::string& name) const { return (dir_ / name).string() + "/"; }

  fs::path dir_;
  FakePlatform platform_;
  AppState state_;
  std::unique_ptr<SettingsDialogModel> frm_;
  // Members are destroyed in reverse order of declaration, so at teardown the dialog is destroyed
  // before the model it references.
  std::unique_ptr<SettingsDialog> dialog_;  // declared after frm_: goes first
};

TEST_F(SettingsDialogTest, DrawsTheModelWithTheSecretsMasked) {
  Open();
  EXPECT_EQ(dialog_->windowTitle(), QString::fromUtf8("フォルダ設定"));
  EXPECT_FALSE(dialog_->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(dialog_->windowFlags() & Qt::WindowMinimizeButtonHint);
  // Equal minimum and maximum sizes mean the user cannot resize the dialog; the width and height
  // checks only set a lower bound for the layout.
  EXPECT_EQ(dialog_->minimumSize(), dialog_->maximumSize());  // a fixed border
  EXPECT_GE(dialog_->width(), 409);
  EXPECT_GE(dialog_->height(), 301);

  QTabWidget* tabs = Find<QTabWidget>("tabs");
  ASSERT_EQ(tabs->count(), 6);
  EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("PATﾌｫﾙﾀﾞ"));
  EXPECT_EQ(tabs->tabText(1), QString::fromUtf8("BETﾌｫﾙﾀﾞ"));
  EXPECT_EQ(tabs->tabText(2), QString::fromUtf8("ｵﾌﾟｼｮﾝ"));
  EXPECT_EQ(tabs->tabText(3), QString::fromUtf8("ﾘﾝｸ"));
  EXPECT_EQ(tabs->tabText(4), QString::fromUtf8("履歴"));
  EXPECT_EQ(tabs->tabText(5), QString::fromUtf8("期待値"));
  EXPECT_EQ(tabs->currentIndex(), 0);

  EXPECT_EQ(Find<QLineEdit>("folderBox_0")->text(), Q(Folder("pat")));
  EXPECT_EQ(Find<QLineEdit>("folderBox_4")->text(), Q(state_.programFolder.string() + "/"));
  EXPECT_EQ(Find<QPushButton>("browseButton_3")->text(), QString::fromUtf8("参照"));
  EXPECT_EQ(Find<QGroupBox>("folderFrame_3")->title(), QString::fromUtf8("買目ファイル送出先"));
  EXPECT_EQ(Find<QPushButton>("okButton")->text(), "OK");
  EXPECT_EQ(Find<QPushButton>("cancelButton")->text(), QString::fromUtf8("ｷｬﾝｾﾙ"));

  const std::array<const char*, 5> values = {"inet", "12345678", "1234", "pars", "apat"};
  for (int i = 0; i < 5; ++i) {
    QLineEdit* box = Find<QLineEdit>(QString("accessBox_%1").arg(i).toUtf8().constData());
    ASSERT_NE(box, nullptr);
    // The boxes at kPassWord and kAPat use Password echo mode, so their displayText differs from
    // the stored text; the other three show their text unchanged.
    const bool masked = i == kPassWord || i == kAPat;
    EXPECT_EQ(box->echoMode(), masked ? QLineEdit::Password : QLineEdit::Normal) << i;
    EXPECT_EQ(box->text(), values[i]) << i;
    EXPECT_EQ(box->displayText() == box->text(), !masked) << i;  // what the screen shows
  }
  // The length limits match the seeded values: eight characters for accessBox_1 and four for
  // accessBox_2.
  EXPECT_EQ(Find<QLineEdit>("accessBox_1")->maxLength(), 8);
  EXPECT_EQ(Find<QLineEdit>("accessBox_2")->maxLength(), 4);

  EXPECT_TRUE(Find<QRadioButton>("patTypeOption_1")->isChecked());
  EXPECT_EQ(Find<QRadioButton>("patTypeOption_2")->text(), "PAT95");
  EXPECT_TRUE(Find<QCheckBox>("switch1")->isChecked());
  EXPECT_EQ(Find<QCheckBox>("switch4")->text(), QString::fromUtf8("取得する"));
  QComboBox* ie = Find<QComboBox>("waitList_2");
  // waitList_2 offers 19 entries ending at 180 秒, and the seeded wait of 4 selects index 4.
  ASSERT_EQ(ie->count(), 19);
  EXPECT_EQ(ie->itemText(18), QString::fromUtf8("180 秒"));
  EXPECT_EQ(ie->currentIndex(), 4);
  EXPECT_EQ(Find<QComboBox>("waitList_0")->currentText(), QString::fromUtf8("２"));

  EXPECT_EQ(Find<QGroupBox>("optionFrame_8")->title(), QString::fromUtf8("出馬表のオッズ"));
  EXPECT_EQ(Find<QCheckBox>("switch5")->text(), QString::fromUtf8("自動更新"));
  EXPECT_TRUE(Find<QCheckBox>("switch5")->isChecked());  // LiveOdds is on unless the file says otherwise
  for (int i = 0; i < 3; ++i) {
    const std::string name = "webBox_" + std::to_string(i);
    QLineEdit* box = Find<QLineEdit>(name.c_str());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), Q(kDefaultWebLinks[i])) << name;
    EXPECT_EQ(box->echoMode(), QLineEdit::Normal) << name;
  }
  EXPECT_EQ(Find<QGroupBox>("webFrame_2")->title(), "E-Mail");
}

TEST_F(SettingsDialogTest, StoredValuesOutsideTheChoicesChooseNothing) {
  // PatType 5 and the waits 12, -3 and 40 match no radio button or list entry. The dialog leaves
  // every option unchecked and every list at index -1; it does not move them to a nearby entry.
  state_.settings.PatType = 5;
  state_.settings.Waits = {12, -3, 40};
  Open();
  for (const char* option : {"patTypeOption_0", "patTypeOption_1", "patTypeOption_2"})
    EXPECT_FALSE(Find<QRadioButton>(option)->isChecked());
  for (const char* list : {"waitList_0", "waitList_1", "waitList_2"})
    EXPECT_EQ(Find<QComboBox>(list)->currentIndex(), -1);
  // Choosing one then works as usual.
  QTest::mouseClick(Find<QRadioButton>("patTypeOption_0"), Qt::LeftButton);
  EXPECT_EQ(frm_->Model().patType, 0);
  EXPECT_TRUE(Find<QRadioButton>("patTypeOption_0")->isChecked());
}

// Every caption fits its control on every tab: nothing is cut off.
TEST_F(SettingsDialogTest, NothingIsClipped) {
  Open();
  QTabWidget* tabs = Find<QTabWidget>("tabs");
  for (int tab = 0; tab < tabs->count(); ++tab) {
    // Each tab is made current and events are processed before measuring, so that the page has
    // been laid out when its sizes are compared.
    tabs->setCurrentIndex(tab);
    QApplication::processEvents();
    EXPECT_GE(tabs->tabBar()->tabRect(tab).width(),
              tabs->tabBar()->fontMetrics().horizontalAdvance(tabs->tabText(tab)));
    for (QGroupBox* frame : tabs->widget(tab)->findChildren<QGroupBox*>()) {
      EXPECT_GE(frame->width(), frame->minimumSizeHint().width()) << S(frame->title());
      EXPECT_GE(frame->height(), frame->minimumSizeHint().height()) << S(frame->title());
      // A group box must be at least eight pixels wider than the advance of its title text.
      EXPECT_GE(frame->width(), frame->fontMetrics().horizontalAdvance(frame->title()) + 8) << S(frame->title());
      // The frame's rectangle, mapped into dialog coordinates, must lie inside the dialog.
      EXPECT_TRUE(dialog_->rect().contains(QRect(frame->mapTo(dialog_.get(), QPoint(0, 0)), frame->size())))
          << S(frame->title());
    }
    for (QAbstractButton* button : tabs->widget(tab)->findChildren<QAbstractButton*>()) {
      EXPECT_GE(button->width(), button->sizeHint().width()) << S(button->text());
      EXPECT_GE(button->height(), button->minimumSizeHint().height()) << S(button->text());
    }
    for (QComboBox* combo : tabs->widget(tab)->findChildren<QComboBox*>())
      EXPECT_GE(combo->width(), combo->sizeHint().width()) << S(combo->objectName());
    for (QLabel* label : tabs->widget(tab)->findChildren<QLabel*>()) {
      // A wrapped label needs the height its text takes at its actual width; an unwrapped label
      // needs its full size hint in both directions.
      EXPECT_GE(label->height(), label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height())
          << S(label->text());
      if (!label->wordWrap()) EXPECT_GE(label->width(), label->sizeHint().width()) << S(label->text());
    }
  }
}

TEST_F(SettingsDialogTest, EditsReachTheModelAndOkWritesTheState) {
  fs::create_directories(dir_ / "pat");
  fs::create_directories(dir_ / "bet");
  Open();
  QLineEdit* bet = Find<QLineEdit>("folderBox_3");
  bet->clear();
  // The model follows each edit as it is typed, not only when OK is pressed, so it already holds
  // the new path.
  QTest::keyClicks(bet, Q((dir_ / "bet").string()));
  EXPECT_EQ(frm_->Model().folders[kPatBet].text, (dir_ / "bet").string());
  // folderBox_1, folderBox_2 and folderBox_4 are emptied so that OK only meets the pat and bet
  // folders, which exist; empty rows are stored as empty strings.
  for (const char* row : {"folderBox_1", "folderBox_2", "folderBox_4"}) {
    QLineEdit* box = Find<QLineEdit>(row);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
  }

  QLineEdit* pin = Find<QLineEdit>("accessBox_2");
  pin->selectAll();
  QTest::keyClicks(pin, "987654");  // four characters at most
  // Of the six digits typed, only the first four are kept. The box shows four mask characters and
  // no digit.
  EXPECT_EQ(frm_->Model().privateFields[kPassWord].text, "9876");
  EXPECT_EQ(pin->displayText().size(), 4);
  EXPECT_FALSE(pin->displayText().contains("9"));
  QLineEdit* apat = Find<QLineEdit>("accessBox_4");
  apat->selectAll();
  QTest::keyClicks(apat, "A77");
  EXPECT_FALSE(apat->displayText().contains("A77"));

  QTest::mouseClick(Find<QRadioButton>("patTypeOption_2"), Qt::LeftButton);
  EXPECT_EQ(frm_->Model().patType, 2);
  QTest::mouseClick(Find<QCheckBox>("switch2"), Qt::LeftButton);
  QTest::mouseClick(Find<QCheckBox>("switch1"), Qt::LeftButton);
  QComboBox* send = Find<QComboBox>("waitList_1");
  // The Down arrow moves the list one entry: index 3 becomes 4, and the stored Waits become {2, 4,
  // 4}.
  QTest::keyClick(send, Qt::Key_Down);
  EXPECT_EQ(frm_->Model().waits[kWaitSend].index, 4);
  QTest::mouseClick(Find<QCheckBox>("switch5"), Qt::LeftButton);
  EXPECT_FALSE(frm_->Model().checks[kCheckLiveOdds].checked);
  QLineEdit* home = Find<QLineEdit>("webBox_1");
  home->selectAll();
  QTest::keyClicks(home, "https://keiba.example.jp/");
  EXPECT_EQ(frm_->Model().webFields[kWebHomePage].text, "https://keiba.example.jp/");

  // With every value valid, OK accepts without showing a message. It writes the state, and the
  // settings file read back from disk equals that state.
  QTest::mouseClick(Find<QPushButton>("okButton"), Qt::LeftButton);
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_TRUE(platform_.dialogs.messages.empty());

  const Settings& s = state_.settings;
  EXPECT_EQ(s.Folders, (std::array<std::string, 5>{Folder("pat"), "", "", Folder("bet"), ""}));
  EXPECT_EQ(s.PassWord(), "9876");
  EXPECT_EQ(s.APat(), "A77");
  EXPECT_EQ(s.PatType, 2);
  EXPECT_EQ(s.Kido, 1);
  EXPECT_EQ(s.DenColor, 0);
  EXPECT_EQ(s.Waits, (std::array<std::int16_t, 3>{2, 4, 4}));
  EXPECT_EQ(s.LiveOdds, 0);
  EXPECT_EQ(s.Web, (std::array<std::string, 3>{kDefaultWebLinks[0], "https://keiba.example.jp/", kDefaultWebLinks[2]}));
  // state_.PatDir takes the first folder row when OK is pressed.
  EXPECT_EQ(state_.PatDir, Folder("pat"));
  Settings read;
  ASSERT_TRUE(ReadSettings(state_.SettingsFile(), read));
  EXPECT_EQ(read, s);
}

TEST_F(SettingsDialogTest, TheCloseBoxAndCancelStoreNothing) {
  const Settings before = state_.settings;
  // The loop runs twice, once through the close box and once through ｷｬﾝｾﾙ. Open builds a fresh
  // model each time, so the edits of the first pass do not carry into the second.
  for (bool closeBox : {true, false}) {
    Open();
    QTest::keyClicks(Find<QLineEdit>("accessBox_0"), "zzz");
    QTest::mouseClick(Find<QCheckBox>("switch3"), Qt::LeftButton);
    if (closeBox) {
      dialog_->close();
    } else {
      QTest::mouseClick(Find<QPushButton>("cancelButton"), Qt::LeftButton);
    }
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog_->isVisible());
    // Closing either way marks the model closed, leaves the state as it was and writes no file.
    EXPECT_FALSE(frm_->Model().open);
    EXPECT_EQ(state_.settings, before);
    EXPECT_FALSE(fs::exists(state_.SettingsFile()));
  }
}

TEST_F(SettingsDialogTest, BrowseAndTheCreationQuestionGoThroughTheModel) {
  Open();
  platform_.dialogs.folderAnswers = {(dir_ / "picked").string()};
  // Browse passes the request through the fake dialogs, and the picked folder comes back into
  // folderBox_4 with a trailing slash added.
  QTest::mouseClick(Find<QPushButton>("browseButton_4"), Qt::LeftButton);
  ASSERT_EQ(platform_.dialogs.folderRequests.size(), 1u);
  EXPECT_EQ(platform_.dialogs.folderRequests[0].title, "VORNテキスト保存先のフォルダを選択してください。");
  EXPECT_EQ(Find<QLineEdit>("folderBox_4")->text(), Q(Folder("picked")));

  // The picked folder does not exist: OK asks, and No stores nothing for it.
  for (const char* row : {"folderBox_0", "folderBox_1", "folderBox_2", "folderBox_3"}) Find<QLineEdit>(row)->clear();
  // The model's first four folder texts are also set empty, so the only folder OK checks is the
  // picked one, which does not exist.
  for (int row = 0; row < 4; ++row) frm_->SetFolderText(row, "");
  // The queued No answers the creation question. OK still accepts the dialog but stores an empty
  // Vorn folder.
  platform_.dialogs.messageAnswers = {MessageResult::No};
  QTest::mouseClick(Find<QPushButton>("okButton"), Qt::LeftButton);
  // Exactly one message is shown, and it is the creation question built from the picked path with
  // its trailing slash.
  EXPECT_EQ(platform_.dialogs.MessageTexts(), std::vector<std::string>{CreateFolderQuestion(Folder("picked"))});
  EXPECT_EQ(state_.settings.Vorn(), "");
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
}

TEST_F(SettingsDialogTest, ARefusedFolderKeepsTheDialogOpenOnItsTab) {
  Open();
  QLineEdit* vorn = Find<QLineEdit>("folderBox_4");
  vorn->clear();
  QTest::keyClicks(vorn, "/tmp/");
  // A key press that carries text but no known key, as an input method sends it, still reaches the
  // model; the stored path then ends with a non-ASCII character.
  QKeyEvent horse(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("🐎"));
  QApplication::sendEvent(vorn, &horse);  // typed through an input method
  EXPECT_EQ(frm_->Model().folders[kVorn].text, "/tmp/🐎");
  // OK refuses this folder: the dialog stays open, switches to kBetFolderTab, shows one message
  // and writes no file.
  QTest::mouseClick(Find<QPushButton>("okButton"), Qt::LeftButton);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(Find<QTabWidget>("tabs")->currentIndex(), kBetFolderTab);
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_FALSE(fs::exists(state_.SettingsFile()));
}

TEST_F(SettingsDialogTest, ARefusedWebAddressKeepsTheDialogOpenOnItsTab) {
  Open();
  QLineEdit* jra = Find<QLineEdit>("webBox_0");
  jra->selectAll();
  // An address with a script scheme is refused. The message is WebAddressProblem for that field,
  // and the stored JRA link keeps its default.
  QTest::keyClicks(jra, "javascript:alert(1)");
  QTest::mouseClick(Find<QPushButton>("okButton"), Qt::LeftButton);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(Find<QTabWidget>("tabs")->currentIndex(), kWebTab);
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_EQ(platform_.dialogs.messages[0].text, WebAddressProblem(frm_->Model().webFields[kWebJra]));
  EXPECT_EQ(state_.settings.Web[kWebJra], kDefaultWebLinks[kWebJra]);
  EXPECT_FALSE(fs::exists(state_.SettingsFile()));
}

// The value tab: the stored model and numbers are drawn; a number out of range keeps the dialog open
// on the tab; fixed, OK stores the model and the numbers.
TEST_F(SettingsDialogTest, TheValueTabDrawsStoresAndRefusesThroughTheModel) {
  // Bankroll 120000 shows in valueBox_2; the other three boxes show the values the state already
  // held.
  state_.settings.Bankroll = 120000;
  Open();
  EXPECT_TRUE(Find<QRadioButton>("fairModelOption_0")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("fairModelOption_1")->isChecked());
  const std::array<const char*, 4> shown = {"0.81", "0.65", "120000", "0.25"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(S(Find<QLineEdit>(("valueBox_" + std::to_string(i)).c_str())->text()),
              shown[static_cast<std::size_t>(i)]);
  // All five folders are emptied in both the boxes and the model, so no folder check stops OK
  // before the value tab is checked. The tab is set to kPatFolderTab so the test can see OK move
  // it to kValueTab.
  Find<QTabWidget>("tabs")->setCurrentIndex(kPatFolderTab);
  for (const char* row : {"folderBox_0", "folderBox_1", "folderBox_2", "folderBox_3", "folderBox_4"})
    Find<QLineEdit>(row)->clear();
  for (int row = 0; row < 5; ++row) frm_->SetFolderText(row, "");

  QTest::mouseClick(Find<QRadioButton>("fairModelOption_1"), Qt::LeftButton);
  EXPECT_EQ(frm_->Model().value.model, 1);
  QLineEdit* kelly = Find<QLineEdit>("valueBox_3");
  kelly->selectAll();
  // A Kelly fraction of 1.5 is out of range. The message joins the label ケリー係数 with
  // ValueProblemMessage for that field.
  QTest::keyClicks(kelly, "1.5");
  EXPECT_EQ(frm_->Model().value.numbers[kValueKelly].text, "1.5");
  QTest::mouseClick(Find<QPushButton>("okButton"), Qt::LeftButton);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(Find<QTabWidget>("tabs")->currentIndex(), kValueTab);
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_EQ(platform_.dialogs.messages[0].text, "ケリー係数" + ValueProblemMessage(kValueKelly));
  EXPECT_FALSE(fs::exists(state_.SettingsFile()));

  // After the fix, Kelly 0.5 and gamma 0.9 are stored. Delta was never edited and keeps
  // kDefaultDelta, and Bankroll keeps 120000.
  kelly->selectAll();
  QTest::keyClicks(kelly, "0.5");
  QLineEdit* gamma = Find<QLineEdit>("valueBox_0");
  gamma->selectAll();
  QTest::keyClicks(gamma, "0.9");
  QTest::mouseClick(Find<QPushButton>("okButton"), Qt::LeftButton);
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(state_.settings.FairModel, 1);
  EXPECT_DOUBLE_EQ(state_.settings.Gamma, 0.9);
  EXPECT_DOUBLE_EQ(state_.settings.Delta, kDefaultDelta);
  EXPECT_EQ(state_.settings.Bankroll, 120000);
  EXPECT_DOUBLE_EQ(state_.settings.KellyFraction, 0.5);
  Settings read;
  ASSERT_TRUE(ReadSettings(state_.SettingsFile(), read));
  EXPECT_EQ(read.FairModel, 1);
  EXPECT_DOUBLE_EQ(read.Gamma, 0.9);
  EXPECT_DOUBLE_EQ(read.KellyFraction, 0.5);
}

// The main window's 初期設定 menu opens the dialog modally on the running state.
TEST(SettingsMenu, OpensTheDialogFromTheMainWindow) {
  // This test needs no fixture: it builds a whole desktop session, and Main must report Running
  // and set ShowSettingsDialog on the window services.
  const fs::path home = fs::temp_directory_path() / ("tw_settingsmenu_" + std::to_string(::getpid()));
  fs::remove_all(home);
  FakePlatform platform;
  AppState state;
  state.programFolder = home;
  AppServices services{platform.dialogs, platform.clock, platform.help, {}, {}, {}};
  MainWindowServices more{platform.beeper, platform.progress, platform.archiver, platform.shell};
  DesktopSession session(services, more);
  ASSERT_EQ(Main(state, services), StartResult::Running);
  ASSERT_TRUE(more.ShowSettingsDialog);

  QString seenTitle;
  int seenTab = -1;
  // Runs once the modal dialog's own event loop is going: tick Check4 and press OK.
  QTimer::singleShot(0, [&] {
    // The timer fires inside the modal dialog's own event loop, because Run does not return until
    // the dialog closes; the null check lets the callback do nothing when no modal window is
    // active.
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    seenTitle = dialog->windowTitle();
    seenTab = dialog->findChild<QTabWidget*>("tabs")->currentIndex();
    // The folders are emptied here as in the other tests, so the folder checks do not stop OK.
    for (const char* row : {"folderBox_0", "folderBox_1", "folderBox_2", "folderBox_3", "folderBox_4"}) {
      QLineEdit* box = dialog->findChild<QLineEdit*>(row);
      box->selectAll();
      QTest::keyClick(box, Qt::Key_Delete);
    }
    QTest::mouseClick(dialog->findChild<QCheckBox*>("switch4"), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
  });
  // This call blocks until the timer callback has pressed OK, so every check after it sees the
  // stored result.
  session.MainModel()->Run(MainCommand::OpenSettings);
  EXPECT_EQ(seenTitle, QString::fromUtf8("フォルダ設定"));
  EXPECT_EQ(seenTab, 0);
  // Ticking switch4 sets KsInfo to 1, both in the running state and in the file written to disk.
  EXPECT_EQ(state.settings.KsInfo, 1);
  Settings read;
  EXPECT_TRUE(ReadSettings(state.SettingsFile(), read));
  EXPECT_EQ(read.KsInfo, 1);
  // The main window is hidden before its program folder is removed.
  session.Window()->hide();
  fs::remove_all(home);
}

}  // namespace
}  // namespace tw
