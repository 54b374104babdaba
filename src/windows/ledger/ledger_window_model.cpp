/*
 * Runs the betting ledger window: a totals grid grouped by day, month, year, pool or venue, a bets
 * grid for the chosen totals line, and menu and toolbar commands. Reload reads every entry through
 * WithLedger, and Show computes the overall total and balance series. FillTotals then fills the
 * totals grid and chooses a line, and ChooseTotal and FillBets list that line's bets. entries_,
 * rows_, overall_ and chosen_ are shared by these steps, and each step reports through Notify,
 * with status text going through Say.
 */
#include "windows/ledger/ledger_window_model.h"

#include <cstdio>
#include <fstream>

#include "bets/ledger/spending_caps.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

std::vector<GridColumn> TotalColumns() {
  return {{"区分", 1500, CellAlign::LeftCentre},    {"件数", 800, CellAlign::RightCentre},
          {"購入額", 1300, CellAlign::RightCentre}, {"払戻額", 1300, CellAlign::RightCentre},
          {"収支", 1300, CellAlign::RightCentre},   {"回収率", 1000, CellAlign::RightCentre},
          {"的中率", 1000, CellAlign::RightCentre}, {"平均配当", 1100, CellAlign::RightCentre},
          {"未精算", 1100, CellAlign::RightCentre}};
}

std::vector<GridColumn> BetColumns() {
  return {{"日付", 1200, CellAlign::CentreCentre}, {"場", 700, CellAlign::CentreCentre},
          {"R", 500, CellAlign::RightCentre},      {"式別", 800, CellAlign::CentreCentre},
          {"買目", 1100, CellAlign::CentreCentre}, {"金額", 1000, CellAlign::RightCentre},
          {"ｵｯｽﾞ", 800, CellAlign::RightCentre},   {"結果", 800, CellAlign::CentreCentre},
          {"払戻", 1100, CellAlign::RightCentre},  {"送り先", 1600, CellAlign::LeftCentre}};
}

// Only amounts above zero get a plus sign; zero and losses are shown as YenText gives them.
std::string Signed(std::int64_t yen) { return (yen > 0 ? "+" : "") + YenText(yen); }

std::string ResultText(SettleStatus s) {
  switch (s) {
    case SettleStatus::Hit:
      return "的中";
    case SettleStatus::Miss:
      return "不的中";
    case SettleStatus::Refund:
      return "返還";
    case SettleStatus::Open:
    case SettleStatus::Refused:
      return "未精算";
  }
  // A status outside the cases above gets an empty cell.
  return "";
}

std::string OddsText(const std::optional<double>& odds) {
  // Missing odds give an empty cell; otherwise one decimal is shown, so 12.34 shows as 12.3.
  if (!odds) return "";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", *odds);
  return buf;
}

std::string DateText(const std::string& d) {
  // An eight-character date is split 4/2/2 with slashes, so "YYYYMMDD" becomes "YYYY/MM/DD"; any
  // other length is shown as it stands.
  return d.size() == 8 ? d.substr(0, 4) + "/" + d.substr(4, 2) + "/" + d.substr(6, 2) : d;
}

std::string TargetText(const LedgerEntry& e) {
  // A bet-file target is shown alone, and PAT and Web targets get a prefix.
  switch (e.destination) {
    case LedgerDestination::BetFile:
      return e.target;
    case LedgerDestination::Pat:
      return "PAT " + e.target;
    case LedgerDestination::Web:
      return "Web " + e.target;
  }
  return e.target;
}

}  // namespace

// The texts are in totals-column order: FillTotals copies them by index, and Show picks them out
// with the kTotal constants.
std::vector<std::string> TotalRowTexts(const LedgerTotal& t) {
  char payout[32] = "-";
  // The average payout is rounded to the nearest yen by adding 0.5, so 1234.6 shows as 1235.
  // Without an average the cell shows "-".
  if (const std::optional<double> average = t.AveragePayout())
    std::snprintf(payout, sizeof payout, "%s", YenText(static_cast<std::int64_t>(*average + 0.5)).c_str());
  return {t.key,
          std::to_string(t.bets),
          YenText(t.stake),
          YenText(t.returned),
          Signed(t.Profit()),
          PercentText(t.ReturnRate()),
          PercentText(t.HitRate()),
          payout,
          t.openBets > 0 ? std::to_string(t.openBets) + "件 " + YenText(t.openStake) : std::string()};
}

