#pragma once
// frmDen, the race card ("出馬表"), as a headless window: one row per runner with the race card
// data, the latest weights, win and place odds, win popularity, the marks of both prediction
// models and the finishing positions; the tool bars and menus that open the other race windows;
// the status panels; the marking presses and "買目追加". The desktop draws Grid(), the tool bars,
// menus and panels, forwards presses and commands here and redraws when the listener fires.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/history/odds_movement.h"
#include "analysis/verification/batch_run.h"
#include "base/settings/settings.h"
#include "patdata/readers/race.h"
#include "program/command_table.h"
#include "program/main_window_state.h"
#include "program/status_bar.h"
#include "windows/grid/grid_model.h"
#include "windows/odds_matrix/odds_matrix_kind.h"
#include "windows/race_card/race_shape.h"

namespace tw {

class Dialogs;

// What the race card asks of the main window.
class RaceCardHost {
 public:
  virtual ~RaceCardHost() = default;
  // The race selector (Combo2): its chosen entry (0 is "発走") and its entry count (entry 0
  // included). Choosing an entry loads that race, which refills the race card.
  virtual int RaceEntry() const = 0;
  virtual int RaceEntryCount() const = 0;
  virtual void ChooseRaceEntry(int entry) = 0;
  // The bet list: one AddBet per marked cell, then UpdateBetTotals once.
  virtual bool AddBet(std::string_view betType, std::string_view first, std::string_view second, std::string_view third,
                      std::string_view odds) = 0;
  virtual void UpdateBetTotals() = 0;
};

// The windows the race card opens. A window whose function is not set does not exist in this
// version: its buttons and menu items stay disabled and say so in their tool tips.
struct RaceCardViews {
  std::function<void(OddsMatrixKind kind)> ShowOddsWindow;
  std::function<void(int n, int horse)> ShowAxisView;
  std::function<void(int n)> ShowBoxView;  // reads the marked horses of Grid() column 1
  std::function<void(int n)> ShowPopularityView;
  std::function<void()> ShowTrioPopularity;  // frmNinki3
  std::function<void()> ShowResults;         // frmSei
  std::function<void()> OpenSavedOdds;
  // Loads a saved race (the saved-race selector's entry text) and puts the main window's meeting selector back
  // on its entry 0; the race card is refilled as after any race load.
  std::function<void(const std::string& savedKey)> OpenSavedRace;
  std::function<void(BatchModel model)> ShowPrediction;
  std::function<void()> Print;  // portrait, zoom 100
  std::function<void(const std::string& jockey)> ShowJockeyMounts;
  // Closes the race windows other than the main window, this window and the jockey window.
  std::function<void()> CloseOtherWindows;
  // The odds movement window of the race shown (its snapshots over the morning).
  std::function<void()> ShowOddsMovement;
};

// The race card's commands, in the order of its tool bars.
enum class RaceCardCommand {
  PreviousRace,
  NextRace,
  ShowBracketQuinellaOdds,
  ShowQuinellaOdds,
  ShowWideOdds,
  ShowExactaOdds,
  ShowTrioOdds,
  ShowAxisView,
  ShowBoxView,
  ShowPopularityView,
  ShowTrioPopularity,
  ShowResults,
  OpenSavedOdds,
  ShowMainPrediction,
  ShowLongshotPrediction,
  AddBets,
  Close,
  Print,
  ShowJockeyRides,
  ShowOddsChanges,   // the switch of the columns 指数/差異 to the win-odds changes and back
  ShowOddsMovement,  // the odds movement window
};

// What a part of the window needs to redraw (the grid tells its own listeners).
enum class RaceCardChange { Caption, Size, Status, Commands };

// How a horse's win odds moved since its race was opened: shortening (the odds fell, the horse is
// backed) or drifting (the odds rose). None for unchanged odds, a scratched horse or odds that
// were not there at one of the two times.
enum class OddsMove { None, Shortening, Drifting };

class RaceCardModel {
 public:
  static constexpr int kColumns = 15;
  // Size at creation, in twips; the height follows the runner count on every fill.
  static constexpr int kWidthTwips = 10840;
  static constexpr int kHeightTwips = 6305;
  static constexpr const char* kCaption = "出馬表";
  static constexpr const char* kStatusWidths = "0800,1000,1000,2000,2500,3000";
  // The win-odds text colours of a reloaded race: shortening warm, drifting cool.
  static constexpr Rgb kShorteningFore = 0xD00000;
  static constexpr Rgb kDriftingFore = 0x0000D0;

  // Position from settings.frmDenTop / frmDenLeft; the jockey item looks for "De-*.jra" in oddsDir.
  // settings, dialogs and host must outlive the window.
  RaceCardModel(Settings& settings, const std::string& oddsDir, Dialogs& dialogs, RaceCardHost& host,
                RaceCardViews views = {});

