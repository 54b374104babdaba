/*
 * Carries out what the main window's commands and selectors ask, and keeps the desktop's window
 * state (selectors, status panels, menus) in step through Notify. Choosing a meeting and race
 * turns the selector texts into a race key and loads that race's files into race_. Bet list edits
 * go through bets_; every BetList notification also updates the kept copy in the program folder
 * before the listener hears it. Loading meetings and opening a saved archive both settle the
 * ledger from the results files they can see. Predictions run in a BatchRunner that replaces the
 * stored one only after it starts and is shown.
 */
#include "windows/main_window/main_window_model.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "analysis/history/archive_history.h"
#include "analysis/history/odds_history.h"
#include "analysis/settlement/race_outcome.h"
#include "analysis/value/fair_odds.h"
#include "automation/gate/automation_gate.h"
#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "base/text/width.h"
#include "bets/bet_race.h"
#include "bets/ledger/kelly_amounts.h"
#include "bets/ledger/ledger_rows.h"
#include "patdata/meetings/voting_report.h"
#include "patdata/readers/text_functions.h"
#include "patdata/saved/saved_odds.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "program/launcher/launcher.h"
#include "program/status_bar.h"
#include "windows/main_window/main_commands.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMeetingListProgressLabel = "開催情報を読込み中";
constexpr const char* kNoSaveDirMessage =
    "PATオッズ保存先のフォルダが設定されていません。\n「設定」の「初期設定」で設定してください。";
const std::string kSavedOddsError = "保存オッズを開けませんでした: ";

// Any one of the seven loaded flags counts as "the race has files". The selectors use this to
// decide between a race text and a warning.
bool AnyLoaded(const RaceState& race) {
  return race.DenLoaded || race.TkgLoaded || race.WakLoaded || race.UmaLoaded || race.TanLoaded || race.Fuk3Loaded ||
         race.SeiLoaded;
}

}  // namespace

// The caption is made half-width and decoded to code points, and its first three characters are
// kept. The first two are looked up as a venue, and the third is copied as is. The race number
// becomes one character through the digit table, so races 1 to 9 stay digits and 10, 11 and 12
// become A, B and C. For example, race 11 gives code + third character + "B". A key is empty for a
// race outside 1 to 12, a caption under three characters, or a venue that VenueCode answers with
// "0".
std::string RaceKeyFor(const std::string& meetingCaption, int raceNumber) {
  if (raceNumber < 1 || raceNumber > 12) return {};
  const std::u32string head = DecodeUtf8(ToHalfWidth(meetingCaption)).substr(0, 3);
  if (head.size() < 3) return {};
  const std::string venue = EncodeUtf8(head.substr(0, 2));
  const std::string code = VenueCode(venue);
  if (code == "0") return {};
  const char digits[] = "0123456789ABC";
  return code + EncodeUtf8(head.substr(2, 1)) + digits[raceNumber];
}

// The readers are created before BuildCommands, whose lambdas read race_. The built menus and tool
// bars are copied into the state at once so the desktop has them before any Notify.
MainWindowModel::MainWindowModel(AppState& state, AppServices& services, MainWindowServices& more)
    : state_(state),
      services_(services),
      more_(more),
      bets_(services.dialogs, more.beeper, state.settings.Money),
      kept_(state.programFolder) {
  CreateReaders(race_, state_.settings.PatType);
  MainWindowState& model = state_.mainWindow;
  commands_ = BuildCommands();
  model.toolbars = commands_.ToolBars();
  model.menus = commands_.Menus();
  SyncStatusPanels();
}

void MainWindowModel::Notify(MainWindowChange change) {
  // Every change of the bet list passes here: the kept copy follows it.
  if (change == MainWindowChange::BetList) {
    const std::string failure = kept_.Keep(bets_.List());
    if (!failure.empty() && !keepFailureShown_) {
      keepFailureShown_ = true;
      ShowMessage("保存していない買目をプログラムフォルダに控えられません: " + failure);
    }
  }
  if (changed_) changed_(change);
}