// Each grid is set up inside its own GridUpdate scope. Only the totals grid gets a press handler,
// and only left presses on its data rows choose a line.
LedgerWindowModel::LedgerWindowModel(LedgerWindowServices services) : services_(std::move(services)) {
  {
    GridUpdate update(totals_);
    totals_.Setup(TotalColumns(), CellAlign::CentreCentre, 9);
    totals_.SetScrollBars(ScrollBars::Vertical);
  }
  {
    GridUpdate update(bets_);
    bets_.Setup(BetColumns(), CellAlign::CentreCentre, 9);
    bets_.SetScrollBars(ScrollBars::Vertical);
  }
  totals_.SetPressHandler([this](const GridPress& press) {
    if (press.button == MouseButton::Left && press.row >= totals_.FixedRows()) ChooseTotal(press.row);
  });
  BuildCommands();
}

void LedgerWindowModel::BuildCommands() {
  using C = LedgerCommand;
  commands_.AddMenu("FileMenu", "ファイル(&F)");
  commands_.AddMenu("ViewMenu", "表示(&V)");
  // Each grouping command is disabled while its grouping is active. Its run switches the grouping
  // and returns false; of all the commands only Close's run returns true.
  auto group = [this](C command, const char* name, const char* caption, const char* icon, LedgerGrouping g) {
    commands_.Add({.command = command,
                   .name = name,
                   .menu = "ViewMenu",
                   .caption = caption,
                   .toolBar = 1,
                   .tip = caption,
                   .icon = icon,
                   .enabled = [this, g] { return grouping_ != g; },
                   .run = [this, g] { return SetGrouping(g), false; }});
  };
  group(C::ByDay, "ByDay", "日別", "ledger-day", LedgerGrouping::Day);
  group(C::ByMonth, "ByMonth", "月別", "ledger-month", LedgerGrouping::Month);
  group(C::ByYear, "ByYear", "年別", "ledger-year", LedgerGrouping::Year);
  group(C::ByPool, "ByPool", "式別", "ledger-pool", LedgerGrouping::Pool);
  group(C::ByVenue, "ByVenue", "場別", "ledger-venue", LedgerGrouping::Venue);
  // Settle is enabled only when a settle service is provided.
  commands_.Add({.command = C::Settle,
                 .name = "Settle",
                 .menu = "FileMenu",
                 .caption = "精算(&S)",
                 .enabled = [this] { return static_cast<bool>(services_.settle); },
                 .whyUnavailable = [] { return std::string("PATオッズのフォルダが設定されていません。"); },
                 .run =
                     [this] {
                       SettleReport report;
                       // The window reloads only when the work finished without a DatabaseError.
                       // The status line gets the summary before the problems are appended, so the
                       // problems appear only in the warning dialog.
                       if (WithLedger([&](Ledger& ledger) { report = services_.settle(ledger); })) {
                         Reload();
                         std::string text = std::to_string(report.settled) + " 件を精算しました（払戻 " +
                                            YenText(report.returned) + "円）。";
                         Say(text);
                         if (!report.problems.empty()) {
                           for (const std::string& p : report.problems) text += "\n" + p;
                           services_.dialogs.ShowMessage(text, kCaption, MessageIcon::Warning, MessageButtons::Ok);
                         }
                       }
                       return false;
                     }});
  commands_.Add({.command = C::Import,
                 .name = "Import",
                 .menu = "FileMenu",
                 .caption = "買目ファイルの取込(&I)",
                 .enabled = [this] { return !services_.betFolder.empty(); },
                 .whyUnavailable = [] { return std::string("BETフォルダが設定されていません。"); },
                 .run =
                     [this] {
                       ImportReport report;
                       // Import follows the same order as Settle: reload on success, the summary
                       // to the status line, and problems only in the dialog.
                       if (WithLedger([&](Ledger& ledger) { report = ImportBetFolder(ledger, services_.betFolder); })) {
                         Reload();
                         std::string text = std::to_string(report.files) + " ファイル " + std::to_string(report.bets) +
                                            " 件を取り込みました（取込済み " + std::to_string(report.known) + "）。";
                         Say(text);
                         if (!report.problems.empty()) {
                           for (const std::string& p : report.problems) text += "\n" + p;
                           services_.dialogs.ShowMessage(text, kCaption, MessageIcon::Warning, MessageButtons::Ok);
                         }
                       }
                       return false;
                     }});
  commands_.Add({.command = C::ExportCsv,
                 .name = "ExportCsv",
                 .menu = "FileMenu",
                 .caption = "CSV出力(&E)",
                 .toolBar = 1,
                 .tip = "CSV出力",
                 .icon = "ledger-csv",
                 .enabled = [this] { return !entries_.empty(); },
                 .whyUnavailable = [] { return std::string("記録された買目がありません。"); },
                 .run =
                     [this] {
                       // The folder dialog starts in the ledger file's folder, and an empty answer
                       // exports nothing. Because the file name is fixed, an earlier export in the
                       // same folder is replaced.
                       const std::string folder =
                           services_.dialogs.ChooseFolder("CSVファイルを保存するフォルダを選択してください。",
                                                          services_.ledgerFile.parent_path().string());
                       if (!folder.empty()) ExportCsv(fs::path(folder) / "収支.csv");
                       return false;
                     }});
  commands_.Add({.command = C::Close,
                 .name = "Close",
                 .menu = "FileMenu",
                 .caption = "閉じる(&C)",
                 .separatorBefore = true,
                 .run = [] { return true; }});
}

