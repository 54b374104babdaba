#pragma once
// The rule simulator window as a headless model: a form that is a rule (each field as a rule file
// writes it), commands declared once in a table (実行, 中止, ルールを開く, ルールを保存, 閉じる), the
// simulation on a worker thread that the view polls, and the report as rows of text and a balance
// series. The Qt view draws the form, the buttons, two tables and the chart, and forwards edits.
#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analysis/simulation/simulator.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "program/command_table.h"

namespace tw {

enum class SimulatorCommand { Run, Stop, OpenRule, SaveRule, Close };

// The rule form. Texts are written as in a rule file ("5-80", "1.2", "東京, 阪神", "◎○");
// empty means no condition.
struct SimulatorForm {
  std::string name;
  std::array<bool, 7> pools{};  // kBetPools order
  std::string value, odds, popularity, runners, venues, marks;
  int model = 0;  // 0 本紙 (hon), 1 穴 (ana)
  int fair = 0;   // 0 Harville, 1 割引Harville
  std::string gamma = "0.81", delta = "0.65";
  int stake = 0;               // 0 flat, 1 equal return, 2 Kelly
  std::string amount = "100";  // flat and equal: yen; Kelly: the fraction
  std::string bankroll, cap;
  std::string folder;  // the folder of saved archives
};

// The simulation over a folder, as `tarnwick-cli simulate` runs it (a private work folder).
using SimulationWork = std::function<SimReport(const SimulationRule& rule, const std::string& folder,
                                               Progress& progress, const std::function<bool()>& stop)>;
SimReport RunSimulationFromArchives(const SimulationRule& rule, const std::string& folder, Progress& progress,
                                    const std::function<bool()>& stop);

class SimulatorModel {
 public:
  static constexpr const char* kCaption = "ルールの試算";
  enum class State { Idle, Running, Finished, Cancelled, Failed };

  SimulatorModel(Dialogs& dialogs, SimulationWork work = RunSimulationFromArchives);
  ~SimulatorModel();
  SimulatorModel(const SimulatorModel&) = delete;
  SimulatorModel& operator=(const SimulatorModel&) = delete;

  SimulatorForm& Form() { return form_; }
  const SimulatorForm& Form() const { return form_; }
  // The form as a rule file, and read as a rule (nullopt with the one message of its fault).
  std::string RuleText() const;
  std::optional<SimulationRule> Rule(std::string* error) const;
  // Fills the form from a rule.
  void SetRule(const SimulationRule& rule);

  const CommandTable<SimulatorCommand>& Commands() const { return table_; }
  // Runs an enabled command; true when the window is to close.
  bool Run(SimulatorCommand command) { return table_.Run(command); }

  // Called by the view's timer: takes a finished run's report. True when the state changed.
  bool Poll();
  // Blocks until the worker has ended (tests, closing).
  State Wait();
  State Current() const { return state_; }
  int Done() const { return done_; }
  int Total() const { return total_; }
  // The last finished report; the status line (what went wrong, or the totals).
  const std::optional<SimReport>& Report() const { return report_; }
  const std::string& Status() const { return status_; }
  const std::string& RuleFile() const { return ruleFile_; }

  // The report as rows: the summary (合計, then each month, then each pool) and the bets.
  static const std::vector<std::string>& SummaryHeaders();
  std::vector<std::vector<std::string>> SummaryRows() const;
  static const std::vector<std::string>& BetHeaders();
  std::vector<std::vector<std::string>> BetRows() const;

 private:
  class Counter;
  void BuildCommands();
  bool Start();
  void OpenRule();
  void SaveRule();
  void Collect();

  Dialogs& dialogs_;
  SimulationWork work_;
  SimulatorForm form_;
  CommandTable<SimulatorCommand> table_;
  std::string ruleFile_;
  std::string status_;
  std::optional<SimReport> report_;
  State state_ = State::Idle;
  std::thread worker_;
  std::atomic<bool> cancel_{false}, ended_{false};
  std::atomic<int> done_{0}, total_{0};
  std::mutex mutex_;
  std::optional<SimReport> pending_;
  std::string pendingError_;
};

}  // namespace tw