void MainWindowModel::ShowMessage(std::string text) {
  message_ = std::move(text);
  Notify(MainWindowChange::Message);
}

// Answers false when there is no gate or it is idle, and the caller closes at once. Otherwise it
// asks the automation to stop and hands close to the gate to call when idle.
bool MainWindowModel::StopAutomationBeforeClosing(std::function<void()> close) {
  AutomationGate* gate = more_.automations;
  if (gate == nullptr || !gate->Running()) return false;
  gate->RequestStop();
  gate->WhenIdle(std::move(close));
  return true;
}

void MainWindowModel::LaunchProgram(int index) {
  if (more_.windows == nullptr) return;
  LauncherServices launcher{*more_.windows, more_.shell, services_.dialogs, services_.clock};
  LaunchSupportProgram(index, state_, launcher);
}

// The progress bar only jumps from 10 to 100. The meetings are read with a scratch RaceState, so
// race_ and the race card are not touched. The ledger is settled only when an odds folder is set.
void MainWindowModel::LoadMeetingList(int ksInfo) {
  more_.progress.Open();
  more_.progress.SetLabel(kMeetingListProgressLabel);
  more_.progress.SetMaximum(100);
  more_.progress.SetValue(10);
  // The odds files are read into readers of their own: the race on the race card stays current.
  RaceState scratch;
  LoadMeetings(ksInfo, meetings_, state_.PatDir, state_.OddsDir, scratch);
  more_.progress.SetValue(100);
  more_.progress.Close();
  // Results that appeared in the odds folder settle the bets of their races.
  const RaceFolders live{state_.OddsDir, state_.SaveDir, state_.settings.PatType};
  if (!state_.OddsDir.empty()) SettleLedger([&](Ledger& ledger) { return SettleFromFolder(ledger, live, true); });
  MainWindowState& model = state_.mainWindow;
  // The meeting selector is never left empty: with no meetings it holds the lone first item, and
  // both indexes reset to it.
  model.combo1Items =
      meetings_.SelectorItems.empty() ? std::vector<std::string>{kMeetingSelectorFirstItem} : meetings_.SelectorItems;
  model.combo1Index = 0;
  model.combo2Index = 0;  // a race number of the old list names nothing in the new one
  raceText_.clear();
  raceNotice_.clear();
  SyncStatusPanels();
  Notify(MainWindowChange::Selectors);
}

// Index 0 is the selector's first item: choosing it only records the index and leaves the race
// card and jockey list alone. Out-of-range indexes are ignored.
void MainWindowModel::SelectMeeting(int index) {
  MainWindowState& model = state_.mainWindow;
  if (index < 0 || index >= static_cast<int>(model.combo1Items.size())) return;
  model.combo1Index = index;
  if (index == 0) return;
  if (more_.CloseRaceCard) more_.CloseRaceCard();
  if (more_.BuildJockeyList) more_.BuildJockeyList(index);
  model.combo2Index = 0;
  Notify(MainWindowChange::Selectors);
}

void MainWindowModel::SelectRace(int index) {
  MainWindowState& model = state_.mainWindow;
  if (index < 0 || index >= static_cast<int>(model.combo2Items.size())) return;
  model.combo2Index = index;
  // The race number is the selector index itself, so combo2Items must hold the races in order
  // after a first item at 0.
  if (model.combo1Index <= 0 || index == 0) return;
  const std::string key = RaceKeyFor(model.combo1Items.at(static_cast<std::size_t>(model.combo1Index)), index);
  if (key.empty()) return;
  OpenRace(key, false);
  const bool found = AnyLoaded(race_);
  raceText_ = found ? model.combo1Items.at(static_cast<std::size_t>(model.combo1Index)) + " " + std::to_string(index) +
                          "R（" + key + "） " + std::to_string(race_.RunnerCount) + "頭"
                    : std::string();
  SyncStatusPanels();
  Notify(MainWindowChange::Selectors);
  // A race without files empties the race card: nothing of the previous race stays on screen.
  if (more_.ShowRaceCard) more_.ShowRaceCard();
  if (!found)
    services_.dialogs.ShowMessage("レース " + key + " のファイルが見つかりません。\n" + state_.OddsDir +
                                      "\nPATオッズのフォルダを確かめ、「開催情報の更新」で開催を読み直してください。",
                                  "", MessageIcon::Warning, MessageButtons::Ok);
}

