/*
 * Keeps the odds history of one race for its window. SetSeries takes the snapshots oldest first
 * and rebuilds the times, one RunnerLine per horse number and the odds range used for the axis.
 * chosen_ is a snapshot index, or empty for live, where the newest snapshot is used.
 * ChooseSnapshot, BackToLive and the flag and ratio setters each refill the popularity grid from
 * that snapshot, then notify the listener so the command table's enabled and caption lambdas are
 * read again. Those lambdas capture this and read the fields directly. Csv and ExportCsv write the
 * whole series whichever snapshot is chosen.
 */
#include "windows/odds_movement/odds_movement_model.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>

#include "platform/dialogs.h"

namespace tw {
namespace {

// FillPopularity writes these columns by position, so 0 is the rank, 5 is the change since the
// previous snapshot and 6 holds the 断層/集中 flags.
std::vector<GridColumn> PopularityColumns() {
  using A = CellAlign;
  return {{"人気", 500, A::CentreCentre}, {"馬番", 500, A::CentreCentre},  {"単勝", 800, A::RightCentre},
          {"複勝", 1300, A::RightCentre}, {"支持率", 800, A::RightCentre}, {"前回比", 900, A::RightCentre},
          {"注目", 1100, A::CentreCentre}};
}

// An absent value becomes an empty field rather than a zero, so a horse with no odds at a snapshot
// leaves blank CSV fields.
std::string Csv(const std::optional<double>& value) { return value ? OddsText(*value) : std::string(); }

// A race title as a file name: the characters a file name cannot hold become "_".
std::string FileNameOf(const std::string& race) {
  std::string name;
  // Each listed character is replaced one for one, so "東京 11R" becomes "東京_11R".
  for (char c : race) name += (c == '/' || c == '\\' || c == ' ' || c == ':') ? '_' : c;
  // An empty race title still gives a usable name, "odds.csv".
  return name.empty() ? std::string("odds") : name;
}

}  // namespace

OddsMovementModel::OddsMovementModel(Dialogs& dialogs, OddsMovementHost host)
    : dialogs_(dialogs), host_(std::move(host)) {
  popularity_.Setup(PopularityColumns(), CellAlign::CentreCentre, 10);
  popularity_.SetScrollBars(ScrollBars::Vertical);
  // Every enabled, caption and run lambda captures this, so the table answers from the model's
  // current state each time it is asked.
  commands_ = BuildCommands();
}

CommandTable<OddsMovementCommand> OddsMovementModel::BuildCommands() {
  using C = OddsMovementCommand;
  CommandTable<C> table;
  table.AddMenu("FileMenu", "ﾌｧｲﾙ(&F)");
  table.AddMenu("TimeMenu", "時刻(&T)");
  table.Add({.command = C::PreviousSnapshot,
             .name = "PreviousSnapshot",
             .menu = "TimeMenu",
             .caption = "前の時刻",
             .toolBar = 1,
             .tip = "前の時刻",
             .icon = "race-previous",
             .enabled = [this] { return !series_.empty() && (!chosen_ || *chosen_ > 0); },
             .run =
                 [this] {
                   // The enabled check guarantees a non-empty series here, so size() - 1 cannot
                   // wrap.
                   ChooseSnapshot(chosen_ ? *chosen_ - 1 : series_.size() - 1);
                   // Only Close's run returns true; every other run in this table returns false.
                   return false;
                 }});
  table.Add({.command = C::NextSnapshot,
             .name = "NextSnapshot",
             .menu = "TimeMenu",
             .caption = "次の時刻",
             .toolBar = 1,
             .tip = "次の時刻",
             .icon = "race-next",
             .enabled = [this] { return chosen_.has_value(); },
             .run =
                 [this] {
                   // Stepping past the last snapshot returns to live instead of stopping. With 5
                   // snapshots and chosen_ at 4, this calls BackToLive.
                   if (*chosen_ + 1 < series_.size())
                     ChooseSnapshot(*chosen_ + 1);
                   else
                     BackToLive();
                   return false;
                 }});
  table.Add({.command = C::BackToLive,
             .name = "BackToLive",
             .menu = "TimeMenu",
             .caption = "最新のオッズに戻る",
             .toolBar = 1,
             .tip = "最新のオッズに戻る",
             .icon = "odds-live",
             .enabled = [this] { return chosen_.has_value(); },
             .run = [this] { return BackToLive(), false; }});
  table.Add({.command = C::ExportCsv,
             .name = "ExportCsv",
             .menu = "FileMenu",
             .caption = "CSVに書き出す",
             .toolBar = 2,
             .tip = "CSVに書き出す",
             .icon = "export-csv",
             .enabled = [this] { return !series_.empty(); },
             .run = [this] { return ExportCsv(), false; }});
  table.AddMenu("FlagMenu", "注目(&N)");
  table.Add({.command = C::ToggleFlags,
             .name = "ToggleFlags",
             .menu = "FlagMenu",
             .captionNow = [this] { return std::string(flags_ ? "断層・集中を隠す" : "断層・集中を表示"); },
             .toolBar = 2,
             .tip = "断層・集中",
             .icon = "popularity-view",
             .run = [this] { return SetFlagsShown(!flags_), false; }});
  // Formats to one decimal, so 1.5 shows as "1.5" in the menu caption.
  auto ratioText = [](double ratio) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", ratio);
    return std::string(text);
  };
  table.Add({.command = C::NextGapRatio,
             .name = "NextGapRatio",
             .menu = "FlagMenu",
             .captionNow = [this, ratioText] { return "断層の比 " + ratioText(gapRatio_) + " 倍"; },
             .run =
                 [this] {
                   // Cycles 1.5 → 2.0 → 3.0 → 1.5. The thresholds lie between the steps, so a
                   // ratio set from elsewhere lands on the next step, e.g. 2.2 goes to 3.0.
                   SetRatios(gapRatio_ < 1.75 ? 2.0 : gapRatio_ < 2.5 ? 3.0 : 1.5, concentrationRatio_);
                   return false;
                 }});
  table.Add({.command = C::NextConcentrationRatio,
             .name = "NextConcentrationRatio",
             .menu = "FlagMenu",
             .captionNow = [this, ratioText] { return "集中の比 " + ratioText(concentrationRatio_) + " 倍"; },
             .run =
                 [this] {
                   // Cycles 1.2 → 1.5 → 2.0 → 1.2 with thresholds between steps, e.g. 1.4 goes to
                   // 2.0 and 2.1 back to 1.2.
                   SetRatios(gapRatio_, concentrationRatio_ < 1.35 ? 1.5 : concentrationRatio_ < 1.75 ? 2.0 : 1.2);
                   return false;
                 }});
  table.Add({.command = C::Close,
             .name = "Close",
             .menu = "FileMenu",
             .caption = "閉じる",
             .separatorBefore = true,
             .run = [] { return true; }});
  return table;
}

