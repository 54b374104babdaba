/*
 * Runs the batch window over the report of the last batch. BuildCommands wires each menu item to a
 * lambda on this object, and Show takes over a report that StartBatch or ShowBatchReport produced.
 * A per-cell Pick layer lies over the detail grid and is painted through the grid's look callback.
 * Presses and the 買目追加 colour items write that layer, and AddColouredBets turns its green and
 * orange cells into bets through services_. A report rebuild that throws leaves its message in
 * pendingError_, which Shown reports once after Show.
 */
#include "windows/day_verification/day_verification_model.h"

#include <exception>
#include <tuple>
#include <utility>

#include "base/text/numbers.h"
#include "base/text/width.h"
#include "platform/dialogs.h"
#include "windows/day_verification/exports.h"

namespace tw {
namespace {

// One width per status panel, indexed by the same 0..kPanels-1 as panels_ and the report's status
// texts.
constexpr int kPanelWidths[DayVerificationModel::kPanels] = {1800, 1800, 1800, 1500, 1500, 1500};

// A cell of spaces only counts as blank, so presses and colouring skip it just like an empty cell.
bool Blank(const std::string& text) { return Trim(text).empty(); }

// Empty when pos is past the end; substr clamps len, so Part("01-05-12", 6, 2) is "12" and
// Part("01-05", 6, 2) is "".
std::string Part(const std::string& text, std::size_t pos, std::size_t len) {
  return pos < text.size() ? text.substr(pos, len) : std::string();
}

// "03-11" gives "11"; a text shorter than two characters comes back whole.
std::string LastTwo(const std::string& text) { return text.size() >= 2 ? text.substr(text.size() - 2) : text; }

}  // namespace

// The report's integer value indexes the array, so each array must list its commands in the order
// of ReportKind's values, as the menu loop below adds them.
DayVerificationCommand DayVerificationModel::ReportCommand(BatchModel model, ReportKind report) {
  using C = DayVerificationCommand;
  static constexpr C kMain[] = {C::ShowMainQuinella, C::ShowMainExacta, C::ShowMainTrio};
  static constexpr C kLongshot[] = {C::ShowLongshotQuinella, C::ShowLongshotExacta, C::ShowLongshotTrio};
  return (model == BatchModel::Hon ? kMain : kLongshot)[static_cast<int>(report)];
}

// Every item's run returns false, which keeps the window open, except Close.
CommandTable<DayVerificationCommand> DayVerificationModel::BuildCommands() {
  using C = DayVerificationCommand;
  CommandTable<C> table;
  table.AddMenu("OutputMenu", "出力(&O)");
  table.Add({.command = C::ExportCsv, .name = "ExportCsv", .menu = "OutputMenu", .caption = "カンマ", .run = [this] {
               // The table is fetched when the command runs, not when it is built, because the
               // service may hand out a different table between calls.
               const BatchTable* batch = services_.table ? services_.table() : nullptr;
               ExportCsv(detail_, caption_, services_.programFolder, batch ? batch->BatchDateFile : std::string(),
                         &dialogs_);
               return false;
             }});
  table.AddMenu("PredictionMenu", "予想(&Y)");
  struct ModelMenu {
    BatchModel model;
    const char* name;
    const char* caption;
    const char* prefix;
  };
  for (const ModelMenu& menu : {ModelMenu{BatchModel::Hon, "MainPredictionMenu", "本紙", "ShowMain"},
                                ModelMenu{BatchModel::Ana, "LongshotPredictionMenu", "馬の穴", "ShowLongshot"}}) {
    // MenuEnabled::WhenAnyItemIs derives the submenu's state from its three report items.
    table.AddMenu(menu.name, menu.caption, "PredictionMenu", false, MenuEnabled::WhenAnyItemIs);
    // model and kind are copied out of the loop's temporary lists so each lambda captures its own
    // values.
    const BatchModel model = menu.model;
    for (const auto& [report, word, caption] :
         {std::tuple{ReportKind::Quinella, "Quinella", "馬連"}, std::tuple{ReportKind::Exacta, "Exacta", "馬単"},
          std::tuple{ReportKind::Trio, "Trio", "３連複"}}) {
      const ReportKind kind = report;
      table.Add(
          {.command = ReportCommand(model, kind),
           .name = std::string(menu.prefix) + word,
           .menu = menu.name,
           .caption = caption,
           .enabled = [this,
                       model] { return model == BatchModel::Hon ? window_.honMenuEnabled : window_.anaMenuEnabled; },
           .run = [this, model, kind] { return ShowReport(model, kind), false; }});
    }
  }
  table.AddMenu("BetsMenu", "買目追加(&B)");
  table.Add({.command = C::ColourQuinella,
             .name = "ColourQuinella",
             .menu = "BetsMenu",
             .caption = "馬連設定",
             .run = [this] { return ColourPicks(kGreen), false; }});
  table.Add(
      {.command = C::ColourWide, .name = "ColourWide", .menu = "BetsMenu", .caption = "ワイド設定", .run = [this] {
         return ColourPicks(kOrange), false;
       }});
  table.Add(
      {.command = C::ClearColour, .name = "ClearColour", .menu = "BetsMenu", .caption = "設定解除", .run = [this] {
         return ColourPicks(kWhite), false;
       }});
  table.Add({.command = C::AddBets, .name = "AddBets", .menu = "BetsMenu", .caption = "買目追加", .run = [this] {
               return AddColouredBets(), false;
             }});
  // The true returned here is what Run passes back to tell the desktop to close the window.
  table.Add({.command = C::Close, .name = "Close", .caption = "閉じる(&C)", .run = [] { return true; }});
  return table;
}

// The race-card window closes first. A missing table is replaced by an empty BatchTable, and a
// missing patType service by 0.
void DayVerificationModel::ShowReport(BatchModel model, ReportKind report) {
  if (services_.closeRaceCard) services_.closeRaceCard();
  const BatchTable* table = services_.table ? services_.table() : nullptr;
  // next starts as a copy of the current content, so whatever ShowBatchReport does not set keeps
  // its present value; it is shown even after an exception, and Shown then reports the error.
  DayVerificationContent next = window_;
  try {
    ShowBatchReport(table ? *table : BatchTable{}, model, report, services_.patType ? services_.patType() : 0, next);
  } catch (const std::exception& e) {
    pendingError_ = std::string("一括予想 ERR 5 ") + e.what();
  }
  Show(next);
  Shown();
}

// The grid callbacks and the command lambdas all capture this, so they stay bound to this object.
// The summary starts as an empty header grid and the six panels as centred labels.
DayVerificationModel::DayVerificationModel(Settings& settings, Dialogs& dialogs, ZenServices services)
    : settings_(settings), dialogs_(dialogs), services_(std::move(services)) {
  summary_ = EmptySummaryGrid();
  const auto texts = InitialStatusTexts();
  for (int i = 0; i < kPanels; ++i) {
    StatusPanel panel;
    panel.text = texts[static_cast<std::size_t>(i)];
    panel.widthTwips = kPanelWidths[i];
    panel.alignment = PanelAlignment::Centre;
    panels_.push_back(panel);
  }
  detail_.SetPressHandler([this](const GridPress& press) { OnPress(press); });
  detail_.SetCellLook([this](int row, int col, GridCell& shown) { ShowPick(row, col, shown); });

  commands_ = BuildCommands();
}

void DayVerificationModel::Show(const DayVerificationContent& window) {
  window_ = window;
  caption_ = window.caption;
  // A disabled model menu takes its three reports with it (their rows read window_).
  {
    GridUpdate update(detail_);
    detail_ = window.report.detail;
    // Every cell's pick is reset to Report, sized to the new grid, so colours chosen on an earlier
    // report never carry over and PickAt stays in range.
    picks_.assign(static_cast<std::size_t>(detail_.RowCount()),
                  std::vector<Pick>(static_cast<std::size_t>(detail_.ColumnCount()), Pick::Report));
    // The tool tips are built after the grid is replaced because they read its text and the
    // records behind its rows.
    SetToolTips();
  }
  // Without a venue group the summary and the status bar keep what they showed.
  if (!window.report.groups.empty()) {
    summary_ = window.report.summary;
    // The report's six status texts fill the six panels in order.
    for (int i = 0; i < kPanels; ++i) panels_[static_cast<std::size_t>(i)].text = window.report.status[i];
  }
}

void DayVerificationModel::Shown() {
  if (pendingError_.empty()) return;
  // The text is moved out and the member cleared before the dialog, so the message is shown only
  // once.
  const std::string text = std::move(pendingError_);
  pendingError_.clear();
  dialogs_.ShowMessage(text, "", MessageIcon::Warning, MessageButtons::Ok);
}

// The header of column 12 tells the kind ("馬単" or "３連複" for the other reports). A grid with 12
// columns or fewer, or with no rows, counts as a quinella report.
bool DayVerificationModel::QuinellaReport() const {
  if (detail_.ColumnCount() <= 12 || detail_.RowCount() == 0) return true;
  const std::string& header = detail_.Text(0, 12);
  return header != "馬単" && header != "３連複";
}

// Detail row r shows record r-1: row 1 gives Records[0]. The header row and rows past BatchCount
// give null.
const BatchRecord* DayVerificationModel::RecordOf(int row) const {
  const BatchTable* table = services_.table ? services_.table() : nullptr;
  if (table == nullptr || row < 1 || row > table->BatchCount()) return nullptr;
  return &table->Records[static_cast<std::size_t>(row - 1)];
}

// Tips appear only on non-empty data cells of a quinella report. For example, AxisHorse "5" with
// win odds "3.2" and place odds "1.4" gives "5番 単勝3.2 複勝1.4", which is then widened to full width.
std::string DayVerificationModel::ToolTipAt(int row, int col) const {
  if (!QuinellaReport() || !detail_.Contains(row, col) || row < detail_.FixedRows()) return {};
  const std::string& text = detail_.Text(row, col);
  if (text.empty()) return {};
  const BatchRecord* rec = RecordOf(row);
  std::string tip;
  if (col == 2) {
    if (rec == nullptr || !rec->Stored) return {};
    tip = rec->AxisHorse + "番 単勝" + rec->AxisWinOdds + " 複勝" + rec->AxisPlaceOdds;
  } else if (col >= 3 && col <= 10) {
    if (rec == nullptr) return {};
    // Columns 3..10 map to pick indexes 0..7.
    const auto k = static_cast<std::size_t>(col - 3);
    tip = rec->HasQuinella ? rec->PickUmaRen[k] + " 馬連" + rec->PickQuinellaOdds[k] + " ﾜｲﾄﾞ" + rec->PickWideOdds[k]
                           : rec->PickWakRen[k] + " 枠連" + rec->PickBracketOdds[k];
  } else if (col == 11) {
    if (rec == nullptr) return {};
    tip = rec->FavHorses;
  } else {
    // Columns without a record-based tip repeat the cell's own text.
    tip = text;
  }
  return ToFullWidth(tip);
}

void DayVerificationModel::SetToolTips() {
  for (int r = detail_.FixedRows(); r < detail_.RowCount(); ++r)
    for (int c = 0; c < detail_.ColumnCount(); ++c) detail_.EditCell(r, c).toolTip = ToolTipAt(r, c);
}

DayVerificationModel::Pick DayVerificationModel::PickAt(int row, int col) const {
  // Out-of-range cells read as Report, so ShowPick leaves the report's look on them.
  if (row < 0 || row >= static_cast<int>(picks_.size())) return Pick::Report;
  const std::vector<Pick>& picks = picks_[static_cast<std::size_t>(row)];
  return col >= 0 && col < static_cast<int>(picks.size()) ? picks[static_cast<std::size_t>(col)] : Pick::Report;
}

void DayVerificationModel::SetPick(int row, int col, Pick pick) {
  if (row < 0 || row >= static_cast<int>(picks_.size())) return;
  std::vector<Pick>& picks = picks_[static_cast<std::size_t>(row)];
  if (col < 0 || col >= static_cast<int>(picks.size())) return;
  picks[static_cast<std::size_t>(col)] = pick;
  // The grid is told its look changed so it repaints through ShowPick.
  detail_.LookChanged();
}

// Only the background is replaced. Report keeps the report's own hit and venue colours.
void DayVerificationModel::ShowPick(int row, int col, GridCell& shown) const {
  switch (PickAt(row, col)) {
    case Pick::Report:
      break;
    case Pick::Green:
      shown.back = kGreen;
      break;
    case Pick::Orange:
      shown.back = kOrange;
      break;
    case Pick::White:
      shown.back = kWhite;
      break;
  }
}

void DayVerificationModel::OnPress(const GridPress& press) {
  const int row = press.row;
  const int col = press.col;
  // Header rows, cells outside the grid and blank cells ignore presses.
  if (row < detail_.FixedRows() || !detail_.Contains(row, col) || Blank(detail_.Text(row, col))) return;
  // A left press moves green -> orange -> white -> green (the report's colour starts at green),
  // a right press makes white.
  auto next = [&](Pick pick) {
    if (press.button != MouseButton::Left) return Pick::White;
    // A cell still in Report starts at Green, since only Green and Orange have other successors.
    return pick == Pick::Green ? Pick::Orange : pick == Pick::Orange ? Pick::White : Pick::Green;
  };
  // Column 2 is not among the cells that take the row's colour.
  if (col == 1) {
    // The race number's cell gives its row's colour to every pick of the row.
    const Pick pick = next(PickAt(row, 1));
    SetPick(row, 1, pick);
    for (int c = 3; c <= 10 && c < detail_.ColumnCount(); ++c)
      if (!Blank(detail_.Text(row, c))) SetPick(row, c, pick);
  } else if (col >= 2 && col <= 8) {
    SetPick(row, col, next(PickAt(row, col)));
  }
}

void DayVerificationModel::ColourPicks(Rgb colour) {
  // Any colour other than kGreen or kOrange clears to White.
  const Pick pick = colour == kGreen ? Pick::Green : colour == kOrange ? Pick::Orange : Pick::White;
  GridUpdate update(detail_);
  // Only non-blank pick cells of columns 3..10 are coloured; the axis column keeps its pick.
  for (int r = detail_.FixedRows(); r < detail_.RowCount(); ++r)
    for (int c = 3; c <= 10 && c < detail_.ColumnCount(); ++c)
      if (!Blank(detail_.Text(r, c))) SetPick(r, c, pick);
}

void DayVerificationModel::AddColouredBets() {
  const bool quinella = QuinellaReport();
  // For exacta and trio reports, the bet type is the report's own header text.
  const std::string reportType = detail_.ColumnCount() > 12 ? detail_.Text(0, 12) : std::string();
  GridUpdate update(detail_);
  for (int r = detail_.FixedRows(); r < detail_.RowCount(); ++r) {
    const BatchRecord* rec = RecordOf(r);
    for (int c = 2; c <= 10 && c < detail_.ColumnCount(); ++c) {
      const Pick pick = PickAt(r, c);
      if (pick != Pick::Green && pick != Pick::Orange) continue;
      const bool green = pick == Pick::Green;
      const std::string text = detail_.Text(r, c);
      std::string type, first, second, third, odds;
      if (c == 2) {
        // On the axis column, green is a win bet and orange a place bet, each priced from the
        // record's axis odds.
        type = green ? "単勝" : "複勝";
        if (rec) odds = green ? rec->AxisWinOdds : rec->AxisPlaceOdds;
        first = text;
      } else {
        const auto k = static_cast<std::size_t>(c - 3);
        if (quinella) {
          type = green ? "馬連" : "ﾜｲﾄﾞ";
          if (rec) {
            odds = green ? rec->PickQuinellaOdds[k] : rec->PickWideOdds[k];
            // In a bracket race, both green and orange become 枠連.
            if (rec->IsBracketRace()) type = "枠連";
          }
        } else {
          type = reportType;
        }
        // For a text laid out as "01-05-12", a trio gives "01", "05" and "12". Any other type
        // takes the first and last two characters, so "03-11" gives "03" and "11".
        first = Part(text, 0, 2);
        if (type == "３連複") {
          second = Part(text, 3, 2);
          third = Part(text, 6, 2);
        } else {
          second = LastTwo(text);
        }
      }
      BetRace race;
      // Without a record, the bet gets a default BetRace and empty odds.
      if (rec) race = {rec->Venue, rec->RaceNo, rec->DateTitle};
      if (services_.appendBatchBet) services_.appendBatchBet(race, type, first, second, third, odds);
      // The cell turns white whatever appendBatchBet returns.
      SetPick(r, c, Pick::White);
    }
  }
  // The totals are updated once, even when no cell was green or orange.
  if (services_.updateBetTotals) services_.updateBetTotals();
}

void DayVerificationModel::Closing(bool normalState, int topTwips) {
  if (!normalState) return;
  // The value is clamped to fit the 16-bit setting: 40000 gives 32767, and -15 gives 0.
  settings_.frmZenTop = static_cast<std::int16_t>(topTwips > 0 ? (topTwips > 32767 ? 32767 : topTwips) : 0);
}

}  // namespace tw
