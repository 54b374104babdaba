#pragma once
// frmYosou, the prediction window ("予想"): the eight bracket-quinella, quinella, exacta and trio
// picks of one model for the race loaded in the race card, with their current odds, the hits
// marked when the results are in, five status panels, and "買目追加", which turns the selected
// pick cells into bets through the race card's host. The desktop draws Grid(), the menus and
// the panels, forwards presses and commands here and redraws when the grid tells it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/settings/settings.h"
#include "patdata/readers/race.h"
#include "program/command_table.h"
#include "program/main_window_state.h"
#include "program/status_bar.h"
#include "windows/grid/grid_model.h"
#include "windows/race_card/race_card_model.h"

namespace tw {

class Dialogs;

// The prediction window's commands.
enum class PredictionCommand { ShowMainPrediction, ShowLongshotPrediction, AddBets, Close };

class PredictionPicksModel {
 public:
  static constexpr int kWidthTwips = 8380;
  static constexpr int kHeightTwips = 3485;
  static constexpr int kColumns = 9;
  static constexpr int kRows = 8;
  static constexpr int kPanels = 5;
  static constexpr int kPanelWidthTwips = 1650;
  static constexpr const char* kCaption = "予想";
  static constexpr const char* kHonCaption = "本紙予想";
  static constexpr const char* kAnaCaption = "馬の穴";
  // Hit backgrounds: bracket; quinella, exacta and trio; wide.
  static constexpr Rgb kBracketHit = 0xC0FFC0;
  static constexpr Rgb kPairHit = 0xC0FFFF;
  static constexpr Rgb kWideHit = 0xFFC0C0;

  // The race is the main window's current race (it stays the same object while readers are
  // replaced); settings give the PAT type. race, settings, dialogs and host must outlive the window.
  PredictionPicksModel(const RaceState& race, const Settings& settings, Dialogs& dialogs, RaceCardHost& host);

  GridModel& Grid() { return grid_; }
  const GridModel& Grid() const { return grid_; }
  const std::string& Caption() const { return caption_; }
  const std::vector<StatusPanel>& Panels() const { return panels_; }
  std::vector<MenuItem> Menus() const { return commands_.Menus(); }
  int WidthTwips() const { return kWidthTwips; }
  int HeightTwips() const { return kHeightTwips; }
  // The window sits in the middle of the screen and has no task-bar entry.
  bool CentredOnScreen() const { return true; }
  // The model shown last; none before the first.
  std::optional<BatchModel> Model() const { return model_; }

  // Clears the grid to its header and eight empty rows, runs the model (本紙 YosouHon, 馬の穴
  // YosouAna) on the race, fills the picks and the odds that are loaded and, with the results
  // loaded, marks the hits and sets the five panels. A cell that fails stays empty; the first
  // failure is kept for Shown.
  void ShowPrediction(BatchModel model);
  // A live reload made fresh readers of the same race current: the model shown runs again on
  // them, and a pick that was selected stays selected where it is still picked. No message: the
  // user did not ask for this fill.
  void Reload();
  // The window is on the screen: a failure of the last fill is reported now, once, as
  // "Err <number> <description>" with the warning icon.
  void Shown();

  // Runs a command; true when the window is to close.
  bool Run(PredictionCommand command) { return commands_.Run(command); }
  // "買目追加": every selected cell becomes one bet (columns left to right, rows top to bottom)
  // and turns white; then UpdateBetTotals once.
  void AddSelectedBets();

 private:
  struct FillError {
    int number = 0;
    std::string description;
  };
  CommandTable<PredictionCommand> BuildCommands();
  void Build();
  void OnPress(const GridPress& press);
  void MarkHits(const SeiReader& sei, std::vector<bool>& hits);

  const RaceState& race_;
  const Settings& settings_;
  Dialogs& dialogs_;
  RaceCardHost& host_;
  GridModel grid_;
  std::string caption_ = kCaption;
  std::vector<StatusPanel> panels_;
  std::vector<MenuItem> menus_;
  std::optional<BatchModel> model_;
  CommandTable<PredictionCommand> commands_;
  std::optional<FillError> error_;
};

}  // namespace tw
