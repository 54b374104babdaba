#pragma once
// Wires the desktop windows into start-up: the main window is made when start-up shows it, and
// the meeting list fills its selectors. Used by the program and by the window tests alike.
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "app/desktop/alert_window.h"
#include "app/desktop/day_verification_window.h"
#include "app/desktop/jockey_window.h"
#include "app/desktop/kit/window_places.h"
#include "app/desktop/ledger_window.h"
#include "app/desktop/main_window.h"
#include "app/desktop/odds_matrix_window.h"
#include "app/desktop/odds_movement_window.h"
#include "app/desktop/popularity_window.h"
#include "app/desktop/prediction_window.h"
#include "app/desktop/race_card_window.h"
#include "app/desktop/results_window.h"
#include "app/desktop/season_window.h"
#include "app/desktop/simulator_window.h"
#include "app/desktop/trio_popularity_window.h"
#include "platform/qt/qt_file_watcher.h"
#include "platform/qt/qt_notifier.h"
#include "windows/alerts/history_watch.h"
#include "windows/main_window/main_window_model.h"
#include "windows/race_card/odds_watch.h"

namespace tw {

class DesktopSession {
 public:
  // Sets services.ShowMainWindow and services.LoadMeetings, and the settings-dialog and race-card hooks
  // of `more` that are not set yet; both objects must outlive the session.
  DesktopSession(AppServices& services, MainWindowServices& more);
  ~DesktopSession();

  MainWindowModel* MainModel() const { return mainModel_.get(); }
  MainWindow* Window() const { return window_.get(); }
  // The batch window (frmZen) once a batch was shown.
  DayVerificationWindow* Batch() const { return batch_.get(); }
  AppServices& Services() const { return services_; }
  // The race card while it is open (null before the first race and after it was closed).
  RaceCardWindow* RaceCard() const;
  // What follows the shown live race's odds files (null before the first race).
  LiveOddsWatch* OddsWatch() const { return oddsWatch_.get(); }
  // The results window while it is shown, and the jockey window while it is shown.
  ResultsWindow* Results() const;
  JockeyWindow* Jockeys() const;
  // The prediction window while it is shown.
  PredictionWindow* Prediction() const;
  // The day's jockey index, built when a meeting is chosen.
  const JockeyTable& JockeyIndex() const { return jockeyTable_; }
  SeasonWindow* Season() const { return season_.get(); }
  SimulatorWindow* Simulator() const { return simulator_.get(); }
  // The 収支 window once it was opened (予想 > 収支).
  LedgerWindow* LedgerView() const { return ledger_.get(); }
  void ShowLedgerWindow();
  // An odds matrix window while it is shown.
  OddsMatrixWindow* OddsWindow(OddsMatrixKind kind) const;
  // The print and value hooks each odds matrix window gets when it is made: by default the
  // printer and the fair odds of the loaded race (none when unset).
  std::function<OddsMatrixHooks(OddsMatrixKind)> oddsMatrixHooks;
  // The popularity window (frmNinki) and the trio popularity window (frmNinki3) while shown.
  PopularityWindow* Popularity() const;
  TrioPopularityWindow* TrioPopularity() const;
  // Called once the main window exists (the program gives it to the dialogs and progress window).
  std::function<void(MainWindow&)> onWindowMade;

  // The odds history (null before the main window), the odds movement window while shown, and
  // the alert window once an alert came.
  HistoryWatch* History() const { return history_.get(); }
  OddsMovementWindow* Movement() const;
  AlertWindow* Alerts() const { return alerts_.get(); }
  // Where notifications go: the desktop's by default, a fake in tests (must outlive the session).
  void SetNotifier(Notifier& notifier) { notifier_ = &notifier; }
  // One capture pass now (the timer runs one every kCaptureSeconds while capture is on).
  void CaptureOdds();
  static constexpr int kCaptureSeconds = 10;

