#include "app/desktop/screenshots.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <iostream>

#include "app/desktop/settings_dialog.h"
#include "platform/qt/qt_text.h"

namespace tw {
namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

bool Save(QWidget& widget, const std::filesystem::path& file) {
  Settle();
  const QPixmap picture = widget.grab();
  const bool ok = !picture.isNull() && picture.save(Q(file.string()), "PNG");
  std::cout << (ok ? "wrote " : "could not write ") << file.string() << "\n";
  return ok;
}

// A working day on the screen: the first meeting, race 11, three bets with amounts.
void PrepareDay(FrmMain& frm) {
  if (frm.Model().combo1Items.size() < 2) return;
  frm.SelectMeeting(1);
  frm.SelectRace(11);
  if (!frm.Race().WakLoaded) return;
  frm.PressKeypad(kClearKey);
  for (int key : {1, 0}) frm.PressKeypad(key);
  frm.AddBet("単勝", "3", "", "", "4.2");
  frm.AddBet("馬連", "7", "3", "", "18.6");
  frm.AddBet("３連複", "12", "3", "7", "96.3");
  frm.UpdateBetTotals();
  frm.DoubleClickRow(1);
}

// The race card's 印刷 into a PDF file, its page turned into a picture with pdftoppm. Without
// pdftoppm the picture is left out (that is not a failure).
bool SavePrintedPage(RaceCardWindow& card, const std::filesystem::path& file) {
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftoppm.isEmpty()) {
    std::cout << "skipped " << file.string() << ": pdftoppm (poppler-utils) is not installed\n";
    return true;
  }
  QTemporaryDir work;
  if (!work.isValid()) return false;
  std::error_code ec;
  std::filesystem::remove(file, ec);
  const QString pdf = work.filePath("printed_page.pdf");
  card.SetPrinterChoice(PdfFileChoice(S(pdf)));
  card.Model().Run("Menu_F1(2)");
  card.SetPrinterChoice({});
  std::filesystem::path stem = file;
  stem.replace_extension();
  const bool ok = QProcess::execute(pdftoppm, {"-png", "-r", "100", "-singlefile", pdf, Q(stem.string())}) == 0 &&
                  std::filesystem::exists(file);
  std::cout << (ok ? "wrote " : "could not write ") << file.string() << "\n";
  return ok;
}

}  // namespace

bool WriteScreenshots(DesktopSession& session, AppState& state, const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  FrmMain* frm = session.Frm();
  MainWindow* window = session.Window();
  if (frm == nullptr || window == nullptr) return false;
  PrepareDay(*frm);
  bool ok = Save(*window, folder / "main.png");

  // The race card of a race that has been run: marks, positions, a few marked cells.
  frm->SelectRace(10);
  if (RaceCardWindow* card = session.RaceCard()) {
    GridModel& grid = card->Model().Grid();
    if (grid.DataRowCount() >= 6) {
      grid.Press(3, 1, MouseButton::Left);
      grid.Press(5, 1, MouseButton::Left);
      grid.Press(3, 9, MouseButton::Left);
      grid.Press(6, 10, MouseButton::Left);
    }
    ok = Save(*card, folder / "race_card.png") && ok;

    // Its results, from the results button.
    card->Model().Run("Toolbar4(1)");
    if (ResultsWindow* results = session.Results()) {
      ok = Save(*results, folder / "results.png") && ok;
      results->close();
    } else {
      ok = false;
    }

    // The day's rides of the jockey of the third runner, from the odds menu.
    grid.SetCurrent(3, 5);
    card->Model().Run("Menu_O1(4)");
    if (JockeyWindow* jockeys = session.Jockeys()) {
      ok = Save(*jockeys, folder / "jockey.png") && ok;
      jockeys->close();
    } else {
      ok = false;
    }
  } else {
    ok = false;
  }

  // A race not yet run: odds and marks, no positions, the results button off.
  frm->SelectRace(11);
  if (RaceCardWindow* card = session.RaceCard()) {
    ok = Save(*card, folder / "race_card_live.png") && ok;
    ok = SavePrintedPage(*card, folder / "printed_page.png") && ok;
  } else {
    ok = false;
  }

  // A prediction with hits: race 3 under 馬の穴 (race 10 hits under neither model), from the
  // race card's prediction tool bar.
  frm->SelectRace(3);
  if (RaceCardWindow* card = session.RaceCard()) {
    card->Model().Run("Toolbar5(2)");
    if (PredictionWindow* prediction = session.Prediction()) {
      ok = Save(*prediction, folder / "prediction.png") && ok;
      prediction->close();
    } else {
      ok = false;
    }
  } else {
    ok = false;
  }

  // The batch report of the day (本紙, 馬連), as the prediction menu shows it.
  frm->Run("Menu_YH(0)");
  if (ZenWindow* batch = session.Batch()) {
    ok = Save(*batch, folder / "batch_report.png") && ok;
    batch->close();
  } else {
    ok = false;
  }

  // 初期設定, one picture per tab; closed with Cancel, so nothing is stored.
  {
    FrmSet frmSet(state, session.Services().dialogs);
    SettingsDialog dialog(frmSet, window);
    dialog.show();
    const char* const kFiles[3] = {"settings.png", "settings_2.png", "settings_3.png"};
    for (int tab = 0; tab < 3; ++tab) {
      frmSet.SelectTab(tab);
      ok = Save(dialog, folder / kFiles[tab]) && ok;
    }
    frmSet.Cancel();
  }
  return ok;
}

}  // namespace tw
