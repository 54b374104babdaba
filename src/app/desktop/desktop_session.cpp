/*
 * Owns the desktop windows of a session and the models behind them, and wires them in by filling
 * hooks of AppServices and MainWindowServices. Nothing exists until start-up calls ShowMainWindow,
 * which makes the window places, the main model, the odds history and the main window. Most
 * methods return early until then. Race windows are made on first use and dropped or remade after
 * a close. The race card's live odds watch replaces the main model's race and refills the open
 * race windows through RefreshRaceWindows. A timer drives odds capture into the history, and the
 * movement window swaps a past snapshot in for the live race and back.
 */
#include "app/desktop/desktop_session.h"

#include <QCursor>
#include <algorithm>
#include <exception>

#include "analysis/history/snapshot_race.h"
#include "app/desktop/kit/grid_view.h"
#include "app/desktop/odds_matrix_window.h"
#include "app/desktop/season_window.h"
#include "app/desktop/settings_dialog.h"
#include "app/desktop/simulator_window.h"
#include "windows/odds_matrix/matrix_value.h"
#include "windows/print/print_title.h"

namespace tw {

DesktopSession::DesktopSession(AppServices& services, MainWindowServices& more) : services_(services), more_(more) {
  // state_ is set before anything else: the hooks and most Show methods below test it.
  services_.ShowMainWindow = [this](AppState& state) {
    state_ = &state;
    places_ = std::make_unique<WindowPlaces>(state.settings);
    mainModel_ = std::make_unique<MainWindowModel>(state, services_, more_);
    // The history is opened on its first use: a store that fails says so once and nothing else
    // of the program depends on it.
    history_ = std::make_unique<HistoryWatch>(state.programFolder, services_.dialogs);
    history_->onAlerts = [this](const std::vector<Alert>& alerts) { ShowAlerts(alerts); };
    // A newly stored snapshot refreshes the race card's history only while the card is open on the
    // race with that key.
    history_->onStored = [this](const SnapshotHead& head) {
      if (mainModel_ && RaceCard() && mainModel_->Race().RaceKey == head.raceKey) GiveRaceCardHistory();
    };
    // The main window comes after its model and the history, so its commands find both in place.
    window_ = std::make_unique<MainWindow>(*mainModel_, state, services_);
    // The hook runs before show, so the program can hand the window to the dialogs before it
    // appears.
    if (onWindowMade) onWindowMade(*window_);
    window_->show();
  };
  more_.ShowDayVerification = [this](const DayVerificationContent& batch) { ShowDayVerification(batch); };
  more_.extraCommands.emplace_back(MainCommand::SeasonWindow, [this] { ShowSeasonWindow(); });
  more_.extraCommands.emplace_back(MainCommand::SimulatorWindow, [this] { ShowSimulatorWindow(); });
  more_.extraCommands.emplace_back(MainCommand::LedgerWindow, [this] { ShowLedgerWindow(); });
  // 初期設定: frmSet over the main window, unless the caller brings its own.
  if (!more_.ShowSettingsDialog) {
    more_.ShowSettingsDialog = [this] {
      if (state_ != nullptr) ShowSettingsDialog(window_.get(), *state_, services_.dialogs);
    };
  }
  // The meeting list from the source asked for (start-up and the PAT software pass the setting).
  services_.LoadMeetings = [this](AppState&, int ksInfo) {
    // A request that comes before the main model exists is dropped.
    if (mainModel_) mainModel_->LoadMeetingList(ksInfo);
  };
  if (!more_.ShowRaceCard) more_.ShowRaceCard = [this] { ShowRaceCard(); };
  if (!more_.CloseRaceCard) more_.CloseRaceCard = [this] { CloseRaceCard(); };
  if (!more_.CloseRaceWindows) more_.CloseRaceWindows = [this] { CloseRaceWindows(); };
  if (!more_.ShowSavedRaces)
    more_.ShowSavedRaces = [this](const std::vector<std::string>& races) { ShowSavedRaces(races); };
  if (!more_.BuildJockeyList) more_.BuildJockeyList = [this](int meeting) { BuildJockeys(meeting); };
  // This is the default hooks factory; it is read each time an odds window is made, so a caller
  // can replace it after construction.
  oddsMatrixHooks = [this](OddsMatrixKind kind) { return OddsMatrixHooksFor(kind); };
  // The timer runs from construction on; CaptureOdds returns early until the history and state
  // exist.
  captureTimer_.setInterval(kCaptureSeconds * 1000);
  QObject::connect(&captureTimer_, &QTimer::timeout, [this] { CaptureOdds(); });
  captureTimer_.start();
}

RaceFolders DesktopSession::Folders() const {
  // Before the main window there is no state, and the folders are empty.
  return state_ != nullptr ? RaceFolders{state_->OddsDir, state_->SaveDir, state_->settings.PatType} : RaceFolders{};
}

void DesktopSession::CaptureOdds() {
  // Capture follows the odds while live odds are on and the history setting asks for it.
  if (!history_ || state_ == nullptr || state_->OddsDir.empty()) return;
  const Settings& settings = state_->settings;
  // Both settings must be non-zero; either one at 0 stops capture.
  if (settings.HistoryCapture == 0 || settings.LiveOdds == 0) return;
  history_->CaptureOnce(Folders(), AlertRulesOf(settings));
}

void DesktopSession::ShowAlerts(const std::vector<Alert>& alerts) {
  // The alert model and window are made on the first alert, and later alerts are added to the same
  // list.
  if (!alertModel_) {
    AlertListHost host;
    host.OpenRace = [this](const std::string& key) {
      if (mainModel_) mainModel_->OpenRaceByKey(key);
    };
    // A race by its meeting's caption and number ("東京５日 11R"), as the selectors name it.
    host.RaceName = [this](const std::string& key) {
      if (state_ == nullptr) return std::string();
      const std::vector<std::string>& meetings = state_->mainWindow.combo1Items;
      // Index 0 of the meeting selector is skipped. Each later meeting is tried with races 1 to
      // 12. A key equal to RaceKeyFor(meetings[2], 11) gives meetings[2] + " 11R"; no match gives
      // an empty name.
      for (std::size_t m = 1; m < meetings.size(); ++m)
        for (int race = 1; race <= 12; ++race)
          if (RaceKeyFor(meetings[m], race) == key) return meetings[m] + " " + std::to_string(race) + "R";
      return std::string();
    };
    // The notifier in use at this moment is the one the alert model keeps, so SetNotifier must
    // come before the first alert.
    alertModel_ = std::make_unique<AlertListModel>(*notifier_, std::move(host));
    alerts_ = std::make_unique<AlertWindow>(*alertModel_, window_.get());
    // The list comes up beside the work without taking the keyboard from it.
    alerts_->setAttribute(Qt::WA_ShowWithoutActivating);
  }
  alertModel_->Add(alerts);
  alerts_->show();
}

void DesktopSession::GiveRaceCardHistory() {
  // The race card's model and a loaded race with CurWak are both needed.
  if (!history_ || !raceCardModel_ || !mainModel_ || !mainModel_->Race().CurWak) return;
  const RaceState& race = mainModel_->Race();
  // The history is opened on first use; if it fails to open, the race card gets no history.
  if (!history_->History() && !history_->Open()) return;
  raceCardModel_->SetOddsHistory(
      history_->Pictures(history_->Series(race.CurWak->DateFile(), race.RaceKey), Folders()));
}

OddsMovementWindow* DesktopSession::Movement() const {
  return movement_ && movement_->isVisible() ? movement_.get() : nullptr;
}

void DesktopSession::ShowOddsMovement() {
  if (!mainModel_ || state_ == nullptr || !history_ || !mainModel_->Race().CurWak) return;
  // The history must be open before the shown race's series is read.
  if (!history_->Open()) return;
  const RaceState& race = mainModel_->Race();
  // The model and window are made once and reused for later races; their slider reaches this
  // session through ShowSnapshot and ShowLive.
  if (!movementModel_) {
    OddsMovementHost host;
    host.ShowSnapshot = [this](std::size_t index) { ShowSnapshot(index); };
    host.ShowLive = [this] { ShowLive(); };
    movementModel_ = std::make_unique<OddsMovementModel>(services_.dialogs, std::move(host));
    movementModel_->SetExportFolder(state_->programFolder.string());
    movement_ = std::make_unique<OddsMovementWindow>(*movementModel_, window_.get());
  }
  // The series is kept so that ShowSnapshot can index it by the slider position.
  movementSeries_ = history_->Series(race.CurWak->DateFile(), race.RaceKey);
  std::vector<std::string> names;
  // There is one name per horse number from 1 to RunnerCount; without loaded entries each name is
  // empty.
  for (int h = 1; h <= race.RunnerCount; ++h)
    names.push_back(race.DenLoaded && race.CurDen ? std::string(race.CurDen->Bamei(h)) : std::string());
  const std::string title = std::string(race.CurWak->Baba()) + " " + std::string(race.CurWak->Race()) + "R";
  movementModel_->SetSeries(title, history_->Pictures(movementSeries_, Folders()), names);
  movement_->show();
  movement_->raise();
  movement_->activateWindow();
}

void DesktopSession::CloseOddsMovement() {
  // The window and its model are dropped, so the next ShowOddsMovement makes them anew.
  if (!movement_) return;
  if (movement_->isVisible()) movement_->close();
  movement_.reset();
  movementModel_.reset();
  movementSeries_.clear();
}

void DesktopSession::ShowSnapshot(std::size_t index) {
  // An index past the kept series is ignored.
  if (!mainModel_ || !raceCardModel_ || index >= movementSeries_.size()) return;
  // The live odds stop following the files while a past snapshot is shown.
  if (oddsWatch_) oddsWatch_->Stop();
  RaceState past;
  try {
    LoadSnapshotRace(past, movementSeries_[index], Folders());
  } catch (const std::exception&) {
    return;  // no work folder for its files: the windows keep what they show
  }
  // A snapshot without its frame, or with another runner count than the race shown, is not used,
  // and the windows keep their odds.
  if (!past.WakLoaded || past.RunnerCount != mainModel_->Race().RunnerCount) return;
  const std::string caption = movementModel_ ? movementModel_->PastCaption() : std::string();
  // The race card takes the past caption before it reloads from the snapshot.
  raceCardModel_->SetPastOdds(caption);
  if (!raceCardModel_->Reload(past)) return;
  // The snapshot becomes the main model's race only once the race card accepted it; the other race
  // windows then refill from it.
  mainModel_->Race() = std::move(past);
  RefreshRaceWindows();
  CaptionPastOdds(caption);
}

void DesktopSession::ShowLive() {
  if (!mainModel_ || !raceCardModel_ || state_ == nullptr) return;
  const std::string key = mainModel_->Race().RaceKey;
  RaceState live;
  LoadRace(live, key, false, Folders());
  raceCardModel_->SetPastOdds({});
  // If the live files fail to load or the race card refuses them, the windows keep the snapshot's
  // odds, though the past caption is still cleared.
  if (live.WakLoaded && raceCardModel_->Reload(live)) {
    mainModel_->Race() = std::move(live);
    RefreshRaceWindows();
  }
  CaptionPastOdds({});
  // Live following resumes only while the race card is open; the last argument tells whether a
  // saved race is selected.
  if (oddsWatch_ && RaceCard())
    oddsWatch_->Follow(mainModel_->Race(), Folders(), raceCardModel_->SavedRaceIndex() != 0);
}

void DesktopSession::CaptionPastOdds(const std::string& caption) {
  // A caption C gives titles of the form "C  " followed by the model's caption; an empty caption
  // restores the plain titles.
  const QString prefix = caption.empty() ? QString() : QString::fromStdString(caption + "  ");
  for (std::size_t i = 0; i < oddsWindows_.size(); ++i)
    if (oddsWindows_[i] && oddsModels_[i])
      oddsWindows_[i]->setWindowTitle(prefix + QString::fromStdString(oddsModels_[i]->Caption()));
  // popularityModel_ and trioModel_ hold the windows; ninkiModel_ and ninki3Model_ hold their
  // models.
  if (popularityModel_ && ninkiModel_)
    popularityModel_->setWindowTitle(prefix + QString::fromStdString(ninkiModel_->Caption()));
  if (trioModel_ && ninki3Model_) trioModel_->setWindowTitle(prefix + QString::fromStdString(ninki3Model_->Caption()));
}

// 印刷 prints the window's grid under the race's title line; 期待値 tints by the fair odds of
// the race loaded now.
OddsMatrixHooks DesktopSession::OddsMatrixHooksFor(OddsMatrixKind kind) {
  OddsMatrixHooks hooks;
  // The print hook looks its window up when it runs, so it does nothing while that window is not
  // shown.
  hooks.print = [this, kind](int orientation, int zoom) {
    OddsMatrixWindow* window = OddsWindow(kind);
    if (window != nullptr && mainModel_)
      window->Print(PrintTitle(mainModel_->Race()), orientation, zoom, services_.dialogs);
  };
  if (mainModel_) {
    // The state pointer is copied into the lambda, so the fair-odds basis reads the settings anew
    // at each call.
    AppState* state = state_;
    auto basis = [state] { return state != nullptr ? ValueBasisOf(state->settings) : ValueBasis{}; };
    hooks.value = MatrixValueLookup(kind, mainModel_->Race(), basis);
    hooks.valueBasis = [kind, basis] { return ValueBasisText(kind, basis()); };
  }
  // 変化: the pools the snapshots read as numbers.
  const std::optional<MovementPool> pool = kind == OddsMatrixKind::Quinella ? std::optional(MovementPool::Quinella)
                                           : kind == OddsMatrixKind::Wide   ? std::optional(MovementPool::Wide)
                                           : kind == OddsMatrixKind::Trio   ? std::optional(MovementPool::Trio)
                                                                            : std::nullopt;
  // Only quinella, wide and trio windows get a change hook.
  if (pool) {
    // The basis is refreshed as each such window is made.
    RefreshChangeBasis();
    // The hook shares changeBasis_, so it sees every later RefreshChangeBasis without being
    // rebuilt.
    hooks.change = [basis = changeBasis_, pool = *pool](int a, int b, int c) -> std::optional<CellChange> {
      if (!basis->ready) return std::nullopt;
      const ComboKey key = UnorderedKey(a, b, c);
      const auto before = basis->first.Pool(pool).find(key);
      const auto after = basis->shown.Pool(pool).find(key);
      // A combination missing from either picture shows no change.
      if (before == basis->first.Pool(pool).end() || after == basis->shown.Pool(pool).end()) return std::nullopt;
      const std::optional<double> percent = PercentChange(before->second, after->second);
      if (!percent) return std::nullopt;
      // Each end of the change is described by its odds time followed by its odds text.
      return CellChange{*percent, basis->first.time + " " + OddsText(before->second),
                        basis->shown.time + " " + OddsText(after->second)};
    };
  }
  return hooks;
}

void DesktopSession::RefreshChangeBasis() {
  // ready is cleared first, so any early return leaves every change hook answering nullopt.
  changeBasis_->ready = false;
  if (!mainModel_ || !history_ || !mainModel_->Race().CurWak) return;
  const RaceState& race = mainModel_->Race();
  if (!history_->History() && !history_->Open()) return;
  try {
    const std::vector<SnapshotHead> heads = history_->History()->Snapshots(race.CurWak->DateFile(), race.RaceKey);
    // A race with no stored snapshots has no change basis.
    if (heads.empty()) return;
    // The day's first by its odds time (capture order may differ when two copies captured).
    const auto earliest =
        std::min_element(heads.begin(), heads.end(),
                         [](const SnapshotHead& a, const SnapshotHead& b) { return a.oddsTime < b.oddsTime; });
    const std::optional<OddsSnapshot> first = history_->History()->Snapshot(earliest->id);
    if (!first) return;
    const std::optional<OddsPicture> picture = PictureOfSnapshot(*first, Folders());
    if (!picture) return;
    changeBasis_->first = *picture;
  } catch (const std::exception&) {
    return;  // a store that fails to read: no change view, the windows go on
  }
  // The shown side is the race as loaded now; after ShowSnapshot that race is the chosen snapshot.
  changeBasis_->shown = PictureOfRace(race, race.CurWak->GetOddsTime());
  changeBasis_->ready = true;
}

DesktopSession::~DesktopSession() {
  // The windows go before the models they draw, the odds watch before the race card it refills.
  captureTimer_.stop();
  movement_.reset();
  alerts_.reset();
  oddsWatch_.reset();
  for (auto& window : oddsWindows_) window.reset();
  popularityModel_.reset();
  trioModel_.reset();
  results_.reset();
  jockeys_.reset();
  raceCard_.reset();
  batch_.reset();
  season_.reset();
  ledger_.reset();
  ledgerModel_.reset();
  simulator_.reset();
}

void DesktopSession::ShowSimulatorWindow() {
  if (!simulator_)
    simulator_ = std::make_unique<SimulatorWindow>(services_.dialogs, RunSimulationFromArchives, window_.get());
  if (state_ != nullptr) simulator_->SetStartFolder(state_->settings.SaveDir());
  simulator_->show();
  simulator_->raise();
  simulator_->activateWindow();
}

void DesktopSession::ShowSeasonWindow() {
  if (!season_) season_ = std::make_unique<SeasonWindow>(services_.dialogs, RunSeasonFromArchives, window_.get());
  if (state_ != nullptr) {
    season_->SetPatType(state_->settings.PatType);
    season_->SetStartFolder(state_->settings.SaveDir());
  }
  season_->show();
  season_->raise();
  season_->activateWindow();
}

void DesktopSession::ShowLedgerWindow() {
  // The ledger needs the state for its file and PAT settings.
  if (state_ == nullptr) return;
  if (!ledger_) {
    const AppState& state = *state_;
    LedgerWindowServices services{services_.dialogs, Ledger::FileIn(state.programFolder), {}, state.settings.PatBet()};
    // 精算 reads the results in the odds folder the settings name when it runs.
    services.settle = [this](Ledger& ledger) {
      SettleReport report;
      // With no odds folder, settlement returns an empty report.
      if (state_ != nullptr && !state_->OddsDir.empty())
        report =
            SettleFromFolder(ledger, RaceFolders{state_->OddsDir, state_->SaveDir, state_->settings.PatType}, true);
      return report;
    };
    ledgerModel_ = std::make_unique<LedgerWindowModel>(std::move(services));
    ledger_ = std::make_unique<LedgerWindow>(*ledgerModel_, window_.get());
  }
  // The ledger is reread at every showing.
  ledgerModel_->Reload();
  ledger_->show();
  ledger_->raise();
  ledger_->activateWindow();
}

void DesktopSession::ShowDayVerification(const DayVerificationContent& batch) {
  if (!mainModel_ || state_ == nullptr) return;
  if (!batch_) {
    ZenServices zen;
    // The batch table is fetched at each call; it is null once the main model is gone.
    zen.table = [this] { return mainModel_ ? mainModel_->LastBatch() : nullptr; };
    zen.patType = [this] { return state_->settings.PatType; };
    zen.programFolder = state_->programFolder;
    zen.closeRaceCard = [this] { CloseRaceCard(); };
    zen.appendBatchBet = [this](const BetRace& race, std::string_view type, std::string_view first,
                                std::string_view second, std::string_view third, std::string_view odds) {
      // Bets added from the batch window go into the main model's bet list.
      return mainModel_->Bets().AppendBatchBet(race, type, first, second, third, odds);
    };
    zen.updateBetTotals = [this] { mainModel_->UpdateBetTotals(); };
    batchModel_ = std::make_unique<DayVerificationModel>(state_->settings, services_.dialogs, std::move(zen));
    batch_ = std::make_unique<DayVerificationWindow>(*batchModel_, window_.get());
  }
  // The window is made once; each later batch is shown through the same window by ShowReport.
  batch_->ShowReport(batch);
}

void DesktopSession::CloseDayVerification() {
  if (batch_ && batch_->isVisible()) batch_->close();
}

RaceCardWindow* DesktopSession::RaceCard() const {
  return raceCard_ && raceCard_->isVisible() ? raceCard_.get() : nullptr;
}

void DesktopSession::ShowRaceCard() {
  if (!mainModel_ || state_ == nullptr) return;
  // MakeRaceCard keeps an open card and remakes a closed one, together with its odds watch.
  MakeRaceCard();
  raceCardModel_->OpenRace(mainModel_->Race(), state_->settings.PatType);
  // oddsWatch_ was made by MakeRaceCard, so it is set here. The last argument is whether a saved
  // race is selected.
  oddsWatch_->Follow(mainModel_->Race(), RaceFolders{state_->OddsDir, state_->SaveDir, state_->settings.PatType},
                     raceCardModel_->SavedRaceIndex() != 0);
  // The history is handed over after OpenRace, so it matches the race just opened.
  GiveRaceCardHistory();
  raceCard_->Refresh();
  raceCard_->show();
  raceCard_->raise();
}

void DesktopSession::MakeRaceCard() {
  // A closed race card is dropped; the next one is made anew at the stored position.
  if (!RaceCard()) {
    // The popularity table model holds the race card model, so these windows go before that model
    // is replaced.
    ClosePopularityWindows();
    // The watch holds the race card model and goes before it.
    oddsWatch_.reset();
    raceCard_.reset();
    raceCardModel_.reset();
    // A new host is made with every new race card model.
    raceCardHost_ = std::make_unique<MainWindowModelRaceCardHost>(*mainModel_);
    raceCardModel_ = std::make_unique<RaceCardModel>(state_->settings, state_->OddsDir, services_.dialogs,
                                                     *raceCardHost_, MakeRaceCardViews());
    raceCard_ = std::make_unique<RaceCardWindow>(*raceCardModel_, window_.get());
    // A reload that the race card accepted makes its fresh readers the current ones, and every
    // window of the race shows them.
    oddsWatch_ =
        std::make_unique<LiveOddsWatch>(*raceCardModel_, oddsWatcher_, state_->settings, [this](RaceState&& fresh) {
          mainModel_->Race() = std::move(fresh);
          RefreshRaceWindows();
        });
    // The watch asks through this test whether the race card is still open.
    oddsWatch_->SetShownTest([this] { return RaceCard() != nullptr; });
  }
}

void DesktopSession::CloseRaceCard() {
  if (RaceCard()) raceCard_->close();
}

void DesktopSession::CloseRaceWindows() {
  // The race card itself stays open; its own windows, the batch window and the season window
  // close.
  CloseRaceCardWindows();
  CloseDayVerification();
  if (season_ && season_->isVisible()) season_->close();
}

void DesktopSession::CloseRaceCardWindows() {
  CloseOddsMovement();
  CloseResults();
  ClosePrediction();
  CloseOddsWindows();
  ClosePopularityWindows();
}

void DesktopSession::RefreshRaceWindows() {
  // The change basis is refreshed first, so the matrices' change hooks compare against the fresh
  // odds as they reload.
  RefreshChangeBasis();
  for (std::size_t i = 0; i < oddsWindows_.size(); ++i)
    if (oddsWindows_[i] && oddsModels_[i]) oddsModels_[i]->Reload();
  if (popularityModel_ && ninkiModel_) ninkiModel_->Reload();
  if (trioModel_ && ninki3Model_) ninki3Model_->Reload();
  if (prediction_ && predictionModel_) {
    predictionModel_->Reload();
    prediction_->Refresh();
  }
}

RaceCardViews DesktopSession::MakeRaceCardViews() {
  RaceCardViews views;
  views.ShowResults = [this] { ShowResults(); };
  views.ShowJockeyMounts = [this](const std::string& jockey) { ShowJockeyMounts(jockey); };
  views.ShowPrediction = [this](BatchModel model) { ShowPrediction(model); };
  views.ShowOddsWindow = [this](OddsMatrixKind kind) { ShowOddsWindow(kind); };
  views.CloseOtherWindows = [this] { CloseRaceCardWindows(); };
  views.ShowAxisView = [this](int n, int horse) {
    // The popularity window shows the table only when the fill call returns true.
    ShowPopularity([n, horse](PopularityTableModel& ninki) { return ninki.ShowAxisView(n, horse); });
  };
  views.ShowBoxView = [this](int n) {
    ShowPopularity([n](PopularityTableModel& ninki) { return ninki.ShowBoxView(n); });
  };
  views.ShowPopularityView = [this](int n) {
    ShowPopularity([n](PopularityTableModel& ninki) { return ninki.ShowPopularityView(n); });
  };
  views.ShowTrioPopularity = [this] { ShowTrioPopularity(); };
  views.ShowOddsMovement = [this] { ShowOddsMovement(); };
  views.OpenSavedOdds = [this] { OpenSavedOdds(); };
  views.Print = [this] {
    if (mainModel_ && raceCard_) raceCard_->Print(mainModel_->Race(), services_.dialogs);
  };
  views.OpenSavedRace = [this](const std::string& savedKey) {
    if (mainModel_) mainModel_->OpenSavedRace(savedKey);
  };
  return views;
}

void DesktopSession::OpenSavedOdds() {
  if (!mainModel_) return;
  // When no list comes back, nothing happens.
  if (const std::optional<std::vector<std::string>> races = mainModel_->OpenSavedOdds()) ShowSavedRaces(*races);
}

void DesktopSession::ShowSavedRaces(const std::vector<std::string>& races) {
  if (!mainModel_ || state_ == nullptr) return;
  // A closed race card is remade before the saved races are given to it.
  MakeRaceCard();
  raceCardModel_->SetSavedRaces(races);
  raceCard_->Refresh();
  raceCard_->show();
  raceCard_->raise();
}

PredictionWindow* DesktopSession::Prediction() const {
  return prediction_ && prediction_->isVisible() ? prediction_.get() : nullptr;
}

void DesktopSession::ShowPrediction(BatchModel model) {
  // raceCardHost_ is made with the first race card, so the prediction window needs one to have
  // existed.
  if (!mainModel_ || state_ == nullptr || !raceCardHost_) return;
  if (!prediction_) {
    predictionModel_ =
        std::make_unique<PredictionPicksModel>(mainModel_->Race(), state_->settings, services_.dialogs, *raceCardHost_);
    prediction_ = std::make_unique<PredictionWindow>(*predictionModel_, window_.get());
  }
  prediction_->ShowPrediction(model);
}

void DesktopSession::ClosePrediction() {
  if (!prediction_) return;
  if (prediction_->isVisible()) prediction_->close();
  prediction_.reset();
  predictionModel_.reset();
}

OddsMatrixWindow* DesktopSession::OddsWindow(OddsMatrixKind kind) const {
  // Kinds are numbered from 1 over the five slots: the kind with value 1 uses slot 0. A value
  // outside 1 to 5 would fall outside the array.
  const auto& window = oddsWindows_[static_cast<std::size_t>(kind) - 1];
  return window && window->isVisible() ? window.get() : nullptr;
}

void DesktopSession::ShowOddsWindow(OddsMatrixKind kind) {
  if (!mainModel_ || state_ == nullptr || !raceCardHost_) return;
  const auto slot = static_cast<std::size_t>(kind) - 1;
  auto& window = oddsWindows_[slot];
  auto& model = oddsModels_[slot];
  // A missing or closed window is remade over the current race, with hooks from oddsMatrixHooks as
  // it is now.
  if (!window || window->Closed()) {
    // The old window goes before its model is replaced, since the window draws that model.
    window.reset();
    model = std::make_unique<OddsMatrixModel>(kind, mainModel_->Race(), state_->settings, *raceCardHost_,
                                              oddsMatrixHooks ? oddsMatrixHooks(kind) : OddsMatrixHooks{});
    window = std::make_unique<OddsMatrixWindow>(*model, window_.get());
  }
  window->show();
  window->raise();
  window->activateWindow();
}

void DesktopSession::CloseOddsWindows() {
  for (std::size_t i = 0; i < oddsWindows_.size(); ++i) {
    if (oddsWindows_[i] && oddsWindows_[i]->isVisible()) oddsWindows_[i]->close();
    // Each slot is emptied, visible or not, so the next ShowOddsWindow makes it anew.
    oddsWindows_[i].reset();
    oddsModels_[i].reset();
  }
}

ResultsWindow* DesktopSession::Results() const { return results_ && results_->isVisible() ? results_.get() : nullptr; }

JockeyWindow* DesktopSession::Jockeys() const { return jockeys_ && jockeys_->isVisible() ? jockeys_.get() : nullptr; }

void DesktopSession::ShowResults() {
  if (!mainModel_ || state_ == nullptr) return;
  // A hidden results window keeps its content; a closed one is made anew from the current race.
  if (!results_ || results_->Closed()) {
    results_.reset();
    resultsModel_ = std::make_unique<ResultsModel>(state_->settings, services_.dialogs, mainModel_->Race());
    results_ = std::make_unique<ResultsWindow>(*resultsModel_, window_.get());
  }
  results_->show();
  results_->raise();
}

void DesktopSession::CloseResults() {
  if (!results_) return;
  if (results_->isVisible()) results_->close();
  results_.reset();
  resultsModel_.reset();
}

void DesktopSession::ShowJockeyMounts(const std::string& jockey) {
  if (!mainModel_ || state_ == nullptr) return;
  // The jockey window is made once and shows the rides of each jockey asked for.
  if (!jockeys_) {
    jockeyModel_ = std::make_unique<JockeyRidesModel>(state_->settings, jockeyTable_, [this](int race) {
      // Picking a race in the jockey window selects it in the main window.
      if (mainModel_) mainModel_->SelectRace(race);
    });
    jockeys_ = std::make_unique<JockeyWindow>(*jockeyModel_, window_.get());
  }
  jockeyModel_->ShowJockeyRides(jockey);
  jockeys_->show();
  jockeys_->raise();
}

void DesktopSession::CloseJockeyWindow() {
  if (!jockeys_) return;
  if (jockeys_->isVisible()) jockeys_->close();
  jockeys_.reset();
  jockeyModel_.reset();
}

void DesktopSession::BuildJockeys(int meeting) {
  if (!mainModel_ || state_ == nullptr) return;
  const JockeyListSources sources{state_->OddsDir, mainModel_->Meetings(), mainModel_->Race(), more_.progress,
                                  [this] { CloseJockeyWindow(); }};
  // The table is filled in place; the jockey model reads this same table.
  BuildJockeyList(meeting, sources, jockeyTable_);
}

PopularityWindow* DesktopSession::Popularity() const {
  return popularityModel_ && popularityModel_->isVisible() ? popularityModel_.get() : nullptr;
}

TrioPopularityWindow* DesktopSession::TrioPopularity() const {
  return trioModel_ && trioModel_->isVisible() ? trioModel_.get() : nullptr;
}

int DesktopSession::HorseUnderPointer() const {
  RaceCardWindow* card = RaceCard();
  if (card == nullptr || card->Grid() == nullptr) return 1;
  GridView* grid = card->Grid();
  const std::optional<CellPos> cell = grid->CellAt(grid->viewport()->mapFromGlobal(QCursor::pos()));
  // A cell in the fixed header rows, or no cell at all, gives horse 1.
  if (!cell || cell->row < grid->Grid().FixedRows()) return 1;
  const int horse = raceCardModel_->HorseOfRow(cell->row);
  // A row without a horse (0 or less) also gives 1.
  return horse > 0 ? horse : 1;
}

void DesktopSession::ShowPopularity(const std::function<bool(PopularityTableModel&)>& fill) {
  if (!mainModel_ || state_ == nullptr || !raceCardHost_ || !raceCardModel_) return;
  // Made on first use; a window the user closed is made anew.
  if (!popularityModel_ || popularityModel_->Closed()) {
    popularityModel_.reset();
    ninkiModel_ = std::make_unique<PopularityTableModel>(mainModel_->Race(), *raceCardModel_, state_->settings,
                                                         services_.dialogs, *raceCardHost_, HorseUnderPointer());
    popularityModel_ = std::make_unique<PopularityWindow>(*ninkiModel_, window_.get());
  }
  if (fill(*ninkiModel_)) popularityModel_->ShowTable();
}

void DesktopSession::ShowTrioPopularity() {
  if (!mainModel_ || state_ == nullptr || !raceCardHost_) return;
  if (!trioModel_ || trioModel_->Closed()) {
    trioModel_.reset();
    ninki3Model_ =
        std::make_unique<TrioPopularityModel>(mainModel_->Race(), state_->settings, services_.dialogs, *raceCardHost_);
    trioModel_ = std::make_unique<TrioPopularityWindow>(*ninki3Model_, window_.get());
  }
  trioModel_->show();
  trioModel_->raise();
}

void DesktopSession::ClosePopularityWindows() {
  // Visible windows are closed first; then each window is dropped before its model.
  if (popularityModel_ && popularityModel_->isVisible()) popularityModel_->close();
  if (trioModel_ && trioModel_->isVisible()) trioModel_->close();
  popularityModel_.reset();
  ninkiModel_.reset();
  trioModel_.reset();
  ninki3Model_.reset();
}

}  // namespace tw