  GridModel& Grid() { return grid_; }
  const GridModel& Grid() const { return grid_; }
  const std::string& Caption() const { return caption_; }
  // The win-pool shape the main model read on the last fill (not ready when it could not).
  const RaceShape& Shape() const { return shape_; }
  int WidthTwips() const { return kWidthTwips; }
  int HeightTwips() const { return heightTwips_; }
  int TopTwips() const { return topTwips_; }
  int LeftTwips() const { return leftTwips_; }
  const std::vector<StatusPanel>& Panels() const { return panels_; }
  // Panel 6's tool tip (model caption and standard value); the other panels have none.
  const std::string& PanelToolTip() const { return panelTip_; }
  const std::vector<std::vector<ToolBarButton>>& ToolBars() const { return toolbars_; }  // six tool bars
  const std::vector<MenuItem>& Menus() const { return menus_; }
  // The saved-race selector: "保存オッズ", then the saved races.
  const std::vector<std::string>& SavedRaces() const { return savedRaces_; }
  int SavedRaceIndex() const { return savedIndex_; }

  void SetChangeListener(std::function<void(RaceCardChange)> listener) { changed_ = std::move(listener); }
  // Called with the cell of a right press: the desktop shows the odds menu there as a pop-up menu.
  void SetPopupListener(std::function<void(CellPos)> listener) { popup_ = std::move(listener); }

  // The race-card part of opening a race: the buttons by the loaded flags, then the fill when the
  // win odds were found (else the grid keeps its header row only). Shows "出馬表 Err" when a fill
  // step failed.
  void OpenRace(const RaceState& race, int patType);

  // A fresh load of the race that is shown, after the PAT software rewrote its files (the caller
  // has made sure that it is the same race, whole and sane). The grid is filled again from it and
  // keeps what the user made of it: the marks and bet selections of each horse (a bet selection
  // of a horse that is scratched now is dropped; a press on the rank column counts for nothing,
  // its colour follows the new ranks), the row order of the header
  // sorts and the current cell. Each horse's win odds show how they moved since the race was
  // opened: the text colour (kShorteningFore, kDriftingFore) and a tool tip with the odds at the
  // opening, before this reload and now. No message box: nobody asked for this fill. False, and
  // nothing changes, when no race is shown or the runner count is another.
  bool Reload(const RaceState& race);
  OddsMove WinOddsMove(int horse) const;
  // The trimmed win-odds text of a horse when the race was opened; empty outside 1..n.
  std::string OpeningWinOdds(int horse) const;
  // Reloads since the race was opened.
  int Reloads() const { return reloads_; }

  // The race's snapshots so far (oldest first), which the change columns compare the shown odds
  // with: the previous snapshot is the newest one with an odds time before the shown odds time,
  // the first one is the day's first. Given again after each capture of the race.
  void SetOddsHistory(std::vector<OddsPicture> series);
  // The switch: while on, the columns 指数 and 差異 show "前回比" and "初回比", each horse's win-odds
  // change in percent since the previous and since the first snapshot, in the movement colours
  // (kShorteningFore for a fall, kDriftingFore for a rise), with the odds of both times in the
  // tool tip. Off, they show the model's figures again.
  void SetShowOddsChanges(bool on);
  bool ShowingOddsChanges() const { return showChanges_; }
  // The changes of a horse as the columns show them; none outside 1..n or without a snapshot.
  std::optional<WinChange> WinOddsChange(int horse) const;
  // The odds of the race shown, as numbers (under its odds time).
  const OddsPicture& ShownPicture() const { return shownPicture_; }
  // Past odds: the caption that the next fills put before the race's caption ("過去のオッズ
  // 09:30"), so that odds of an earlier snapshot are never taken for the live ones; empty for the
  // live odds. The caption changes at once; the caller reloads the race it means.
  void SetPastOdds(std::string caption);
  const std::string& PastOdds() const { return pastOdds_; }
  // The snapshot times that the change columns compare with; empty when there is none.
  std::string PreviousSnapshotTime() const;
  std::string FirstSnapshotTime() const;

  // Whether a command can run now, and runs it. Run returns true when the window is to close
  // (then Closing has to follow).
  bool Enabled(RaceCardCommand command) const { return commands_.Enabled(command); }
  bool Run(RaceCardCommand command);

  // "買目追加": the marked win and place cells become bets, columns 9, 10, 11 in turn, rows top
  // to bottom; each turns white. UpdateBetTotals once.
  void AddBets();