// Only three-character keys are looked for. Every meeting is tried with race indexes up to the
// current race list's size, and a match goes through SelectMeeting and SelectRace like a user's
// choice. Without a match the race is opened directly, its text is just the key, and the answer
// says whether files were found.
bool MainWindowModel::OpenRaceByKey(const std::string& key) {
  if (key.size() != 3) return false;
  MainWindowState& model = state_.mainWindow;
  for (int meeting = 1; meeting < static_cast<int>(model.combo1Items.size()); ++meeting) {
    for (int race = 1; race < static_cast<int>(model.combo2Items.size()); ++race) {
      if (RaceKeyFor(model.combo1Items[static_cast<std::size_t>(meeting)], race) != key) continue;
      if (model.combo1Index != meeting) SelectMeeting(meeting);
      SelectRace(race);
      return true;
    }
  }
  OpenRace(key, false);
  const bool found = AnyLoaded(race_);
  raceText_ = found ? key + " " + std::to_string(race_.RunnerCount) + "頭" : std::string();
  SyncStatusPanels();
  Notify(MainWindowChange::Selectors);
  if (more_.ShowRaceCard) more_.ShowRaceCard();
  return found;
}

// Windows showing the previous race are closed before race_ is reloaded. Afterwards the
// incomplete-files notice is rebuilt for the new race.
void MainWindowModel::OpenRace(const std::string& key, bool saved) {
  if (more_.CloseRaceWindows) more_.CloseRaceWindows();
  LoadRace(race_, key, saved, RaceFolders{state_.OddsDir, state_.SaveDir, state_.settings.PatType});
  NoteIncompleteFiles();
}

// Expects race_.CurWak to be set; the command table's callers reach this only with a race loaded.
bool MainWindowModel::AddBet(std::string_view betType, std::string_view first, std::string_view second,
                             std::string_view third, std::string_view odds) {
  return bets_.AddBet(BetRaceOf(*race_.CurWak), betType, first, second, third, odds);
}

void MainWindowModel::UpdateBetTotals() {
  bets_.UpdateBetTotals();
  SyncStatusPanels();
  Notify(MainWindowChange::BetList);
}

void MainWindowModel::SetKellyAmounts() {
  if (!race_.WakLoaded || !race_.CurWak) return;
  const Settings& s = state_.settings;
  // FairModel 1 selects the discounted finish model, and any other value selects Harville, both
  // with the Gamma and Delta of the settings.
  const FinishModelChoice model{s.FairModel == 1 ? FinishModel::Discounted : FinishModel::Harville, s.Gamma, s.Delta};
  const RaceValue value = RaceValue::FromRace(race_, model);
  const KellyAmountsResult result =
      tw::SetKellyAmounts(bets_.List(), value, RaceIdOf(*race_.CurWak), MeetingDate(), s.Bankroll, s.KellyFraction);
  UpdateBetTotals();
  ShowMessage(KellyAmountsMessage(result));
}

// Only the listener hears of this: the count and total panels are not resynced for a tick.
void MainWindowModel::SetChecked(std::size_t row, bool checked) {
  if (row >= bets_.List().Size()) return;
  bets_.List().At(row).checked = checked;
  Notify(MainWindowChange::BetList);
}

// Every row is cleared first, so the listed rows become the whole selection. Indexes past the end
// are skipped, and duplicates are harmless. No notification is sent.
void MainWindowModel::SetSelection(const std::vector<std::size_t>& rows) {
  BetList& list = bets_.List();
  for (std::size_t i = 0; i < list.Size(); ++i) list.At(i).selected = false;
  for (std::size_t row : rows)
    if (row < list.Size()) list.At(row).selected = true;
}

