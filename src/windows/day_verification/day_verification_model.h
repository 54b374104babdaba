#pragma once
// frmZen, the batch window: the verification report of the last batch run in two grids (summary
// above, detail below) and six status panels, with commands to switch the report and model,
// write the detail grid as CSV, colour picks green (quinella / win), orange (wide / place) or
// white, and turn the coloured picks into bets (AppendBatchBet) for each pick's own race. The
// desktop draws Summary(), Detail(), Menus() and Panels(), forwards presses and commands here
// and redraws when the grids tell it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings/settings.h"
#include "bets/bet_row.h"
#include "program/command_table.h"
#include "program/main_window_state.h"
#include "program/status_bar.h"
#include "windows/day_verification/day_verification_commands.h"
#include "windows/grid/grid_model.h"

namespace tw {

class Dialogs;

// What the batch window reaches outside itself.
struct ZenServices {
  // The table of the last batch run (null when none ran); it may be replaced between calls.
  std::function<const BatchTable*()> table;
  // The PAT type of the settings now: the wide columns of the summary follow it.
  std::function<int()> patType;
  std::filesystem::path programFolder;  // the CSV goes to its "Txt" folder
  // The race-card window closes before a report is rebuilt from the window's 予想 menu.
  std::function<void()> closeRaceCard;
  // The main window's bet list: one row per coloured pick, then the totals once.
  std::function<bool(const BetRace& race, std::string_view betType, std::string_view first, std::string_view second,
                     std::string_view third, std::string_view odds)>
      appendBatchBet;
  std::function<void()> updateBetTotals;
};

// The day verification window's commands.
enum class DayVerificationCommand {
  ExportCsv,
  ShowMainQuinella,
  ShowMainExacta,
  ShowMainTrio,
  ShowLongshotQuinella,
  ShowLongshotExacta,
  ShowLongshotTrio,
  ColourQuinella,
  ColourWide,
  ClearColour,
  AddBets,
  Close,
};

class DayVerificationModel {
 public:
  static constexpr int kWidthTwips = 12000;
  static constexpr int kHeightTwips = 6045;
  static constexpr int kLeftTwips = 1;
  static constexpr int kPanels = 6;
  // Pick colours.
  static constexpr Rgb kGreen = 0xC0FFC0;   // quinella, or win on the axis column
  static constexpr Rgb kOrange = 0xFFC080;  // wide, or place on the axis column
  static constexpr Rgb kWhite = 0xFFFFFF;
  // The command that shows a model's report.
  static DayVerificationCommand ReportCommand(BatchModel model, ReportKind report);

  // settings give the top edge ("frmZenTop=") and take it back on close; dialogs show the
  // export and error messages. Both must outlive the window.
  DayVerificationModel(Settings& settings, Dialogs& dialogs, ZenServices services);

  GridModel& Summary() { return summary_; }
  const GridModel& Summary() const { return summary_; }
  GridModel& Detail() { return detail_; }
  const GridModel& Detail() const { return detail_; }
  const std::string& Caption() const { return caption_; }
  const std::vector<StatusPanel>& Panels() const { return panels_; }
  std::vector<MenuItem> Menus() const { return commands_.Menus(); }
  BatchModel Model() const { return window_.model; }
  ReportKind Report() const { return window_.report.kind; }
  int WidthTwips() const { return kWidthTwips; }
  int HeightTwips() const { return kHeightTwips; }
  int LeftTwips() const { return kLeftTwips; }
  int TopTwips() const { return settings_.frmZenTop; }

  // Takes over a report (StartBatch or ShowBatchReport): the detail grid always, the summary grid
  // and panels only when the report formed a venue group; the menu's enabled items and caption.
  void Show(const DayVerificationContent& window);
  // A rebuilt report shown while the window was on the screen failed: told now, once.
  void Shown();

  // Every command of Menus(). True when the window is to close.
  bool Run(DayVerificationCommand command) { return commands_.Run(command); }
  // 買目追加 > 買目追加: every green or orange cell of columns 2..10 becomes one bet of its
  // record's race and turns white; then the bet totals once. The colours are the user's picks,
  // kept by the window over the report's own colours (hits, venues) and shown by the grid's look.
  void AddColouredBets();
  // The tool tip of a detail cell (full-width), empty where none is shown.
  std::string ToolTipAt(int row, int col) const;
  // The window closes: in the normal state its top edge (pixels converted by the caller to twips)
  // goes to "frmZenTop=", 0 when not positive.
  void Closing(bool normalState, int topTwips);

 private:
  CommandTable<DayVerificationCommand> BuildCommands();
  void ShowReport(BatchModel model, ReportKind report);
  // What the user made of a detail cell: the report's colour, or green, orange or white.
  enum class Pick : std::uint8_t { Report, Green, Orange, White };
  Pick PickAt(int row, int col) const;
  void SetPick(int row, int col, Pick pick);
  void ShowPick(int row, int col, GridCell& shown) const;
  void OnPress(const GridPress& press);
  // colour: kGreen, kOrange or kWhite, as the 買目追加 menu's items give it.
  void ColourPicks(Rgb colour);
  void SetToolTips();
  bool QuinellaReport() const;
  const BatchRecord* RecordOf(int row) const;

  Settings& settings_;
  Dialogs& dialogs_;
  ZenServices services_;
  DayVerificationContent window_;
  GridModel summary_;
  GridModel detail_;
  std::vector<std::vector<Pick>> picks_;  // by detail row and column
  std::string caption_;
  std::vector<StatusPanel> panels_;
  CommandTable<DayVerificationCommand> commands_;
  std::string pendingError_;
};

}  // namespace tw
