// Qt services on the offscreen platform. Modal dialogs are answered by a timer that waits for
// them to appear.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/fake/fake_shell.h"
#include "platform/qt/qt_beeper.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_progress.h"
#include "platform/qt/qt_shell.h"
#include "platform/qt/qt_text.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Calls act with the modal dialog of type T as soon as it is shown.
template <typename T>
void WhenModal(std::function<void(T*)> act) {
  // The timer is heap-allocated because WhenModal returns before the dialog's modal loop starts.
  // It removes itself with deleteLater once it has found the dialog.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    // Polled every 10 ms from inside the dialog's own event loop. activeModalWidget yields a T
    // only once that dialog is shown.
    if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
      // Stopping before act runs keeps a dialog that stays open during act from being handled
      // twice.
      timer->stop();
      timer->deleteLater();
      act(dialog);
    }
  });
  timer->start();
}

// One row per message kind: the icon and buttons asked for, what Qt must show for them, the button
// to press and the answer expected back.
struct MessageCase {
  MessageIcon icon;
  MessageButtons buttons;
  QMessageBox::Icon qtIcon;
  QMessageBox::StandardButtons qtButtons;
  QMessageBox::StandardButton press;
  MessageResult expected;
};

TEST(QtDialogs, MessageBoxIconsButtonsAndAnswers) {
  const std::vector<MessageCase> cases = {
      {MessageIcon::None, MessageButtons::Ok, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, MessageResult::Ok},
      {MessageIcon::Warning, MessageButtons::Ok, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok,
       MessageResult::Ok},
      {MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::No, MessageResult::No},
      {MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::Yes, MessageResult::Yes},
      {MessageIcon::Error, MessageButtons::OkCancel, QMessageBox::Critical, QMessageBox::Ok | QMessageBox::Cancel,
       QMessageBox::Cancel, MessageResult::Cancel},
      {MessageIcon::Information, MessageButtons::OkCancel, QMessageBox::Information,
       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, MessageResult::Ok},
  };
  // The second argument supplies the title used when ShowMessage gets an empty title, as the
  // checks below show.
  QtDialogs dialogs(nullptr, [] { return std::string("Tarnwick for PAT v50"); });
  for (const auto& c : cases) {
    QString seenText, seenTitle;
    QMessageBox::Icon seenIcon{};
    QMessageBox::StandardButtons seenButtons{};
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      seenText = box->text();
      seenTitle = box->windowTitle();
      seenIcon = box->icon();
      seenButtons = box->standardButtons();
      box->button(c.press)->click();
    });
    EXPECT_EQ(dialogs.ShowMessage("実行されています", "", c.icon, c.buttons), c.expected);
    EXPECT_EQ(seenText, QString::fromUtf8("実行されています"));
    EXPECT_EQ(seenTitle, QString::fromUtf8("Tarnwick for PAT v50"));
    EXPECT_EQ(seenIcon, c.qtIcon);
    EXPECT_EQ(seenButtons, c.qtButtons);
  }
  QString title;
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    // Rejecting a Yes/No box answers No, and a non-empty title replaces the default, trailing
    // blank kept.
    box->reject();  // closed with Esc
  });
  EXPECT_EQ(dialogs.ShowMessage("x", "投資計算 Err ", MessageIcon::Error, MessageButtons::YesNo), MessageResult::No);
  EXPECT_EQ(title, QString::fromUtf8("投資計算 Err "));
}

class QtFileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name includes the process id, so separate runs of the test program do not share
    // files.
    dir_ = fs::temp_directory_path() / ("tw_qt_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "odds" / "day1");
    // a.lzh is the file OpenFileChooser picks; day1 gives the folder chooser an existing nested
    // start folder.
    std::ofstream(dir_ / "odds" / "a.lzh") << "x";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(QtFileDialogs, FolderChooserStartsOnTheStartFolderAndReturnsTheChoice) {
  QtDialogs dialogs;
  QString title;
  QStringList preselected;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    title = d->windowTitle();
    preselected = d->selectedFiles();
    EXPECT_EQ(d->fileMode(), QFileDialog::Directory);
    // The cast reaches QDialog::accept, so the chooser closes on its preselected start folder,
    // which comes back unchanged.
    static_cast<QDialog*>(d)->accept();
  });
  const std::string start = (dir_ / "odds" / "day1").string();
  EXPECT_EQ(dialogs.ChooseFolder("フォルダを選択して下さい。", start), start);
  EXPECT_EQ(title, QString::fromUtf8("フォルダを選択して下さい。"));
  ASSERT_FALSE(preselected.isEmpty());
  EXPECT_EQ(preselected.front(), Q(start));

  WhenModal<QFileDialog>([&](QFileDialog* d) { d->reject(); });
  // A cancelled chooser returns an empty string.
  EXPECT_EQ(dialogs.ChooseFolder("p", start), "");
}

