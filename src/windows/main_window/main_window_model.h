#pragma once
// The main window, headless: the race selectors, the bet list with its amount box and keypad,
// the investment buttons, the status panels and every command of the menus and tool bars. The
// desktop layer draws AppState::mainWindow and the bet desk, forwards clicks here, and redraws
// when Changed() fires; it decides nothing.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bets/bet_desk.h"
#include "bets/kept_bets.h"
#include "bets/ledger/ledger_record.h"
#include "bets/ledger/spending_caps.h"
#include "patdata/meetings/meetings.h"
#include "patdata/readers/race.h"
#include "patdata/saved/work_folders.h"
#include "program/app_state.h"
#include "program/command_table.h"
#include "windows/day_verification/day_verification_commands.h"
#include "windows/main_window/main_commands.h"

namespace tw {

class Archiver;
class AutomationGate;
class Beeper;
class Progress;
class Shell;
class WindowService;

// The services the main window uses beyond the start-up ones.
struct MainWindowServices {
  MainWindowServices(Beeper& b, Progress& p, Archiver& a, Shell& s) : beeper(b), progress(p), archiver(a), shell(s) {}

  Beeper& beeper;
  Progress& progress;
  Archiver& archiver;
  Shell& shell;
  // Finds and activates the windows of the voting-support programs and Quillet; without it the
  // commands that start them stay disabled.
  WindowService* windows = nullptr;
  // Opens the settings dialog modally.
  std::function<void()> ShowSettingsDialog;
  // The race-card window: shown after a race was chosen and loaded, closed when another meeting or
  // a prediction menu is chosen.
  std::function<void()> ShowRaceCard;
  std::function<void()> CloseRaceCard;
  // Called before another race is opened: every window of the race shown closes, all but the
  // main window, the race card and the jockey window, so that nothing of it is bet under the next.
  std::function<void()> CloseRaceWindows;
  // Shows the race card with the saved races of an archive just opened in its saved-race list
  // ("保存オッズ開く" of the main window's tool bar).
  std::function<void(const std::vector<std::string>& savedRaces)> ShowSavedRaces;
  // Builds the day's jockey index for a chosen meeting (its row in the meeting table), after the
  // race card was closed.
  std::function<void(int meeting)> BuildJockeyList;
  // Shows the batch report window.
  std::function<void(const DayVerificationContent& window)> ShowDayVerification;
  // The commands that other modules run (the browser's, the season window's): a command listed
  // here is enabled and runs its function.
  std::vector<std::pair<MainCommand, std::function<void()>>> extraCommands;
  // The LZH work folder of saving and unpacking archives; empty for DefaultLzhWorkFolder().
  std::filesystem::path lzhWorkFolder;
  // The gate of the automations (the PAT software, the browser logins), when they are wired in:
  // while one runs, another one's command is refused with a word in the status bar, and closing
  // the window stops it first.
  AutomationGate* automations = nullptr;
};

// What a part of the window needs to redraw; Message: a new Message() for the status bar.
enum class MainWindowChange { Selectors, BetList, Amount, Status, Menus, Message };

class MainWindowModel {
 public:
  MainWindowModel(AppState& state, AppServices& services, MainWindowServices& more);

  BetDesk& Bets() { return bets_; }
  const BetDesk& Bets() const { return bets_; }
  MeetingTable& Meetings() { return meetings_; }
  RaceState& Race() { return race_; }
  const MainWindowState& Model() const { return state_.mainWindow; }

  // Called with what changed after every command.
  void SetChangeListener(std::function<void(MainWindowChange)> listener) { changed_ = std::move(listener); }

  // Whether a command can be run now.
  bool Enabled(MainCommand command) const { return commands_.Enabled(command); }
  // Runs a command; returns true when it asks the main window to close.
  bool Run(MainCommand command) { return commands_.Run(command); }

  // Closing the window while an automation runs: asks it to stop and runs `close` once it has
  // ended (its last message read). False, nothing asked, when none runs.
  bool StopAutomationBeforeClosing(std::function<void()> close);

  // The meeting and race selectors' clicks.
  void SelectMeeting(int index);
  void SelectRace(int index);
  // Opens a live race by its key ("52B"), as choosing it in the selectors does: the meeting whose
  // caption gives the key is chosen, then the race. A key of no listed meeting is opened from the
  // odds folder all the same. False for a key that is not a live race key.
  bool OpenRaceByKey(const std::string& key);

  // The meeting list (start-up, the refresh button): fills the meeting selector and puts the race
  // selector on "発走".
  // From the source the settings choose (KsInfo), or from the one given (0 the voting reports,
  // 1 the odds files).
  void LoadMeetingList() { LoadMeetingList(state_.settings.KsInfo); }
  void LoadMeetingList(int ksInfo);

  // AddBet for the race loaded last (its win odds give venue, race and caption); the calling window
  // adds one bet per marked cell, then runs UpdateBetTotals once.
  bool AddBet(std::string_view betType, std::string_view first, std::string_view second, std::string_view third,
              std::string_view odds);
  void UpdateBetTotals();
  // 投票額 "ケリー基準の金額": the marked rows (all without marks) of the race on show get their
  // fractional-Kelly stakes (SetKellyAmounts); Message() says how many changed.
  void SetKellyAmounts();

