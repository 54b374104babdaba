#include "app/desktop/screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <iostream>

#include "app/desktop/ledger_window.h"
#include "app/desktop/season_window.h"
#include "app/desktop/settings_dialog.h"
#include "bets/bet_file.h"
#include "bets/bet_race.h"
#include "patdata/saved/saved_odds.h"
#include "platform/lzh/lzh_archiver.h"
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

// The popularity windows on 東京 10R (18 runners, every file), opened from the race card: the
// axis view of horse 5, the box of four marked horses, the popularity list; the trio window on its
// popularity list and on the box of four chosen horses.
bool SavePopularityWindows(DesktopSession& session, MainWindowModel& frm, const std::filesystem::path& folder) {
  frm.SelectRace(10);
  RaceCardWindow* card = session.RaceCard();
  if (card == nullptr || card->Model().Grid().DataRowCount() < 13) return false;
  GridModel& cardGrid = card->Model().Grid();
  bool ok = true;
  auto save = [&](QWidget* window, const char* file) { ok = window != nullptr && Save(*window, folder / file) && ok; };
  cardGrid.DoubleClick(5, 12);
  if (PopularityWindow* ninki = session.Popularity()) {
    GridModel& grid = ninki->Model().Grid();
    grid.Press(2, 2, MouseButton::Left);
    grid.Press(9, 4, MouseButton::Left);
    ninki->Model().SetChecked(PopularityToggle::Win, true);
  }
  save(session.Popularity(), "popularity_axis.png");
  for (int row : {2, 5, 9, 13}) cardGrid.Press(row, 1, MouseButton::Left);
  card->Model().Run(RaceCardCommand::ShowBoxView);
  save(session.Popularity(), "popularity_box.png");
  card->Model().Run(RaceCardCommand::ShowPopularityView);
  save(session.Popularity(), "popularity_list.png");
  if (PopularityWindow* ninki = session.Popularity()) ninki->close();

  card->Model().Run(RaceCardCommand::ShowTrioPopularity);
  TrioPopularityWindow* trio = session.TrioPopularity();
  save(trio, "trio_popularity.png");
  if (trio != nullptr) {
    for (int horse : {3, 7, 12, 15}) trio->Model().SetChecked(horse - 1, true);
    trio->RefreshList();
    trio->Model().Run(TrioPopularityCommand::ShowBoxTable);
    trio->Model().Grid().Press(2, 2, MouseButton::Left);
    save(trio, "trio_box.png");
    trio->close();
  }
  return ok;
}