void MainWindowModel::DoubleClickRow(std::size_t row) {
  if (row >= bets_.List().Size()) return;
  bets_.List().ToggleChecked(row);
  Notify(MainWindowChange::BetList);
}

void MainWindowModel::EditAmountText(const std::string& text) { bets_.EditAmount(text); }

void MainWindowModel::FinishAmountEntry() {
  const std::string typed = bets_.Amount().Text();
  // A failed finish of blank text says nothing. Otherwise the typed text is echoed, cut to 11 code
  // points plus an ellipsis when over 12; a 20-character paste shows as 12 characters. The amount
  // in force stays.
  if (!bets_.FinishAmount() && !Trim(typed).empty()) {
    std::u32string shown = DecodeUtf8(typed);
    if (shown.size() > 12) shown = shown.substr(0, 11) + U'…';  // a long paste is not repeated whole
    ShowMessage("「" + EncodeUtf8(shown) + "」は買えない金額です。" + std::string(kBetAmountRuleText) + "（" +
                bets_.Amount().AmountText() + "円のままです）");
  }
  // The amount menu's captions and enabled states follow the amount box, so they are rebuilt after
  // every finish.
  RefreshCommands();
  Notify(MainWindowChange::Amount);
}

void MainWindowModel::SetAmountText(const std::string& text) {
  EditAmountText(text);
  FinishAmountEntry();
}

void MainWindowModel::PressKeypad(int index) {
  bets_.PressKeypad(index);
  RefreshCommands();
  Notify(MainWindowChange::Amount);
}

void MainWindowModel::ApplyAmountCommand(int item) {
  // Items 0 to 4 are the five amount items, and 6, 7, 9 and 10 are the row commands. Anything
  // else, including 5 and 8, is ignored.
  if (item < 0 || item > 10 || item == 5 || item == 8) return;
  // The menu's amounts follow the finished entry, not a half-typed one.
  if (item <= 4) FinishAmountEntry();
  bets_.ApplyAmountCommand(item);
  SyncStatusPanels();
  Notify(MainWindowChange::BetList);
}

void MainWindowModel::Invest(int which) {
  // Only 0 (平均投資) and 1 (平均払戻) are accepted. The typed amount is finished first because it is the
  // budget.
  if (which != 0 && which != 1) return;
  FinishAmountEntry();  // the budget is the amount in force
  bets_.Invest(which);
  SyncStatusPanels();
  Notify(MainWindowChange::BetList);
}

std::string MainWindowModel::MeetingDate() const {
  // The date of the first meeting row, or empty before any meetings are loaded.
  return meetings_.Rows.empty() ? std::string() : meetings_.Rows.front().DateText;
}

void MainWindowModel::SyncStatusPanels() {
  std::vector<StatusPanel>& panels = state_.mainWindow.statusPanels;
  // Panels 2 and 3 take the bet count and total only when the desktop has laid out at least four
  // panels.
  if (panels.size() >= 4) {
    panels[2].text = bets_.Status().count;
    panels[3].text = bets_.Status().total;
  }
  state_.mainWindow.raceText = raceText_;
  state_.mainWindow.raceNotice = raceNotice_;
}

void MainWindowModel::NoteIncompleteFiles() {
  std::vector<std::string> names;
  for (const IncompleteFile& file : race_.IncompleteFiles) names.push_back(file.name);
  raceNotice_ = IncompleteFilesText(names);
}

void MainWindowModel::RefreshCommands() {
  state_.mainWindow.menus = commands_.Menus();
  state_.mainWindow.toolbars = commands_.ToolBars();
  Notify(MainWindowChange::Menus);
}

std::filesystem::path MainWindowModel::LedgerFile() const { return Ledger::FileIn(state_.programFolder); }