void OddsMovementModel::SetSeries(std::string race, std::vector<OddsPicture> series, std::vector<std::string> names) {
  race_ = std::move(race);
  series_ = std::move(series);
  // A new series always starts live, so an old index can never point past the new series.
  chosen_.reset();
  times_.clear();
  lines_.clear();
  int runners = 0;
  for (const OddsPicture& picture : series_) {
    times_.push_back(picture.time);
    // The runner count is the longest win vector of any snapshot. A horse missing from some
    // snapshots still gets a line, with empty entries there.
    runners = std::max(runners, static_cast<int>(picture.win.size()));
  }
  lowest_ = 0;
  highest_ = 0;
  auto widen = [this](const std::optional<double>& odds) {
    // Empty, zero and negative odds are left out of the axis range.
    if (!odds || *odds <= 0) return;
    // lowest_ of 0 means nothing is recorded yet, so the first positive value becomes the minimum.
    lowest_ = lowest_ == 0 ? *odds : std::min(lowest_, *odds);
    highest_ = std::max(highest_, *odds);
  };
  for (int h = 1; h <= runners; ++h) {
    RunnerLine line;
    line.horse = h;
    const auto i = static_cast<std::size_t>(h - 1);
    const std::string name = i < names.size() ? names[i] : std::string();
    line.label = name.empty() ? std::to_string(h) : std::to_string(h) + " " + name;
    for (const OddsPicture& picture : series_) {
      // An index past a snapshot's vector reads as absent, so every line gets exactly one entry
      // per snapshot.
      auto at = [i](const std::vector<std::optional<double>>& v) { return i < v.size() ? v[i] : std::nullopt; };
      line.win.push_back(at(picture.win));
      line.placeLow.push_back(at(picture.placeLow));
      line.placeHigh.push_back(at(picture.placeHigh));
      widen(line.win.back());
      widen(line.placeLow.back());
      widen(line.placeHigh.back());
    }
    lines_.push_back(std::move(line));
  }
  // With no positive odds at all, the axis falls back to 1..10, as LowestOdds documents.
  if (highest_ <= 0) lowest_ = 1, highest_ = 10;
  FillPopularity();
  Notify(OddsMovementChange::Series);
  Notify(OddsMovementChange::Commands);
}