TEST_F(QtFileDialogs, FolderChooserWithAMissingStartFolderOpensWithoutIt) {
  QtDialogs dialogs;
  QStringList preselected;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    preselected = d->selectedFiles();
    d->reject();
  });
  EXPECT_EQ(dialogs.ChooseFolder("p", (dir_ / "gone").string()), "");
  // The missing folder must not be preselected; any other default is allowed.
  for (const auto& f : preselected) EXPECT_FALSE(f.contains("gone")) << f.toStdString();
}

TEST_F(QtFileDialogs, OpenFileChooser) {
  QtDialogs dialogs;
  QStringList filters;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    filters = d->nameFilters();
    // Selecting the file and then accepting plays the part of the user's choice.
    d->selectFile(Q((dir_ / "odds" / "a.lzh").string()));
    static_cast<QDialog*>(d)->accept();
  });
  EXPECT_EQ(dialogs.ChooseOpenFile("保存オッズ", (dir_ / "odds").string(), "LZH (*.lzh)"),
            (dir_ / "odds" / "a.lzh").string());
  // The filter string is passed through as a single name filter.
  EXPECT_EQ(filters, QStringList{"LZH (*.lzh)"});
}

TEST(QtProgressWindow, GeometryAndValues) {
  QMainWindow main;
  main.move(300, 200);
  main.resize(491, 331);
  main.show();
  QtProgress progress(&main);
  progress.Open();
  QDialog* window = progress.Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  // The window is a fixed 385 by 64, frameless. It sits 23 pixels right of and 3 pixels below the
  // corner of the main window's outer frame.
  EXPECT_EQ(window->size(), QSize(385, 64));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());  // fixed
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(window->pos(), main.frameGeometry().topLeft() + QPoint(23, 3));
  // The bar spans x 8 to 377, leaving 8 pixels on each side of the 385-wide window; the label sits
  // below it at y 48.
  EXPECT_EQ(progress.Bar()->geometry(), QRect(8, 8, 369, 33));
  EXPECT_EQ(progress.Label()->geometry(), QRect(120, 48, 153, 17));
  EXPECT_TRUE(progress.Label()->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(progress.Bar()->minimum(), 0);
  EXPECT_EQ(progress.Bar()->maximum(), 100);
  EXPECT_EQ(progress.Bar()->value(), 0);
  progress.SetLabel("今日の出走騎手を読込み中");
  progress.SetMaximum(36);
  progress.SetValue(12);
  EXPECT_EQ(progress.Label()->text(), QString::fromUtf8("今日の出走騎手を読込み中"));
  EXPECT_EQ(progress.Bar()->maximum(), 36);
  EXPECT_EQ(progress.Bar()->value(), 12);
  progress.Close();
  // Close destroys the window, so Window() returns null and later setters have no window to act
  // on.
  EXPECT_EQ(progress.Window(), nullptr);
  progress.SetValue(3);  // after closing: nothing happens
  // Each Open starts fresh: the maximum of 36 set earlier does not carry over.
  progress.Open();       // opens again at 0 of 100
  EXPECT_EQ(progress.Bar()->maximum(), 100);
  EXPECT_EQ(progress.Bar()->value(), 0);
}

TEST(QtClockPause, ProcessesPendingEvents) {
  QtClock clock;
  bool fired = false;
  // The zero-delay timer is queued before the pause, so only event handling inside Pause can run
  // it.
  QTimer::singleShot(0, [&] { fired = true; });
  const auto before = clock.Now();
  clock.Pause(5);
  EXPECT_TRUE(fired);
  // This only checks that the clock did not go backwards.
  EXPECT_GE(clock.Now(), before);
  QtBeeper().Beep();  // must not fail without a sound device
}

