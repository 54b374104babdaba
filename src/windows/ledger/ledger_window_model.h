#pragma once
// The 収支 window as a headless model: the totals of the ledger by day, month, year, pool or
// venue in one grid, the bets behind the chosen total in another, the cumulative balance for the
// chart, and its commands in one table (grouping, settle, import, CSV export, close). The desktop
// draws the grids, the chart and the menus from here and forwards presses; it decides nothing.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bets/ledger/ledger_record.h"
#include "bets/ledger/ledger_totals.h"
#include "platform/dialogs.h"
#include "program/command_table.h"
#include "windows/grid/grid_model.h"

namespace tw {

enum class LedgerCommand { ByDay, ByMonth, ByYear, ByPool, ByVenue, Settle, Import, ExportCsv, Close };

// Columns of the totals grid.
enum LedgerTotalColumn {
  kTotalKey,
  kTotalBets,
  kTotalStake,
  kTotalReturn,
  kTotalProfit,
  kTotalReturnRate,
  kTotalHitRate,
  kTotalAveragePayout,
  kTotalOpen,
  kTotalColumnCount
};
// Columns of the bets grid.
enum LedgerBetColumn {
  kBetDate,
  kBetVenue,
  kBetRace,
  kBetPool,
  kBetCombination,
  kBetAmount,
  kBetOdds,
  kBetResult,
  kBetReturn,
  kBetTarget,
  kBetColumnCount
};

enum class LedgerWindowChange { Totals, Bets, Balance, Menus, Message };

struct LedgerWindowServices {
  Dialogs& dialogs;
  std::filesystem::path ledgerFile;
  // Settles the ledger's open bets from the results files the program can see (the odds folder).
  std::function<SettleReport(Ledger&)> settle;
  std::string betFolder;  // Settings.PatBet, for 買目ファイルの取込
};

class LedgerWindowModel {
 public:
  static constexpr const char* kCaption = "収支";
  static constexpr int kWidthTwips = 16500;
  static constexpr int kHeightTwips = 9000;

  explicit LedgerWindowModel(LedgerWindowServices services);

  // Reads the ledger again and fills everything; a ledger that cannot be read is one message and
  // an empty window. A missing ledger is an empty one.
  void Reload();
  // The same from entries already read (tests, benchmarks).
  void Show(std::vector<LedgerEntry> entries);

  LedgerGrouping Grouping() const { return grouping_; }
  void SetGrouping(LedgerGrouping g);
  // The totals row chosen (a data row of the totals grid); its bets fill the bets grid. The total
  // line ("合計", the last row) lists every bet. A fill chooses the latest day, month or year (the
  // first pool or venue).
  void ChooseTotal(int row);
  int ChosenTotal() const { return chosen_; }

  GridModel& Totals() { return totals_; }
  GridModel& Bets() { return bets_; }
  const std::vector<LedgerTotal>& TotalRows() const { return rows_; }
  const LedgerTotal& Overall() const { return overall_; }
  const std::vector<BalancePoint>& Balance() const { return balance_; }
  const std::vector<LedgerEntry>& Entries() const { return entries_; }
  // The status line: the overall total in words, or the last command's outcome.
  const std::string& Message() const { return message_; }

  const CommandTable<LedgerCommand>& Commands() const { return commands_; }
  std::vector<MenuItem> Menus() const { return commands_.Menus(); }
  std::vector<std::vector<ToolBarButton>> ToolBars() const { return commands_.ToolBars(); }
  // Runs a command as its menu item or button does; true when the window is to close.
  bool Run(LedgerCommand command) { return commands_.Run(command); }

  // Writes the CSV of every bet to path; false (with a message) when it cannot.
  bool ExportCsv(const std::filesystem::path& path);

  void SetChangeListener(std::function<void(LedgerWindowChange)> listener) { changed_ = std::move(listener); }

 private:
  void BuildCommands();
  void FillTotals();
  void FillBets();
  void Notify(LedgerWindowChange change);
  void Say(std::string text);
  // Runs work on the ledger; false after a message when the ledger cannot be used.
  bool WithLedger(const std::function<void(Ledger&)>& work);

  LedgerWindowServices services_;
  std::vector<LedgerEntry> entries_;
  LedgerGrouping grouping_ = LedgerGrouping::Day;
  std::vector<LedgerTotal> rows_;
  LedgerTotal overall_;
  std::vector<BalancePoint> balance_;
  int chosen_ = -1;
  GridModel totals_;
  GridModel bets_;
  std::string message_;
  CommandTable<LedgerCommand> commands_;
  std::function<void(LedgerWindowChange)> changed_;
};

// A totals row's texts, column by column (kTotalColumnCount of them).
std::vector<std::string> TotalRowTexts(const LedgerTotal& total);

}  // namespace tw