SpendingCaps MainWindowModel::Caps() const { return SpendingCaps{state_.settings.DailyCap, state_.settings.RaceCap}; }

bool MainWindowModel::ConfirmPatStart() {
  return ConfirmCaps(bets_.List(), MeetingDate(), Caps(), LedgerFile(), services_.dialogs, "PATを起動");
}

// Settling never creates a ledger; with no file there is nothing to settle. A DatabaseError from
// opening or settling is shown as one warning, and nothing more happens. A settled count of zero
// stays quiet. Problems come in a separate warning, one per line, and can appear together with the
// count message.
void MainWindowModel::SettleLedger(const std::function<SettleReport(Ledger&)>& settle) {
  std::error_code ec;
  if (!fs::exists(LedgerFile(), ec)) return;  // nothing was ever handed over
  SettleReport report;
  try {
    Ledger ledger(LedgerFile());
    report = settle(ledger);
  } catch (const DatabaseError& e) {
    services_.dialogs.ShowMessage("収支を精算できませんでした。\n" + e.UserMessage(LedgerFile()), "",
                                  MessageIcon::Warning, MessageButtons::Ok);
    return;
  }
  if (report.settled > 0)
    ShowMessage("収支: " + std::to_string(report.settled) + " 件を精算しました（払戻 " + YenText(report.returned) +
                "円）");
  if (!report.problems.empty()) {
    std::string text = "精算できないレースがあります。";
    for (const std::string& p : report.problems) text += "\n" + p;
    services_.dialogs.ShowMessage(text, "", MessageIcon::Warning, MessageButtons::Ok);
  }
}

// Fair values are attached only when a race with its frame file is on show. Each recorded entry is
// offered to AddFairValue along with that race's id. The panels and listener are updated whatever
// the outcome; the status message appears only for a written file.
void MainWindowModel::SaveBetFile() {
  std::optional<RaceValue> value;
  RaceId shown;
  if (race_.WakLoaded && race_.CurWak) {
    value = RaceValue::FromRace(race_);
    shown = RaceIdOf(*race_.CurWak);
  }
  const FairValueSource fairValue = [&](LedgerEntry& e) {
    if (value) AddFairValue(e, *value, shown);
  };
  const std::string folder = state_.settings.PatBet();
  const std::string date = MeetingDate();
  const BetFileResult result =
      bets_.WriteBetFile([&](BetList& list, BetStatus& status, Dialogs& dialogs, Beeper& beeper) {
        return WriteAndRecordBetFile(list, status, folder, date, dialogs, beeper, LedgerFile(), Caps(), fairValue);
      });
  SyncStatusPanels();
  Notify(MainWindowChange::BetList);
  if (result.status == BetFileResult::Status::Written)
    ShowMessage("買目を保存しました: " + fs::path(result.path).filename().string());
}

void MainWindowModel::StartKeepingBets() {
  // When Start answers false, the totals and listener are left as they were.
  if (!kept_.Start(bets_.List(), services_.dialogs)) return;
  UpdateBetTotals();
}

void MainWindowModel::EndKeepingBets() { kept_.End(); }

void MainWindowModel::SaveOdds() {
  const SavedOddsFolders folders = SavedFolders();
  // The folders are gathered first, but nothing is archived without a save folder.
  if (state_.SaveDir.empty()) {
    services_.dialogs.ShowMessage(kNoSaveDirMessage, "", MessageIcon::Warning, MessageButtons::Ok);
    return;
  }
  more_.progress.Open();
  more_.progress.SetLabel("PATオッズを保存中");
  more_.progress.SetMaximum(100);
  more_.progress.SetValue(10);
  SaveOddsReport report = SaveOddsArchives(folders, more_.archiver);
  // The day's odds history goes beside each archive.
  KeepHistoryBesideArchives(OddsHistory::FileIn(state_.programFolder), report.archives, report.errors);
  more_.progress.SetValue(100);
  more_.progress.Close();

  std::string text;
  for (const auto& archive : report.archives) text += archive.filename().string() + "\n";
  // Three outcomes: errors (with what was saved, if anything), nothing to save (naming the odds
  // folder), or the list of saved archives.
  if (!report.errors.empty()) {
    std::string errors;
    for (const auto& e : report.errors) errors += e + "\n";
    services_.dialogs.ShowMessage(
        (text.empty() ? std::string() : "保存しました:\n" + text + "\n") + "保存できませんでした:\n" + errors, "",
        MessageIcon::Warning, MessageButtons::Ok);
  } else if (text.empty()) {
    services_.dialogs.ShowMessage("保存するPATオッズがありません。\n" + state_.OddsDir, "", MessageIcon::Information,
                                  MessageButtons::Ok);
  } else {
    services_.dialogs.ShowMessage("保存しました:\n" + text, "", MessageIcon::Information, MessageButtons::Ok);
  }
}