// A pause runs the window's events for its whole length: a timer keeps firing during it (a pause
// that sleeps and then handles what is pending once lets it fire once at most).
TEST(QtClockPause, KeepsProcessingEventsForItsWholeLength) {
  QtClock clock;
  QTimer ticker;
  ticker.setInterval(10);
  int ticks = 0;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start();
  // Over 300 ms a 10 ms timer can fire about 30 times. 10 is a loose lower bound that still rules
  // out handling events only once at the end.
  clock.Pause(300);
  EXPECT_GE(ticks, 10);
}

// A stop ends the pauses that run now, nested ones included, and every later one at once, until
// it is cleared.
TEST(QtClockPause, AStopEndsThePausesAtOnce) {
  QtClock clock;
  QElapsedTimer elapsed;
  elapsed.start();
  bool innerEnded = false;
  // After 20 ms the outer pause runs this timer. It starts an inner pause and queues the stop 20
  // ms later, which must end the inner pause and then the outer one.
  QTimer::singleShot(20, [&] {
    QTimer::singleShot(20, [&] { clock.RequestStop(); });
    clock.Pause(60000);  // a wait inside the wait, as when a command runs during a pause
    innerEnded = true;
  });
  clock.Pause(60000);
  EXPECT_TRUE(innerEnded);
  // 30 seconds is far below the 60-second pauses, so passing means the stop cut them short.
  EXPECT_LT(elapsed.elapsed(), 30000);
  EXPECT_TRUE(clock.StopRequested());
  elapsed.restart();
  bool fired = false;
  QTimer::singleShot(0, [&] { fired = true; });
  clock.Pause(60000);  // stopped: returns at once, after handling what is pending
  EXPECT_LT(elapsed.elapsed(), 30000);
  EXPECT_TRUE(fired);
  // After ClearStop, pauses last their full length again, so the 30 ms timer fires inside the 200
  // ms pause.
  clock.ClearStop();
  bool ran = false;
  QTimer::singleShot(30, [&] { ran = true; });
  clock.Pause(200);
  EXPECT_TRUE(ran);
}

// A task that can be stopped: the progress window gets a 中止 button below the bar, right of the
// label, and Escape in another window of the program stops it too. Reopened without the offer,
// the window is as before.
TEST(QtProgressWindow, OffersAStopWithAButtonAndEscape) {
  QMainWindow main;
  main.resize(491, 331);
  main.show();
  QtProgress progress(&main);
  progress.Open();
  EXPECT_EQ(progress.CancelButton(), nullptr);
  int stops = 0;
  // A maximum of 0 puts the bar into busy mode, as checked below.
  progress.SetMaximum(0);
  progress.OfferCancel([&] { ++stops; });
  QPushButton* button = progress.CancelButton();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(button->text(), QString::fromUtf8("中止"));
  // The button fits inside the window without covering the bar or the label, whose geometry stays
  // as it is without a stop.
  EXPECT_TRUE(progress.Window()->rect().contains(button->geometry()));
  EXPECT_FALSE(button->geometry().intersects(progress.Bar()->geometry()));
  EXPECT_FALSE(button->geometry().intersects(progress.Label()->geometry()));
  EXPECT_EQ(progress.Bar()->geometry(), QRect(8, 8, 369, 33));
  EXPECT_EQ(progress.Label()->geometry(), QRect(120, 48, 153, 17));
  EXPECT_EQ(progress.Bar()->maximum(), 0);  // busy
  button->click();
  EXPECT_EQ(stops, 1);
  // The Escape key goes to the main window, not to the progress window, and still calls the stop.
  main.activateWindow();
  QTest::keyClick(&main, Qt::Key_Escape);
  EXPECT_EQ(stops, 2);
  // Reopened for a task without a stop: no button, and Escape does nothing.
  progress.Open();
  // After reopening, either there is no button or it is hidden.
  EXPECT_FALSE(progress.CancelButton() != nullptr && progress.CancelButton()->isVisible());
  QTest::keyClick(&main, Qt::Key_Escape);
  EXPECT_EQ(stops, 2);
  progress.Close();
  // Close removes the button together with the window.
  EXPECT_EQ(progress.CancelButton(), nullptr);
}