void OddsMovementModel::ChooseSnapshot(std::size_t index) {
  // An out-of-range index is ignored entirely: no refill, no host call, no notification.
  if (index >= series_.size()) return;
  chosen_ = index;
  FillPopularity();
  // The host callbacks are optional; an unset one is skipped.
  if (host_.ShowSnapshot) host_.ShowSnapshot(index);
  Notify(OddsMovementChange::Chosen);
  Notify(OddsMovementChange::Commands);
}

void OddsMovementModel::BackToLive() {
  // Already live: nothing is refilled and the host is not called again.
  if (!chosen_) return;
  chosen_.reset();
  FillPopularity();
  if (host_.ShowLive) host_.ShowLive();
  Notify(OddsMovementChange::Chosen);
  Notify(OddsMovementChange::Commands);
}

std::string OddsMovementModel::PastCaption() const {
  // *chosen_ is valid in times_ because it is only set after a bounds check and is reset on each
  // new series.
  return chosen_ ? std::string(kPastCaption) + times_[*chosen_] : std::string();
}

std::string OddsMovementModel::Caption() const {
  const std::string head = chosen_ ? PastCaption() : std::string(kCaption);
  return race_.empty() ? head : head + " " + race_;
}

// Clears the grid and refills it from the chosen snapshot. Horses are ranked by ascending win
// odds, and column 6 is then marked for gaps and concentrations.
void OddsMovementModel::FillPopularity() {
  GridUpdate update(popularity_);
  // Rows are cleared first, so an empty series leaves an empty grid rather than stale rows.
  popularity_.SetDataRows(0);
  if (series_.empty()) return;
  const std::size_t at = chosen_ ? *chosen_ : series_.size() - 1;
  const OddsPicture& picture = series_[at];
  // The first snapshot has no predecessor, so WinChanges gets null, and no concentrations are
  // looked for below.
  const OddsPicture* previous = at > 0 ? &series_[at - 1] : nullptr;
  const std::vector<double> shares = WinShares(picture);
  const std::vector<WinChange> changes = WinChanges(picture, previous, nullptr);
  std::vector<int> order;
  // Only horses with win odds at this snapshot are ranked. Others get no row.
  for (int h = 1; h <= static_cast<int>(picture.win.size()); ++h)
    if (picture.Win(h)) order.push_back(h);
  // The stable sort keeps equal odds in horse-number order. If horses 2 and 5 are both 3.4, horse
  // 2 takes the higher rank.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return *picture.Win(a) < *picture.Win(b); });
  popularity_.SetDataRows(static_cast<int>(order.size()));
  for (std::size_t r = 0; r < order.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    const int h = order[r];
    const auto i = static_cast<std::size_t>(h - 1);
    popularity_.SetText(row, 0, std::to_string(r + 1));
    popularity_.SetText(row, 1, std::to_string(h));
    popularity_.SetText(row, 2, OddsText(*picture.Win(h)));
    // The place column stays blank unless both ends of the range are present.
    if (i < picture.placeLow.size() && picture.placeLow[i] && picture.placeHigh[i])
      popularity_.SetText(row, 3, OddsText(*picture.placeLow[i]) + "-" + OddsText(*picture.placeHigh[i]));
    char share[16];
    std::snprintf(share, sizeof share, "%.1f%%", shares[i]);
    popularity_.SetText(row, 4, share);
    const std::optional<double> change = changes[i].sincePrevious;
    popularity_.SetText(row, 5, ChangeText(change));
    // Changes that print as "0.0%" keep the default colour; a falling change and a rising change
    // get different fore colours.
    if (change && ChangeText(change) != "0.0%") popularity_.SetFore(row, 5, *change < 0 ? 0xD00000 : 0x0000D0);
  }
  // With flags off, column 6 stays empty.
  if (!flags_) return;
  // Gaps down the order; concentrations of the win pool against the snapshot before.
  std::vector<double> odds;
  for (int h : order) odds.push_back(*picture.Win(h));
  // The indexes are positions in rank order, so row r + 1 is flagged, and the tip compares it with
  // the rank above. For odds 2.0 then 4.0 the tip reads 2.00 倍.
  for (std::size_t r : FindGaps(odds, gapRatio_)) {
    const int row = static_cast<int>(r) + 1;
    char tip[64];
    std::snprintf(tip, sizeof tip, "断層: 上の人気の %.2f 倍", odds[r] / odds[r - 1]);
    popularity_.SetText(row, 6, "断層");
    popularity_.SetBack(row, 6, kGapBack);
    popularity_.SetToolTip(row, 6, tip);
  }
  // A concentration needs a snapshot before, so the first snapshot gets gap flags only.
  if (previous == nullptr) return;
  std::map<ComboKey, double> before, after;
  for (int h = 1; h <= static_cast<int>(picture.win.size()); ++h) {
    // Each horse is a win key with the other two positions 0, holding that snapshot's win odds.
    if (picture.Win(h)) after[ComboKey{h, 0, 0}] = *picture.Win(h);
    if (previous->Win(h)) before[ComboKey{h, 0, 0}] = *previous->Win(h);
  }
  for (const Concentration& c : FindConcentrations(before, after, concentrationRatio_)) {
    const auto found = std::find(order.begin(), order.end(), c.key.first);
    // A horse that has no win odds now has no row, so its concentration is skipped.
    if (found == order.end()) continue;
    const int row = static_cast<int>(found - order.begin()) + 1;
    char tip[96];
    std::snprintf(tip, sizeof tip, "集中: 支持率 %.1f%% → %.1f%%", c.shareBefore, c.shareAfter);
    const std::string text = popularity_.Text(row, 6);
    // A horse flagged for both reads "断層・集中", with both tips joined by a newline. The
    // concentration tint wins because it is set last.
    popularity_.SetText(row, 6, text.empty() ? "集中" : text + "・集中");
    popularity_.SetBack(row, 6, kConcentrationBack);
    const std::string tipBefore = popularity_.Cell(row, 6).toolTip;
    popularity_.SetToolTip(row, 6, tipBefore.empty() ? std::string(tip) : tipBefore + "\n" + tip);
  }
}