SavedOddsFolders MainWindowModel::SavedFolders() const {
  SavedOddsFolders folders;
  folders.OddsDir = state_.OddsDir;
  folders.SaveDir = state_.SaveDir;
  // An unset work folder falls back to the default.
  folders.WorkDir = more_.lzhWorkFolder.empty() ? DefaultLzhWorkFolder() : more_.lzhWorkFolder;
  return folders;
}

std::optional<std::vector<std::string>> MainWindowModel::OpenSavedOdds() {
  Dialogs& dialogs = services_.dialogs;
  if (state_.SaveDir.empty()) {
    dialogs.ShowMessage(kNoSaveDirMessage, "", MessageIcon::Warning, MessageButtons::Ok);
    return std::nullopt;
  }
  const SavedOddsFolders folders = SavedFolders();
  std::string error;
  if (!PrepareWorkFolders(folders, &error)) {
    dialogs.ShowMessage(kSavedOddsError + error, "", MessageIcon::Error, MessageButtons::Ok);
    return std::nullopt;
  }
  const std::string chosen = dialogs.ChooseOpenFile(kOpenDialogTitle, folders.SaveDir.string(), kOpenDialogFilter);
  if (chosen.empty()) return std::nullopt;
  const std::string archiveName = fs::path(chosen).filename().string();
  const ArchiveResult result = ExtractArchive(folders, more_.archiver, chosen);
  // Skipped files are only reported; the archive is still used when the rest unpacked.
  if (!result.skipped.empty()) {
    std::string text = "次のファイルは安全のため展開しませんでした:";
    for (const auto& name : result.skipped) text += "\n" + name;
    dialogs.ShowMessage(text, "", MessageIcon::Warning, MessageButtons::Ok);
  }
  if (!result.ok) {
    // Whatever the archiver could unpack is not offered: the archive is damaged.
    EmptyFolder(UnpackFolder(folders), false);
    dialogs.ShowMessage(kSavedOddsError + archiveName + "\n" + result.error, "", MessageIcon::Error,
                        MessageButtons::Ok);
    return std::nullopt;
  }
  RaceState scratch;
  const std::optional<std::vector<std::string>> listed = ListSavedRaces(folders, scratch);
  std::vector<std::string> races;
  // The first entry of the listed races is dropped, so five entries give four races.
  if (listed && !listed->empty()) races.assign(listed->begin() + 1, listed->end());
  if (races.empty()) {
    // Unpacked, but no race of its day has win odds: said, rather than shown as an empty list.
    dialogs.ShowMessage(archiveName + "\n読み込めるレースがありません。", "", MessageIcon::Warning, MessageButtons::Ok);
    return std::nullopt;
  }
  // The archive's results settle the bets of its races.
  const RaceFolders saved{state_.OddsDir, state_.SaveDir, state_.settings.PatType};
  // Passes false here, where the odds-folder settle after loading meetings passes true.
  SettleLedger([&](Ledger& ledger) { return SettleFromFolder(ledger, saved, false); });
  return races;
}