  // The user's marks: what left presses made of the data cells, kept by horse and column (so a
  // header sort carries them with their rows) and shown by the grid's look in the column's mark
  // colour. The marks of the bet columns 9..11 are the grid's selection. A reader asks by data
  // row in display order.
  bool IsMarked(int row, int col) const;
  // Takes the mark or the fill's colour away: the cell shows white, as after a press that
  // clears it (the box table consumes the horse-number marks so).
  void ClearMark(int row, int col);
  // "前のレース" / "次のレース" in the main window's race selector, wrapping at both ends.
  void PreviousRace();
  void NextRace();
  // The saved-race selector: the saved races that OpenSavedOdds found ("保存オッズ" stays entry 0); choosing an
  // entry k >= 1 opens that saved race.
  void SetSavedRaces(const std::vector<std::string>& races);
  void ChooseSavedRace(int entry);

  // The window closes: the other race windows close too; in the normal state its frame's top and
  // left are stored in the settings (a negative value as 0).
  void Closing(WindowShowState state, int topTwips, int leftTwips);

  // The horse number of a data row (column 1), 0 when the row has none.
  int HorseOfRow(int row) const;
  // The data row that shows a horse, 0 when none does.
  int RowOfHorse(int horse) const;
  int RunnerCount() const { return runners_; }

 private:
  struct FillError {
    int number = 0;
    std::string description;
  };
  void Fill(const RaceState& race, bool reloading);
  // The backgrounds the fill gave, by horse, and the win odds, by horse (row r is horse r).
  void RememberFill(const RaceState& race);
  void ShowOddsMovement(const std::vector<std::string>& before);
  // Writes the change columns (or the model's figures) into every data row.
  void ShowChangeColumns();
  const OddsPicture* PreviousPicture() const;
  const OddsPicture* FirstPicture() const;
  void RememberSort(int col);
  void ShadeBrackets();
  // Gives a cell of horse h's row (right after the fill row h) its fill background.
  void SetFillBack(int h, int col, Rgb back);
  // A data cell's mark state: what the presses made of it over the fill.
  enum class CellMark : std::uint8_t {
    Fill,     // as the fill coloured it
    Marked,   // its column's mark colour
    Cleared,  // white
  };
  CellMark MarkOf(int row, int col) const;
  // The background the fill gave a data cell (white when it gave none).
  Rgb FillBackOf(int row, int col) const;
  void SetMark(int row, int col, CellMark mark);
  void ShowMark(int row, int col, GridCell& shown) const;
  void OnPress(const GridPress& press);
  void OnDoubleClick(CellPos cell);
  CommandTable<RaceCardCommand> BuildCommands();
  void ShowJockeyRidesOfCurrentRow();
  void RefreshCommands();
  void Notify(RaceCardChange change);

  Settings& settings_;
  Dialogs& dialogs_;
  RaceCardHost& host_;
  RaceCardViews views_;
  GridModel grid_;
  std::string caption_ = kCaption;
  RaceShape shape_;
  int heightTwips_ = kHeightTwips;
  int topTwips_ = 0;
  int leftTwips_ = 0;
  std::vector<StatusPanel> panels_;
  std::string panelTip_;
  CommandTable<RaceCardCommand> commands_;
  std::vector<std::vector<ToolBarButton>> toolbars_;
  std::vector<MenuItem> menus_;
  std::vector<std::string> savedRaces_;
  int savedIndex_ = 0;  // the entry the saved-race selector shows
  bool jockeyFilesFound_ = false;
  int runners_ = 0;
  int patType_ = 0;
  PatFlags flags_;
  std::optional<FillError> error_;
  // Indexed by horse number (0 unused): the backgrounds the last fill gave, the marks (the bet
  // columns' are the grid's selection).
  std::vector<std::array<Rgb, kColumns>> fillBacks_;
  std::vector<std::array<CellMark, kColumns>> marks_;
  std::vector<std::string> openingOdds_;
  std::vector<std::string> shownOdds_;
  std::vector<OddsMove> moves_;
  // The columns of the header sorts since the fill, oldest first, each once.
  std::vector<int> sortColumns_;
  int reloads_ = 0;
  // The change columns: the switch, the snapshots, the shown odds and, by horse, the cells of
  // 指数 and 差異 as the fill wrote them.
  bool showChanges_ = false;
  std::string pastOdds_;
  std::string raceCaption_;  // the race's own caption of the last fill
  std::vector<OddsPicture> history_;
  OddsPicture shownPicture_;
  std::vector<std::array<GridCell, 2>> figureCells_;
  std::function<void(RaceCardChange)> changed_;
  std::function<void(CellPos)> popup_;
};

// Light bracket shades of the DenColor option, bracket 1..8 (0 for another number).
Rgb LightBracketColor(int bracket);
// The mark colour a left press gives a column, none for columns 0 and 12.
std::optional<Rgb> MarkColour(int col);
// Whether a colour is one of the mark colours (a fill background that is one is cleared by the
// first press, as if it were a mark).
bool IsMarkColour(Rgb back);

}  // namespace tw