  // The bet list: check boxes, selection, double click, right button.
  void SetChecked(std::size_t row, bool checked);
  void SetSelection(const std::vector<std::size_t>& rows);
  void DoubleClickRow(std::size_t row);
  // The right button: true when the amount menu is to be shown as a pop-up.
  bool RightClickList() const { return bets_.OffersAmountMenu(); }

  // Amount box, keypad, amount menu, investment buttons. The box is free while the user types
  // (EditAmountText); the amount rule applies when the entry is finished: FinishAmountEntry (Enter,
  // leaving the box), a keypad key, an amount of the amount menu, an investment button. A refused
  // entry beeps, the box shows the amount in force again and Message() says why.
  void EditAmountText(const std::string& text);
  void FinishAmountEntry();
  // A whole entry at once: EditAmountText, then FinishAmountEntry.
  void SetAmountText(const std::string& text);
  void PressKeypad(int index);
  void ApplyAmountCommand(int item);
  void Invest(int which);

  // The unsaved bet list kept in the program folder: StartKeepingBets offers back the list of a run
  // that did not end normally (once), then keeps the list as it changes; EndKeepingBets is the
  // normal end, which drops the list as always and its kept copy with it.
  void StartKeepingBets();
  void EndKeepingBets();

  // The last message for the status bar ("買目を保存しました: 05120401.bet").
  const std::string& Message() const { return message_; }

  // The date of the first meeting (yyyymmdd), which names the bet files; empty without meetings.
  std::string MeetingDate() const;
  // The ledger in the program folder, and the spending caps of the settings.
  std::filesystem::path LedgerFile() const;
  SpendingCaps Caps() const;
  // Before the PAT software is started: over a cap, asks first; false when the user says no.
  bool ConfirmPatStart();
  // Panel text of the race loaded last: its key and runner count.
  const std::string& RaceText() const { return raceText_; }
  // What the status bar says of the race loaded last beyond its name: the files that were there
  // but incomplete ("ファイルが不完全です: Uo-571.jra"); empty when there were none.
  const std::string& RaceNotice() const { return raceNotice_; }

  // "保存オッズ読込": asks for an archive in SaveDir, unpacks it into SaveDir + "Tmp/" and returns
  // the saved races of its day ('東京２日01', ...) for the race card's saved-race list (without
  // its "保存オッズ" entry). The listing reads the win odds into readers of its own: the race shown
  // stays the current one until a saved race is chosen. Nothing when the dialog is cancelled,
  // or when the archive could not be unpacked or holds no race: the user is told why.
  std::optional<std::vector<std::string>> OpenSavedOdds();
  // Loads a saved race of the archive opened last (LoadRace in saved mode), puts the meeting
  // selector back on its entry 0 and shows the race on the race card, as after any race load. A
  // key that is not a plain file name (a folder part, "..") is refused.
  void OpenSavedRace(const std::string& savedKey);

  // The table of the last batch run (null before the first), which the batch window reads.
  const BatchTable* LastBatch() const { return batchRunner_ ? &batchRunner_->Table() : nullptr; }

  // "PATオッズ削除": deletes the PAT files of the PAT folder, prefix by prefix, without asking.
  static void DeletePatOddsFiles(const std::string& patDir);

 private:
  void Notify(MainWindowChange change);
  void ShowMessage(std::string text);
  // Every race opening: the windows of the race shown close, then the race's files are loaded
  // into fresh current readers (a race without files leaves them empty).
  void OpenRace(const std::string& key, bool saved);
  SavedOddsFolders SavedFolders() const;
  void SyncStatusPanels();
  void NoteIncompleteFiles();
  CommandTable<MainCommand> BuildCommands();
  // The menus and tool bars of the window's state, as the commands stand now.
  void RefreshCommands();
  void SaveBetFile();
  // Runs a settlement on the ledger (when there is one): settled bets are said in the status
  // bar, races that cannot be settled and a ledger that cannot be used in one message each.
  void SettleLedger(const std::function<SettleReport(Ledger&)>& settle);
  void SaveOdds();
  // A model's report of today's meetings (source 0) or its verification of a saved day (1).
  void RunPrediction(BatchModel model, int source, ReportKind report);
  void ExportVorn(BatchModel model);
  void ShowVotingReport();
  void LaunchProgram(int index);

  AppState& state_;
  AppServices& services_;
  MainWindowServices& more_;
  BetDesk bets_;
  KeptBets kept_;
  bool keepFailureShown_ = false;
  MeetingTable meetings_;
  RaceState race_;
  std::unique_ptr<BatchRunner> batchRunner_;  // the last batch, kept with its table until the next
  DayVerificationContent batchWindow_;
  std::string raceText_;
  std::string message_;
  std::string raceNotice_;
  std::function<void(MainWindowChange)> changed_;
  CommandTable<MainCommand> commands_;
};

// The race key of a meeting caption ('中山５日') and a race number 1..12: the venue code, the day
// digit and the race number as one upper-case hexadecimal digit; empty when the caption names
// no venue.
std::string RaceKeyFor(const std::string& meetingCaption, int raceNumber);

}  // namespace tw