void MainWindowModel::OpenSavedRace(const std::string& savedKey) {
  // The key names files of the unpack folder: a plain name, never a path.
  if (savedKey.empty() || savedKey.find_first_of("/\\") != std::string::npos ||
      savedKey.find("..") != std::string::npos || savedKey.find('\0') != std::string::npos)
    return;
  OpenRace(savedKey, true);
  // Setting the meeting selector back to its first item shows that the race on the card belongs to
  // no listed meeting.
  state_.mainWindow.combo1Index = 0;
  raceText_ = savedKey + "（保存オッズ） " + std::to_string(race_.RunnerCount) + "頭";
  SyncStatusPanels();
  Notify(MainWindowChange::Selectors);
  if (more_.ShowRaceCard) more_.ShowRaceCard();
}

void MainWindowModel::ShowVotingReport() { GetFile(state_.PatDir).Pat_Info(services_.dialogs); }

void MainWindowModel::ExportVorn(BatchModel model) {
  // The VORN text comes from a run of its own: the batch window keeps the table it shows.
  if (more_.CloseRaceCard) more_.CloseRaceCard();
  // The runner is local, so the VORN export does not replace batchRunner_ or the batch window.
  BatchRunner runner(RaceFolders{state_.OddsDir, state_.SaveDir, state_.settings.PatType});
  ExportVornText(runner, model, BatchMeetingsOf(meetings_), state_.VersionText, state_.settings.Vorn(),
                 state_.programFolder, &more_.progress, &services_.dialogs, &more_.shell);
}

void MainWindowModel::RunPrediction(BatchModel model, int source, ReportKind report) {
  const RaceFolders raceFolders{state_.OddsDir, state_.SaveDir, state_.settings.PatType};
  const std::vector<BatchMeeting> meetings = BatchMeetingsOf(meetings_);
  const SavedOddsFolders folders = SavedFolders();
  BatchSources sources;
  sources.meetings = meetings;
  sources.dialogs = &services_.dialogs;
  sources.progress = &more_.progress;
  sources.extract = SavedOddsExtractor(folders, more_.archiver);
  // 検証 asks for its archive first: a cancel leaves the race card, the last batch and its window
  // as they were.
  if (source == 1) {
    // For 検証, the archive is asked for before anything closes. An empty choice returns with the
    // race card and the previous batch intact.
    sources.archive = ChooseBatchArchive(services_.dialogs, state_.SaveDir);
    if (sources.archive.empty()) return;
  }
  if (more_.CloseRaceCard) more_.CloseRaceCard();
  // The last batch is replaced only by a batch that ran and is shown.
  auto runner = std::make_unique<BatchRunner>(raceFolders);
  // StartBatch fills a copy of the shown content. If it fails, batchRunner_ and batchWindow_ keep
  // the previous run.
  DayVerificationContent window = batchWindow_;
  if (!StartBatch(*runner, model, source, report, sources, window)) return;
  batchRunner_ = std::move(runner);
  batchWindow_ = std::move(window);
  if (more_.ShowDayVerification) more_.ShowDayVerification(batchWindow_);
}

void MainWindowModel::DeletePatOddsFiles(const std::string& patDir) {
  static const char* const kPrefixes[] = {"De-", "Zo-", "Uo-", "So-", "Yo-", "Qo-", "Ks-", "Ut-", "Uy-"};
  // An empty folder setting means the current folder.
  const fs::path folder = patDir.empty() ? fs::path(".") : fs::path(patDir);
  std::error_code ec;
  for (const char* prefix : kPrefixes) {
    std::vector<fs::path> matches;
    // Matches are collected first and removed after the scan, so the directory is not changed
    // under the iterator. The scan stops at the first error, and errors from the scan or from
    // removal are not reported.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!MatchesPatFilePattern(name, prefix)) continue;
      // Only plain files: a folder or a link of that name is not a PAT file.
      if (it->symlink_status(ec).type() == fs::file_type::regular) matches.push_back(it->path());
    }
    for (const auto& file : matches) fs::remove(file, ec);
  }
}

}  // namespace tw