 private:
  OddsMatrixHooks OddsMatrixHooksFor(OddsMatrixKind kind);
  // The race-card hooks of frmMain: a race was loaded / another meeting was chosen.
  void ShowRaceCard();
  void CloseRaceCard();
  // Another race is opened: every window but the main window, the race card and the jockey
  // window closes (frmMain calls this before each race it opens).
  void CloseRaceWindows();
  // The race card's windows (results, prediction, odds matrices, popularity), which close with it.
  void CloseRaceCardWindows();
  // A live reload made fresh readers of the shown race current: every open window that shows its
  // odds is filled again from them at once.
  void RefreshRaceWindows();
  // The windows the race card opens.
  RaceCardViews MakeRaceCardViews();
  // The race card's "保存オッズ読込": the races of the chosen archive go into its saved-race list.
  void OpenSavedOdds();
  void ShowSavedRaces(const std::vector<std::string>& races);
  // The race card window and its model, made anew when it was closed.
  void MakeRaceCard();
  void ShowResults();
  void CloseResults();
  void ShowPrediction(BatchModel model);
  void ClosePrediction();
  // The race card's odds tool bar: opens the window, or brings an open one to the front.
  void ShowOddsWindow(OddsMatrixKind kind);
  void CloseOddsWindows();
  void ShowJockeyMounts(const std::string& jockey);
  void CloseJockeyWindow();
  void BuildJockeys(int meeting);
  void ShowDayVerification(const DayVerificationContent& batch);
  void CloseDayVerification();
  // シーズン集計: the season window, made on first use.
  void ShowSeasonWindow();
  void ShowSimulatorWindow();
  // A popularity table of frmNinki (made on first use, refilled by later tables), and frmNinki3.
  void ShowPopularity(const std::function<bool(PopularityTableModel&)>& fill);
  void ShowTrioPopularity();
  void ClosePopularityWindows();
  // The odds movement window of the race shown; its slider sets the race's windows to a snapshot
  // (ShowSnapshot) and back to the live odds (ShowLive).
  void ShowOddsMovement();
  void CloseOddsMovement();
  void ShowSnapshot(std::size_t index);
  void ShowLive();
  // The race's windows say that they show past odds (or no longer do).
  void CaptionPastOdds(const std::string& caption);
  // The race card's change columns get the shown race's snapshots.
  void GiveRaceCardHistory();
  RaceFolders Folders() const;
  void ShowAlerts(const std::vector<Alert>& alerts);
  // The horse of the race-card row under the pointer; 1 over the header or elsewhere.
  int HorseUnderPointer() const;

  AppServices& services_;
  MainWindowServices& more_;
  AppState* state_ = nullptr;  // the state the main window was made on
  std::unique_ptr<MainWindowModel> mainModel_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<MainWindowModelRaceCardHost> raceCardHost_;
  std::unique_ptr<RaceCardModel> raceCardModel_;
  std::unique_ptr<RaceCardWindow> raceCard_;
  QtFileWatcher oddsWatcher_;
  std::unique_ptr<LiveOddsWatch> oddsWatch_;  // goes before the race card it refills
  std::unique_ptr<ResultsModel> resultsModel_;
  std::unique_ptr<ResultsWindow> results_;
  std::unique_ptr<PredictionPicksModel> predictionModel_;
  std::unique_ptr<PredictionWindow> prediction_;
  std::array<std::unique_ptr<OddsMatrixModel>, 5> oddsModels_;
  std::array<std::unique_ptr<OddsMatrixWindow>, 5> oddsWindows_;  // go before their models
  JockeyTable jockeyTable_;
  std::unique_ptr<JockeyRidesModel> jockeyModel_;
  std::unique_ptr<JockeyWindow> jockeys_;
  std::unique_ptr<DayVerificationModel> batchModel_;
  std::unique_ptr<DayVerificationWindow> batch_;
  std::unique_ptr<SeasonWindow> season_;
  std::unique_ptr<SimulatorWindow> simulator_;
  std::unique_ptr<LedgerWindowModel> ledgerModel_;
  std::unique_ptr<LedgerWindow> ledger_;
  std::unique_ptr<PopularityTableModel> ninkiModel_;
  std::unique_ptr<PopularityWindow> popularityModel_;
  std::unique_ptr<TrioPopularityModel> ninki3Model_;
  std::unique_ptr<TrioPopularityWindow> trioModel_;
  std::unique_ptr<HistoryWatch> history_;
  QtNotifier qtNotifier_;
  Notifier* notifier_ = &qtNotifier_;
  QTimer captureTimer_;
  std::unique_ptr<AlertListModel> alertModel_;
  std::unique_ptr<AlertWindow> alerts_;
  std::unique_ptr<OddsMovementModel> movementModel_;
  std::unique_ptr<OddsMovementWindow> movement_;  // goes before its model
  std::vector<OddsSnapshot> movementSeries_;      // the snapshots the movement window shows
  // The two moments the matrices' change view compares: the day's first snapshot of the race
  // shown and the odds it shows now (live, or the snapshot the movement window chose).
  struct ChangeBasis {
    bool ready = false;
    OddsPicture first, shown;
  };
  std::shared_ptr<ChangeBasis> changeBasis_ = std::make_shared<ChangeBasis>();
  void RefreshChangeBasis();
  // Where the windows open and how large; destroyed before them, so that their moves on the way
  // out are not kept.
  std::unique_ptr<WindowPlaces> places_;
};

}  // namespace tw
