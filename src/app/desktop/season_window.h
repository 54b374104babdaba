#pragma once
// The season backtest window: a folder of saved archives chosen by the user runs through one model
// and report off the user-interface thread (a timer polls its progress), with a progress bar and
// a cancel button, and shows the season summary as a grid and as two charts: the cumulative
// profit over the race days, and the hit rate and return rate per venue.
#include <QMainWindow>
#include <QTimer>
#include <string>

#include "windows/grid/grid_model.h"
#include "windows/season/season_run.h"

class QChartView;
class QLabel;
class QProgressBar;
class QPushButton;
class QComboBox;

namespace tw {

class Dialogs;
class GridView;

class SeasonWindow : public QMainWindow {
 public:
  // dialogs must outlive the window.
  explicit SeasonWindow(Dialogs& dialogs, SeasonWork work = RunSeasonFromArchives, QWidget* parent = nullptr);
  ~SeasonWindow() override;

  // Asks for a folder (ChooseFolder, starting at the folder of the last run, else at the start
  // folder) and runs it; nothing when none is chosen or a run is going on.
  void ChooseAndRun();
  // Where the folder dialog starts before the first run: the saved-odds folder (SaveDir).
  void SetStartFolder(const std::string& folder) { startFolder_ = folder; }
  // Runs the season over folder with the chosen model and report.
  bool Run(const std::string& folder);
  void Cancel();
  // Runs the event loop (the window's poll timer among it) until the run has ended and its
  // outcome is shown, for at most timeoutMs. The state the run ended in; Running when the time
  // ran out first.
  SeasonRun::State WaitForRun(int timeoutMs);
  // The PAT type of the archives' files (the settings' PatType).
  void SetPatType(int patType) { patType_ = patType; }

  SeasonRun& Runner() { return run_; }
  GridModel& Summary() { return grid_; }
  GridView* SummaryView() const { return gridView_; }
  QProgressBar* ProgressBar() const { return progress_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* FolderButton() const { return choose_; }
  QLabel* Status() const { return status_; }
  QChartView* ProfitChart() const { return profitChart_; }
  QChartView* RatesChart() const { return ratesChart_; }
  QTimer& PollTimer() { return timer_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Poll();
  void ShowResult();

  Dialogs& dialogs_;
  SeasonRun run_;
  GridModel grid_;
  QTimer timer_;
  std::string lastFolder_;
  std::string startFolder_;
  int patType_ = 0;
  GridView* gridView_ = nullptr;
  QComboBox* model_ = nullptr;
  QComboBox* report_ = nullptr;
  QPushButton* choose_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QChartView* profitChart_ = nullptr;
  QChartView* ratesChart_ = nullptr;
};

}  // namespace tw
