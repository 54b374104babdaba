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

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "analysis/history/odds_history.h"
#include "app/desktop/ledger_window.h"
#include "app/desktop/season_window.h"
#include "app/desktop/settings_dialog.h"
#include "app/desktop/simulator_window.h"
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
bool SaveOddsMatrices(DesktopSession& session, AppState& state, RaceCardWindow& card,
                      const std::filesystem::path& folder) {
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
    // 馬単's 期待値 under the discounted model with a bankroll: the model and the pool's payout
    // rate in the last panel, Kelly stakes in the overlays' tool tips. The settings are put back.
    QAbstractButton* value = window->Command(OddsMatrixCommand::ValueTint);
    if (other.kind == OddsMatrixKind::Exacta && value != nullptr) {
      const Settings kept = state.settings;
      state.settings.FairModel = 1;
      state.settings.Bankroll = 100000;
      value->click();
      ok = Save(*window, folder / "odds_tan_value.png") && ok;
      value->click();
      state.settings = kept;
    }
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

// The rule simulator from 予想 > ルールの試算: the two most popular quinella and wide pairs over the
// same season, 100 yen each from a bankroll of 10,000 yen, once its run has ended and the tables and
// the chart are filled.
bool SaveSimulator(DesktopSession& session, const std::filesystem::path& archives, const std::filesystem::path& file) {
  session.MainModel()->Run(MainCommand::SimulatorWindow);
  SimulatorWindow* window = session.Simulator();
  if (window == nullptr) return false;
  SimulatorForm& f = window->Model().Form();
  f.name = "人気の馬連・ワイド";
  f.pools[static_cast<std::size_t>(BetPool::Wide)] = true;
  f.popularity = "1-2";
  f.fair = 1;
  f.stake = 0;
  f.amount = "100";
  f.bankroll = "10000";
  f.folder = archives.string();
  window->ShowForm();
  if (QAbstractButton* run = window->Button(SimulatorCommand::Run)) run->click();
  const bool finished = window->WaitForRun(60000) == SimulatorModel::State::Finished;
  if (!finished) std::cout << "the simulation over " << archives.string() << " did not finish\n";
  const bool ok = finished && Save(*window, file);
  window->close();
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

// A morning for the pictures of the odds history when the history holds none for a race: the
// race's files at 09:00, 09:20 and 09:40, each horse's win and place odds drifting towards the
// live ones, with late money on two runners (their odds fall through the morning).
void StoreMorning(OddsHistory& history, const RaceState& race, const AppState& state) {
  const std::string& oddsDir = state.OddsDir;
  if (!race.CurWak) return;
  const std::string day = race.CurWak->DateFile();
  if (history.Snapshots(day, race.RaceKey).size() >= 3) return;
  std::vector<SnapshotFile> live;
  for (const char* prefix : {"De-", "Ut-", "Zo-", "Uo-", "So-", "Yo-"}) {
    std::ifstream in(oddsDir + prefix + race.RaceKey + ".jra", std::ios::binary);
    if (in) live.push_back({prefix + race.RaceKey + ".jra", std::string(std::istreambuf_iterator<char>(in), {})});
  }
  std::sort(live.begin(), live.end(), [](const SnapshotFile& a, const SnapshotFile& b) { return a.name < b.name; });
  const int n = race.RunnerCount;
  const char* const kTimes[] = {"0900", "0920", "0940"};
  for (int step = 0; step < 3; ++step) {
    const double away = (3 - step) / 3.0;  // 1 at 09:00, nearly 0 towards the live odds
    OddsSnapshot snapshot;
    snapshot.head.day = day;
    snapshot.head.raceKey = race.RaceKey;
    snapshot.head.oddsTime = std::string(kTimes[step]).insert(2, ":");
    snapshot.files = live;
    for (SnapshotFile& file : snapshot.files) {
      const bool odds =
          file.name[0] == 'Z' || file.name[0] == 'S' || file.name[0] == 'Y' || file.name.rfind("Uo-", 0) == 0;
      if (odds && file.bytes.size() > 48) file.bytes.replace(44, 4, kTimes[step]);
      auto factor = [away](int h) {
        const bool lateMoney = h == 3 || h == 7;
        const double early = lateMoney ? 2.2 : 0.8 + 0.05 * ((h * 7) % 9);
        return 1 + (early - 1) * away;
      };
      // An odds field scaled in place, its width and one decimal kept.
      auto scale = [&file](std::size_t pos, std::size_t width, double by) {
        if (pos + width > file.bytes.size()) return;
        const double value = std::atof(file.bytes.substr(pos, width).c_str());
        if (value <= 0) return;
        char text[16];
        std::snprintf(text, sizeof text, "%*.1f", static_cast<int>(width),
                      std::min(width == 5 ? 999.9 : 9999.9, std::max(1.0, value * by)));
        file.bytes.replace(pos, width, text, width);
      };
      if (file.name[0] == 'Z') {
        // The win and place odds of each runner.
        for (int h = 1; h <= n && h <= 18; ++h)
          for (std::size_t at : {3, 8, 13}) scale(142 + 18 * static_cast<std::size_t>(h - 1) + at, 5, factor(h));
      } else if (file.name.rfind("Uo-", 0) == 0 && state.settings.PatType != 2) {
        // The quinella and wide odds of each pair, moved as both its runners moved.
        for (std::size_t k = 0; k < 153; ++k) {
          const std::size_t entry = 144 + 25 * k;
          if (entry + 25 > file.bytes.size()) break;
          const int a = std::atoi(file.bytes.substr(entry + 2, 2).c_str());
          const int b = std::atoi(file.bytes.substr(entry + 5, 2).c_str());
          if (a < 1 || b < 1 || a > n || b > n) continue;
          const double by = std::sqrt(factor(a) * factor(b));
          for (std::size_t at : {7, 13, 19}) scale(entry + at, 6, by);
        }
      }
    }
    history.Store(snapshot);
  }
}

// The odds history of race 11: the movement window live and at its second snapshot (every race
// window set to its odds),
// the race card with the change columns, and the alert window with the alerts of the morning.
bool SaveHistoryWindows(DesktopSession& session, AppState& state, const std::filesystem::path& folder) {
  MainWindowModel* frm = session.MainModel();
  HistoryWatch* history = session.History();
  if (frm == nullptr || history == nullptr || !history->Open()) return false;
  frm->SelectRace(11);
  RaceCardWindow* card = session.RaceCard();
  if (card == nullptr || !frm->Race().WakLoaded) return false;
  session.CaptureOdds();  // the live odds of the day, as the desktop keeps them
  StoreMorning(*history->History(), frm->Race(), state);
  frm->SelectRace(11);  // opened again: the race card takes the stored snapshots
  card = session.RaceCard();
  if (card == nullptr) return false;
  bool ok = true;
  card->Model().SetShowOddsChanges(true);
  ok = Save(*card, folder / "race_card_changes.png") && ok;
  card->Model().SetShowOddsChanges(false);

  card->Model().Run(RaceCardCommand::ShowOddsMovement);
  OddsMovementWindow* movement = session.Movement();
  if (movement == nullptr) return false;
  ok = Save(*movement, folder / "odds_movement.png") && ok;
  // The quinella matrix's change view: from 09:00 to the live odds.
  card->Model().Run(RaceCardCommand::ShowQuinellaOdds);
  if (OddsMatrixWindow* uma = session.OddsWindow(OddsMatrixKind::Quinella)) {
    uma->Option(0)->click();
    uma->Model().SetChangeTint(true);
    ok = Save(*uma, folder / "odds_uma_change.png") && ok;
    uma->Model().SetChangeTint(false);
    uma->close();
  } else {
    ok = false;
  }
  movement->Model().ChooseSnapshot(1);
  ok = Save(*card, folder / "race_card_past.png") && ok;
  ok = Save(*movement, folder / "odds_movement_past.png") && ok;
  movement->Model().BackToLive();

  // The alerts of the morning: each step against the one before, as capture fires them.
  const RaceState& race = frm->Race();
  const std::vector<OddsSnapshot> series = history->Series(race.CurWak->DateFile(), race.RaceKey);
  const std::vector<OddsPicture> pictures =
      history->Pictures(series, RaceFolders{state.OddsDir, state.SaveDir, state.settings.PatType});
  // The demo day's morning moves gently (no step falls 10 %): the picture lists what limits of
  // 5 %, 1.5 points and 10 % fire, lower than the settings' first ones.
  AlertWatch rules(AlertRules{5, 1.5, 10});
  for (std::size_t i = 1; i < pictures.size() && history->onAlerts; ++i) {
    const std::vector<Alert> fired = rules.Check(race.CurWak->DateFile(), race.RaceKey, pictures[i - 1], pictures[i]);
    if (!fired.empty()) history->onAlerts(fired);
  }
  if (AlertWindow* alerts = session.Alerts())
    ok = Save(*alerts, folder / "alerts.png") && ok;
  else
    ok = false;
  movement->close();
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
    ok = SaveOddsMatrices(session, state, *card, folder) && ok;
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
  ok = SaveHistoryWindows(session, state, folder) && ok;

  // The batch report of the day (本紙, 馬連), as the prediction menu shows it.
  frm->Run(MainCommand::MainQuinella);
  if (DayVerificationWindow* batch = session.Batch()) {
    ok = Save(*batch, folder / "batch_report.png") && ok;
    batch->close();
  } else {
    ok = false;
  }

  if (!seasonFolder.empty()) ok = SaveSeason(session, seasonFolder, folder / "season.png") && ok;
  if (!seasonFolder.empty()) ok = SaveSimulator(session, seasonFolder, folder / "simulator.png") && ok;
  ok = SaveLedger(session, seasonFolder, folder / "ledger.png") && ok;

  // 初期設定, one picture per tab; closed with Cancel, so nothing is stored.
  {
    SettingsDialogModel frmSet(state, session.Services().dialogs);
    SettingsDialog dialog(frmSet, window);
    dialog.show();
    const char* const kFiles[6] = {"settings.png",   "settings_2.png", "settings_3.png",
                                   "settings_4.png", "settings_5.png", "settings_6.png"};
    for (int tab = 0; tab < 6; ++tab) {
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