// Each call constructs its own Ledger for the work. A DatabaseError from construction or from the
// work is shown as a warning and returns false; any other exception propagates.
bool LedgerWindowModel::WithLedger(const std::function<void(Ledger&)>& work) {
  try {
    Ledger ledger(services_.ledgerFile);
    work(ledger);
    return true;
  } catch (const DatabaseError& e) {
    services_.dialogs.ShowMessage(e.UserMessage(services_.ledgerFile), kCaption, MessageIcon::Warning,
                                  MessageButtons::Ok);
    return false;
  }
}

void LedgerWindowModel::Reload() {
  std::vector<LedgerEntry> entries;
  std::error_code ec;
  // A missing ledger file, or one whose existence cannot be checked, is shown as an empty ledger
  // without constructing a Ledger.
  if (fs::exists(services_.ledgerFile, ec)) WithLedger([&](Ledger& ledger) { entries = ledger.All(); });
  Show(std::move(entries));
}

void LedgerWindowModel::Show(std::vector<LedgerEntry> entries) {
  entries_ = std::move(entries);
  // overall_ must be set before FillTotals, which writes it as the last totals line and may choose
  // that line.
  overall_ = OverallTotal(entries_);
  balance_ = BalanceSeries(entries_);
  FillTotals();
  Notify(LedgerWindowChange::Balance);
  Notify(LedgerWindowChange::Menus);
  const std::vector<std::string> t = TotalRowTexts(overall_);
  Say("合計 " + t[kTotalBets] + "件  購入 " + t[kTotalStake] + "円  払戻 " + t[kTotalReturn] + "円  収支 " +
      t[kTotalProfit] + "円  回収率 " + t[kTotalReturnRate] + "  的中率 " + t[kTotalHitRate]);
}

void LedgerWindowModel::SetGrouping(LedgerGrouping g) {
  // Choosing the active grouping again returns at once, so the chosen line and the bets grid are
  // kept.
  if (g == grouping_) return;
  grouping_ = g;
  FillTotals();
  Notify(LedgerWindowChange::Menus);
}