// A working day on the screen: the first meeting, race 11, three bets with amounts.
void PrepareDay(MainWindowModel& frm) {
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

// The odds matrices of the shown race from the race card's odds tool bar: 馬連 in each of its
// five arrangements, then 枠連, ワイド, 馬単 and ３連複 (axis horse 3), a few cells selected.
bool SaveOddsMatrices(DesktopSession& session, RaceCardWindow& card, const std::filesystem::path& folder) {
  bool ok = true;
  card.Model().Run(RaceCardCommand::ShowQuinellaOdds);
  if (OddsMatrixWindow* uma = session.OddsWindow(OddsMatrixKind::Quinella)) {
    for (int mode = 0; mode < 5; ++mode) {
      uma->Option(mode)->click();
      if (mode == 0) {
        uma->Model().Grid().Press(3, 5, MouseButton::Left);
        uma->Model().Grid().Press(7, 2, MouseButton::Left);
      }
      ok = Save(*uma, folder / ("odds_uma_" + std::to_string(mode) + ".png")) && ok;
    }
    uma->Option(0)->click();
    // 期待値: the cells tinted by their value under the fair odds, the best overlays named.
    if (QAbstractButton* value = uma->Command(OddsMatrixCommand::ValueTint)) {
      value->click();
      ok = Save(*uma, folder / "odds_uma_value.png") && ok;
      value->click();
    }
  } else {
    ok = false;
  }
  const struct {
    RaceCardCommand command;
    OddsMatrixKind kind;
    const char* file;
  } kOthers[] = {{RaceCardCommand::ShowBracketQuinellaOdds, OddsMatrixKind::BracketQuinella, "odds_wak.png"},
                 {RaceCardCommand::ShowWideOdds, OddsMatrixKind::Wide, "odds_wide.png"},
                 {RaceCardCommand::ShowExactaOdds, OddsMatrixKind::Exacta, "odds_tan.png"},
                 {RaceCardCommand::ShowTrioOdds, OddsMatrixKind::Trio, "odds_fuk3.png"}};
  for (const auto& other : kOthers) {
    card.Model().Run(other.command);
    OddsMatrixWindow* window = session.OddsWindow(other.kind);
    if (window == nullptr) {
      ok = false;
      continue;
    }
    if (QComboBox* axis = window->AxisList()) emit axis->activated(3);
    window->Model().Grid().Press(2, 4, MouseButton::Left);
    ok = Save(*window, folder / other.file) && ok;
  }
  for (int which = 1; which <= 5; ++which)
    if (OddsMatrixWindow* window = session.OddsWindow(static_cast<OddsMatrixKind>(which))) window->close();
  return ok;
}

// The season window over a folder of saved archives, from 予想 > シーズン集計, once its run has
// ended and the grid and charts are filled (bounded: a season that takes longer than a minute
// is not drawn).
bool SaveSeason(DesktopSession& session, const std::filesystem::path& archives, const std::filesystem::path& file) {
  session.MainModel()->Run(MainCommand::SeasonWindow);
  SeasonWindow* season = session.Season();
  if (season == nullptr || !season->Run(archives.string())) return false;
  const bool finished = season->WaitForRun(60000) == SeasonRun::State::Finished;
  if (!finished) std::cout << "the season over " << archives.string() << " did not finish\n";
  const bool ok = finished && Save(*season, file);
  season->close();
  return ok;
}

// The 収支 window over a ledger of its own in a temporary folder (the program folder is left
// alone): for every race of the season's archives a win bet of 1,000 yen on the favourite and a
// quinella of 500 yen on the two favourites, as a user might have saved them, settled from the
// archives' results; and the demo day's bet list, whose race has no results yet.
bool SaveLedger(DesktopSession& session, const std::filesystem::path& archives, const std::filesystem::path& file) {
  QTemporaryDir work;
  if (!work.isValid() || session.MainModel() == nullptr) return false;
  const std::filesystem::path ledgerFile = std::filesystem::path(S(work.path())) / kLedgerFileName;
  MainWindowModel& frm = *session.MainModel();
  RecordHandOver(ledgerFile, frm.Bets().List(), LedgerDestination::BetFile, BetFileName(frm.MeetingDate(), 1),
                 frm.MeetingDate());
  SavedOddsFolders folders;
  folders.SaveDir = std::filesystem::path(S(work.path())) / "save";
  folders.WorkDir = DefaultLzhWorkFolder();
  LzhArchiver archiver;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(archives, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".lzh") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  try {
    Ledger ledger(ledgerFile);
    const RaceFolders saved{"", folders.SaveDir.string() + "/", 0};
    for (const std::filesystem::path& archive : files) {
      if (!ExtractArchive(folders, archiver, archive).ok) continue;
      BetList list;
      std::vector<std::string> keys;
      for (std::filesystem::directory_iterator it(UnpackFolder(folders), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".wak") keys.push_back(it->path().stem().string());
      std::sort(keys.begin(), keys.end());
      std::string date;
      for (const std::string& key : keys) {
        RaceState race;
        LoadRace(race, key, true, saved);
        if (!race.WakLoaded || race.RunnerCount < 2) continue;
        date = race.CurWak->DateFile();
        std::vector<int> horses;
        for (int h = 1; h <= race.RunnerCount; ++h)
          if (race.CurWak->Ninki(h) >= 1 && race.CurWak->Ninki(h) <= 2) horses.push_back(h);
        if (horses.size() != 2) continue;
        if (race.CurWak->Ninki(horses[1]) == 1) std::swap(horses[0], horses[1]);
        const BetRace where = BetRaceOf(*race.CurWak);
        BetRow win{where.venue, where.race,   "単勝", std::to_string(horses[0]), "", "", race.CurWak->Tan(horses[0]),
                   "1000",      where.caption};
        BetRow pair{where.venue,
                    where.race,
                    "馬連",
                    std::to_string(std::min(horses[0], horses[1])),
                    std::to_string(std::max(horses[0], horses[1])),
                    "",
                    "",
                    "500",
                    where.caption};
        list.Append(win);
        list.Append(pair);
      }
      RecordHandOver(ledgerFile, list, LedgerDestination::BetFile, BetFileName(date, 1), date);
      SettleFromFolder(ledger, saved, false);
    }
  } catch (const DatabaseError& e) {
    std::cout << "could not write " << file.string() << ": " << e.what() << "\n";
    return false;
  }
  LedgerWindowModel model(LedgerWindowServices{session.Services().dialogs, ledgerFile, {}, ""});
  LedgerWindow window(model, session.Window());
  model.Reload();
  window.show();
  const bool ok = Save(window, file);
  window.close();
  return ok;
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
  card.Model().Run(RaceCardCommand::Print);
  card.SetPrinterChoice({});
  std::filesystem::path stem = file;
  stem.replace_extension();
  const bool ok = QProcess::execute(pdftoppm, {"-png", "-r", "100", "-singlefile", pdf, Q(stem.string())}) == 0 &&
                  std::filesystem::exists(file);
  std::cout << (ok ? "wrote " : "could not write ") << file.string() << "\n";
  return ok;
}

}  // namespace

bool WriteScreenshots(DesktopSession& session, AppState& state, const std::filesystem::path& folder,
                      const std::filesystem::path& seasonFolder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  MainWindowModel* frm = session.MainModel();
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
    card->Model().Run(RaceCardCommand::ShowResults);
    if (ResultsWindow* results = session.Results()) {
      ok = Save(*results, folder / "results.png") && ok;
      results->close();
    } else {
      ok = false;
    }

    // The day's rides of the jockey of the third runner, from the odds menu.
    grid.SetCurrent(3, 5);
    card->Model().Run(RaceCardCommand::ShowJockeyRides);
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
    ok = SaveOddsMatrices(session, *card, folder) && ok;
    ok = SavePrintedPage(*card, folder / "printed_page.png") && ok;
  } else {
    ok = false;
  }

  // A prediction with hits: race 3 under 馬の穴 (race 10 hits under neither model), from the
  // race card's prediction tool bar.
  frm->SelectRace(3);
  if (RaceCardWindow* card = session.RaceCard()) {
    card->Model().Run(RaceCardCommand::ShowLongshotPrediction);
    if (PredictionWindow* prediction = session.Prediction()) {
      ok = Save(*prediction, folder / "prediction.png") && ok;
      prediction->close();
    } else {
      ok = false;
    }
  } else {
    ok = false;
  }

  ok = SavePopularityWindows(session, *frm, folder) && ok;

  // The batch report of the day (本紙, 馬連), as the prediction menu shows it.
  frm->Run(MainCommand::MainQuinella);
  if (DayVerificationWindow* batch = session.Batch()) {
    ok = Save(*batch, folder / "batch_report.png") && ok;
    batch->close();
  } else {
    ok = false;
  }

  if (!seasonFolder.empty()) ok = SaveSeason(session, seasonFolder, folder / "season.png") && ok;
  ok = SaveLedger(session, seasonFolder, folder / "ledger.png") && ok;

  // 初期設定, one picture per tab; closed with Cancel, so nothing is stored.
  {
    SettingsDialogModel frmSet(state, session.Services().dialogs);
    SettingsDialog dialog(frmSet, window);
    dialog.show();
    const char* const kFiles[4] = {"settings.png", "settings_2.png", "settings_3.png", "settings_4.png"};
    for (int tab = 0; tab < 4; ++tab) {
      frmSet.SelectTab(tab);
      ok = Save(dialog, folder / kFiles[tab]) && ok;
    }
    frmSet.Cancel();
  }

  // The help window on its contents page, from the help menu.
  frm->Run(MainCommand::HelpContents);
  QWidget* help = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == "frmHelp" && top->isVisible()) help = top;
  ok = help != nullptr && Save(*help, folder / "help.png") && ok;
  if (help != nullptr) help->close();
  return ok;
}

}  // namespace tw
