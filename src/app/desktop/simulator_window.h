#pragma once
// The rule simulator window: draws SimulatorModel (the rule form, the command buttons from its
// table, the summary and bet tables, the balance chart) and forwards every edit and press to it.
#include <QMainWindow>
#include <QTimer>
#include <map>
#include <memory>
#include <string>

#include "windows/simulator/simulator_model.h"

class QAbstractButton;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;

namespace tw {

class SimulatorWindow : public QMainWindow {
 public:
  // dialogs must outlive the window.
  explicit SimulatorWindow(Dialogs& dialogs, SimulationWork work = RunSimulationFromArchives,
                           QWidget* parent = nullptr);
  ~SimulatorWindow() override;

  SimulatorModel& Model() { return *model_; }
  // Where the folder field starts: the saved-odds folder (SaveDir).
  void SetStartFolder(const std::string& folder);
  // Runs the event loop until the run has ended and its report is shown, for at most timeoutMs.
  SimulatorModel::State WaitForRun(int timeoutMs);
  QAbstractButton* Button(SimulatorCommand command) const;
  QTableWidget* SummaryTable() const { return summary_; }
  QTableWidget* BetTable() const { return bets_; }
  QChartView* BalanceChart() const { return chart_; }
  // Puts the model's form into the fields (after a rule was opened).
  void ShowForm();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Press(SimulatorCommand command);
  void ReadForm();
  void ShowState();
  void ShowReport();

  std::unique_ptr<SimulatorModel> model_;
  QTimer timer_;
  std::map<SimulatorCommand, QAbstractButton*> buttons_;
  QLineEdit* name_ = nullptr;
  QLineEdit* folder_ = nullptr;
  std::array<QCheckBox*, 7> pools_{};
  QLineEdit *value_ = nullptr, *odds_ = nullptr, *popularity_ = nullptr, *runners_ = nullptr, *venues_ = nullptr,
            *marks_ = nullptr, *gamma_ = nullptr, *delta_ = nullptr, *amount_ = nullptr, *bankroll_ = nullptr,
            *cap_ = nullptr;
  QComboBox *predictionBox_ = nullptr, *fair_ = nullptr, *stake_ = nullptr;
  QTableWidget* summary_ = nullptr;
  QTableWidget* bets_ = nullptr;
  QChartView* chart_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace tw