void OddsMovementModel::SetFlagsShown(bool on) {
  // Setting the same value does nothing, so no refill or notification happens.
  if (flags_ == on) return;
  flags_ = on;
  FillPopularity();
  Notify(OddsMovementChange::Commands);
}

void OddsMovementModel::SetRatios(double gap, double concentration) {
  gapRatio_ = gap;
  concentrationRatio_ = concentration;
  FillPopularity();
  Notify(OddsMovementChange::Commands);
}

std::string OddsMovementModel::Csv() const {
  std::string csv = "time,horse,win,placeLow,placeHigh\n";
  // Rows are written snapshot by snapshot, then horse by horse. Each line has one entry per
  // snapshot, so index t is always in range.
  for (std::size_t t = 0; t < series_.size(); ++t)
    for (const RunnerLine& line : lines_)
      csv += times_[t] + "," + std::to_string(line.horse) + "," + tw::Csv(line.win[t]) + "," +
             tw::Csv(line.placeLow[t]) + "," + tw::Csv(line.placeHigh[t]) + "\n";
  return csv;
}

std::string OddsMovementModel::ExportCsv() {
  const std::string folder = dialogs_.ChooseFolder("CSVの保存先を選んでください", exportFolder_);
  // A cancelled folder choice returns empty without any message.
  if (folder.empty()) return {};
  std::string path = folder;
  // A separator is added only when the folder does not already end in '/'.
  if (path.back() != '/') path += '/';
  path += FileNameOf(race_) + ".csv";
  // Any existing file with the same race name is overwritten.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << Csv();
  out.close();
  // The stream is checked after close, so a failure while flushing is reported too.
  if (!out) {
    dialogs_.ShowMessage("CSVを書き出せませんでした: " + path, kCaption, MessageIcon::Error, MessageButtons::Ok);
    return {};
  }
  // The folder is remembered only after a successful write, so a failed path is not offered next
  // time.
  exportFolder_ = folder;
  return path;
}

void OddsMovementModel::Notify(OddsMovementChange change) {
  // Without a listener, changes are dropped silently.
  if (changed_) changed_(change);
}

}  // namespace tw