void LedgerWindowModel::FillTotals() {
  rows_ = TotalsBy(entries_, grouping_);
  {
    GridUpdate update(totals_);
    // One extra row holds the overall total after the groups. With three groups, rows
    // first..first+2 are the groups and first+3 is the total.
    totals_.SetDataRows(static_cast<int>(rows_.size()) + 1);
    const int first = totals_.FixedRows();
    for (std::size_t i = 0; i <= rows_.size(); ++i) {
      const std::vector<std::string> texts = TotalRowTexts(i < rows_.size() ? rows_[i] : overall_);
      for (int c = 0; c < kTotalColumnCount; ++c)
        totals_.SetText(first + static_cast<int>(i), c, texts[static_cast<std::size_t>(c)]);
    }
  }
  Notify(LedgerWindowChange::Totals);
  // The latest period (by day, month or year) or the first pool or venue is chosen first: its bets
  // are a screenful, where the total line of a long ledger lists thousands of them.
  int first = static_cast<int>(rows_.size());
  if (!rows_.empty()) {
    const bool byTime =
        grouping_ == LedgerGrouping::Day || grouping_ == LedgerGrouping::Month || grouping_ == LedgerGrouping::Year;
    first = byTime ? static_cast<int>(rows_.size()) - 1 : 0;
  }
  ChooseTotal(totals_.FixedRows() + first);
}

void LedgerWindowModel::ChooseTotal(int row) {
  const int index = row - totals_.FixedRows();
  // An index equal to rows_.size() is the overall line. Anything outside 0..size is ignored, and
  // chosen_ and the bets grid stay as they were.
  if (index < 0 || index > static_cast<int>(rows_.size())) return;
  chosen_ = row;
  totals_.SetCurrent(row, 0);
  FillBets();
}

void LedgerWindowModel::FillBets() {
  const int index = chosen_ - totals_.FixedRows();
  // total.entries holds positions into entries_, so rows_ and entries_ must come from the same
  // Show.
  const LedgerTotal& total = index < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(index)] : overall_;
  {
    GridUpdate update(bets_);
    bets_.SetDataRows(static_cast<int>(total.entries.size()));
    int row = bets_.FixedRows();
    for (std::size_t position : total.entries) {
      const LedgerEntry& e = entries_[position];
      const std::string texts[kBetColumnCount] = {DateText(e.race.date),
                                                  e.race.venue,
                                                  std::to_string(e.race.race),
                                                  std::string(BetListPoolName(e.pool)),
                                                  e.Combination(),
                                                  YenText(e.amount),
                                                  OddsText(e.odds),
                                                  ResultText(e.status),
                                                  e.status == SettleStatus::Open ? "" : YenText(e.returnYen),
                                                  TargetText(e)};
      for (int c = 0; c < kBetColumnCount; ++c) bets_.SetText(row, c, texts[c]);
      ++row;
    }
  }
  Notify(LedgerWindowChange::Bets);
}

bool LedgerWindowModel::ExportCsv(const fs::path& path) {
  // binary mode writes LedgerCsv's text unchanged, and trunc replaces any existing file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << LedgerCsv(entries_);
  out.close();
  // The state is checked after close, so a failure to open, write or flush all lead to the error
  // message.
  if (!out) {
    services_.dialogs.ShowMessage(path.string() + " に書き込めませんでした。", kCaption, MessageIcon::Error,
                                  MessageButtons::Ok);
    return false;
  }
  Say(path.string() + " に " + std::to_string(entries_.size()) + " 件を書き出しました。");
  return true;
}

// The text is kept in message_ for the window, and listeners are told with Message.
void LedgerWindowModel::Say(std::string text) {
  message_ = std::move(text);
  Notify(LedgerWindowChange::Message);
}

void LedgerWindowModel::Notify(LedgerWindowChange change) {
  if (changed_) changed_(change);
}

}  // namespace tw