TEST(QtShellCommand, ExeGoesThroughWine) {
  // When the third argument is true, a path ending in .exe, in either case, gets wine in front of
  // it. When it is false the .exe gives an empty command, and other programs pass through with
  // each argument as one element, spaces kept.
  EXPECT_EQ(QtShell::CommandFor("/pat/PAT.exe", {"a"}, true), (std::vector<std::string>{"wine", "/pat/PAT.exe", "a"}));
  EXPECT_EQ(QtShell::CommandFor("/pat/PAT.EXE", {}, true), (std::vector<std::string>{"wine", "/pat/PAT.EXE"}));
  EXPECT_TRUE(QtShell::CommandFor("/pat/PAT.exe", {}, false).empty());
  EXPECT_EQ(QtShell::CommandFor("/usr/bin/quillet", {"x y"}, false),
            (std::vector<std::string>{"/usr/bin/quillet", "x y"}));
}

// Wine is whatever "wine" the PATH holds: a stand-in that writes down where it was started and
// with what shows that a ".exe" goes through it, from the program's own folder.
TEST(QtShellWine, WindowsProgramsGoThroughTheWineOnThePath) {
  const fs::path dir = fs::temp_directory_path() / ("tw_qt_wine_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "empty");
  fs::create_directories(dir / "ふぇんうぃ");
  const fs::path record = dir / "record.txt";
  {
    // The fake wine writes its working folder and its arguments to a .tmp file and then renames
    // it, so the test never reads a half-written record.
    std::ofstream script(dir / "bin" / "wine");
    script << "#!/bin/sh\nprintf '%s|%s\\n' \"$PWD\" \"$*\" > \"" << record.string() << ".tmp\"\nmv \""
           << record.string() << ".tmp\" \"" << record.string() << "\"\n";
  }
  // owner_all makes the script executable.
  fs::permissions(dir / "bin" / "wine", fs::perms::owner_all);
  // PATH is saved so it can be put back after the test changes it.
  const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  QtShell shell;

  ::setenv("PATH", (dir / "empty").c_str(), 1);
  // With only an empty folder on PATH, no wine is found and .exe programs are refused.
  EXPECT_FALSE(shell.CanRunWindowsPrograms());
  EXPECT_FALSE(shell.StartProgram((dir / "ふぇんうぃ" / "Fw95.exe").string(), {}, WindowState::Minimized));

  ::setenv("PATH", ((dir / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  // /usr/bin and /bin stay on PATH after the fake so that the commands the script runs are found.
  EXPECT_TRUE(shell.CanRunWindowsPrograms());
  EXPECT_TRUE(shell.StartProgram((dir / "ふぇんうぃ" / "Fw95.exe").string(), {}, WindowState::Minimized));
  ::setenv("PATH", savedPath.c_str(), 1);
  // The record appears only after the script has run, so the test polls up to 250 times at 20 ms,
  // five seconds in all.
  for (int i = 0; i < 250 && !fs::exists(record); ++i) usleep(20000);
  std::ifstream in(record);
  std::string line;
  std::getline(in, line);
  // The record shows the program's own folder as the working folder and the .exe path as wine's
  // only argument.
  EXPECT_EQ(line, (dir / "ふぇんうぃ").string() + "|" + (dir / "ふぇんうぃ" / "Fw95.exe").string());
  fs::remove_all(dir);
}

TEST(QtShellStart, StartsRealProgramsAndRefusesWhatCannotRun) {
  QtShell shell;
  // /bin/true starts and ends at once; a missing program, a missing file for the editor and a
  // malformed address are each refused with false.
  EXPECT_TRUE(shell.StartProgram("/bin/true", {}, WindowState::Normal));
  EXPECT_FALSE(shell.StartProgram("/nonexistent/program", {}, WindowState::Normal));
  EXPECT_FALSE(shell.OpenInTextEditor("/nonexistent/file.txt"));
  EXPECT_FALSE(shell.OpenUrl("not a url"));
}

}  // namespace
}  // namespace tw
