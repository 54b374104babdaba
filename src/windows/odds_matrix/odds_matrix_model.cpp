/*
 * Builds the headless grid of one of five odds matrices: column and row headers are bracket or
 * horse numbers in the chosen arrangement, and each cell holds the odds of that pair (for Trio,
 * the pair plus the axis horse). The constructor reads the fixed look, the stored position and the
 * stored arrangement, then ChooseOption runs Fill. Fill runs Order, rebuilds the headers and
 * cells, re-tints, resizes and writes the status panels. The value tint and the change tint
 * exclude each other. ApplyTint records colours by header numbers in tints_, and ShowTint applies
 * them as each cell is drawn. The arrangement setting is shared: WakOdds for brackets, UmaOdds for
 * the four horse matrices.
 */
#include "windows/odds_matrix/odds_matrix_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <set>

#include "analysis/ranking/race_odds_source.h"
#include "analysis/ranking/rankings.h"
#include "analysis/ranking/sort_table.h"
#include "analysis/ranking/win_order.h"
#include "base/text/numbers.h"
#include "base/text/width.h"
#include "patdata/combination/combination.h"
#include "windows/grid/selection_keys.h"

namespace tw {
namespace {

// Brackets are always 1..8, whatever the runner count.
constexpr int kWakMatrixSize = 8;
constexpr int kFullHeightTwips = 6265;  // the height that shows 18 rows without scrolling
constexpr const char* kPrintTip = "印刷は次の版で使えるようになります";
constexpr const char* kValueTip = "期待値の表示は次の版で使えるようになります";
// Overlays are the combinations whose value is above this.
constexpr double kOverlayFrom = 1.0;

// One matrix's fixed look: window name, caption, the bet type given to AddBet, window size in
// twips and column widths; pairWord builds the captions of options 2 and 3.
struct Member {
  const char* name;
  const char* caption;
  const char* betType;
  int heightTwips;
  int widthTwips;
  int headerWidth;       // column 0
  int cellWidth;         // columns 1..
  const char* pairWord;  // the bet in the captions of modes 2 and 3
};

const Member& MemberOf(OddsMatrixKind kind) {
  static const Member kMembers[] = {
      {"frmWak", "枠連", "枠連", 3405, 7370, 800, 800, "枠連"},
      {"frmUma", "馬連", "馬連", 6015, 9485, 600, 780, "馬連"},
      {"frmWide", "ワイド", "ﾜｲﾄﾞ", 6265, 9480, 600, 1400, "ﾜｲﾄﾞ"},
      {"frmTan", "馬単", "馬単", 6015, 9485, 600, 780, "馬単"},
      {"frmFuk3", "３連複", "３連複", 6015, 9485, 600, 780, "３連"},
  };
  // Indexed by kind minus 1, so the table order must follow the enum values 1..5.
  return kMembers[static_cast<int>(kind) - 1];
}

std::int16_t ClampPosition(int twips) {
  // Positions are kept in int16 settings, so they are clamped to 0..32767.
  return static_cast<std::int16_t>(std::clamp(twips, 0, static_cast<int>(std::numeric_limits<std::int16_t>::max())));
}

std::vector<int> Identity(int n) {
  std::vector<int> numbers(static_cast<std::size_t>(std::max(n, 0)));
  std::iota(numbers.begin(), numbers.end(), 1);
  return numbers;
}

// A ranking's order when it holds each of 1..n once; otherwise the plain order 1..n.
std::vector<int> Checked(std::vector<int> order, int n) {
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  // For example, for n = 3 a ranking {3,1,3} sorts to {1,3,3}, which is not {1,2,3}, so the plain
  // order 1,2,3 is used instead.
  return sorted == Identity(n) ? order : Identity(n);
}

std::string Two(int number) {
  char text[8];
  // Pads to two digits: 5 becomes "05".
  std::snprintf(text, sizeof text, "%02d", number);
  return text;
}

// 12,300
std::string YenText(std::int64_t yen) {
  std::string digits = std::to_string(yen), out;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    // A comma goes before each digit that leaves a multiple of three digits after it: in "12300"
    // that is before the '3', giving "12,300".
    if (k > 0 && (digits.size() - k) % 3 == 0) out.push_back(',');
    out.push_back(digits[k]);
  }
  return out;
}

std::string Fixed2(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// A tint as a colour: its 24 colour bits. It may be the selection colour: the selection is no colour.
Rgb TintColour(std::uint32_t tint) { return tint & 0xFFFFFF; }

constexpr double kChangeFullPercent = 50;
// The change view's scale: warm for a fall, cool for a rise, full at ±kChangeFull %.
Rgb ChangeColour(double percent) {
  // For example, -25% gives t = 0.5 and fade = 255 - 78 = 177, a pale red; at 50% or more fade
  // bottoms out at 100. A change of 0 gives white.
  const double t = std::min(std::abs(percent) / kChangeFullPercent, 1.0);
  const auto fade = static_cast<Rgb>(255 - static_cast<int>(std::lround(155 * t)));
  return percent < 0 ? (0xFF0000 | fade << 8 | fade) : (fade << 16 | fade << 8 | 0xFF);
}

bool Blank(const std::string& text) { return Trim(text).empty(); }

// frmWak shows the whole 8 x 8 matrix without scroll bars; the others have the default ones.
ScrollBars BarsOf(OddsMatrixKind kind) {
  return kind == OddsMatrixKind::BracketQuinella ? ScrollBars::None : ScrollBars::Both;
}

}  // namespace

std::string FirstCharacters(const std::string& text, std::size_t count) {
  std::size_t at = 0;
  // Each step passes one lead byte, then every UTF-8 continuation byte (10xxxxxx) after it. So two
  // characters of a text of three-byte half-width katakana take six bytes, and a count beyond the
  // text returns the whole text.
  for (std::size_t taken = 0; at < text.size() && taken < count; ++taken) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return text.substr(0, at);
}

OddsMatrixModel::OddsMatrixModel(OddsMatrixKind kind, const RaceState& race, Settings& settings, RaceCardHost& host,
                                 OddsMatrixHooks hooks)
    : kind_(kind), race_(race), settings_(settings), host_(host), hooks_(std::move(hooks)) {
  const Member& member = MemberOf(kind_);
  caption_ = member.caption;
  heightTwips_ = member.heightTwips;
  widthTwips_ = member.widthTwips;
  switch (kind_) {
    case OddsMatrixKind::BracketQuinella:
      // The window opens where it was last closed in the normal state; Closing writes these same
      // fields back.
      topTwips_ = settings_.frmWakTop, leftTwips_ = settings_.frmWakLeft;
      break;
    case OddsMatrixKind::Quinella:
      topTwips_ = settings_.frmUmaTop, leftTwips_ = settings_.frmUmaLeft;
      break;
    case OddsMatrixKind::Wide:
      topTwips_ = settings_.frmWideTop, leftTwips_ = settings_.frmWideLeft;
      break;
    case OddsMatrixKind::Exacta:
      topTwips_ = settings_.frmTanTop, leftTwips_ = settings_.frmTanLeft;
      break;
    case OddsMatrixKind::Trio:
      topTwips_ = settings_.frmFuk3Top, leftTwips_ = settings_.frmFuk3Left;
      break;
  }
  if (kind_ == OddsMatrixKind::BracketQuinella) {
    options_ = {"馬番順", "枠連人気"};
  } else {
    const std::string word = member.pairWord;
    // The five options match Order's modes: 0 plain numbers, 1 win order in the columns, 2 the
    // pool's own ranking in the columns, 3 win order in the columns and the pool ranking in the
    // rows, 4 win order on both axes.
    options_ = {"馬番順", "単勝人気", word + "人気", word + "単勝", "単勝単勝"};
  }
  BuildCommands();

  // The status panels: frmWak four, the others five; a sixth for the value tint's overlays.
  auto panel = [](int width, PanelAlignment alignment) {
    StatusPanel p;
    p.widthTwips = width;
    p.alignment = alignment;
    return p;
  };
  using PA = PanelAlignment;
  // Exacta and Trio use panels 0..4 in SetStatus; the bracket matrix and the Quinella and Wide
  // matrices use only 0..3.
  if (kind_ == OddsMatrixKind::BracketQuinella)
    panels_ = {panel(800, PA::Centre), panel(800, PA::Centre), panel(2400, PA::Left), panel(1000, PA::Centre)};
  else if (kind_ == OddsMatrixKind::Exacta || kind_ == OddsMatrixKind::Trio)
    panels_ = {panel(800, PA::Centre), panel(800, PA::Centre), panel(2400, PA::Left), panel(2000, PA::Left),
               panel(1000, PA::Centre)};
  else
    panels_ = {panel(800, PA::Centre), panel(800, PA::Centre), panel(2400, PA::Left), panel(1000, PA::Centre),
               panel(2000, PA::Right)};
  // The value panel is appended last, because SetStatus writes it through panels_.back().
  if (ValueTintAvailable()) panels_.push_back(panel(kValuePanelTwips, PA::Left));

  {
    // Before the first Fill the grid holds only the header column.
    GridUpdate update(grid_);
    grid_.Setup({GridColumn{"", member.headerWidth, CellAlign::CentreCentre}}, CellAlign::CentreCentre, kGridFontSize);
    grid_.SetScrollBars(BarsOf(kind_));
  }
  grid_.SetPressHandler([this](const GridPress& press) { OnPress(press); });
  grid_.SetCellLook([this](int row, int col, GridCell& shown) { ShowTint(row, col, shown); });

  if (kind_ == OddsMatrixKind::Trio) {
    axisEntries_ = {kAxisCaption};
    const int n = std::clamp(race_.RunnerCount, 0, 18);
    // Entry 0 is the caption and entry h is horse h, so an entry's index doubles as the axis horse
    // number; single digits get a leading space.
    for (int h = 1; h <= n; ++h) axisEntries_.push_back((h <= 9 ? " " : "") + DigitsToFullWidth(std::to_string(h)));
    // Horse 1 is the first axis, which fills the grid once before ChooseOption below fills it
    // again.
    if (n >= 1) ChooseAxisEntry(1);
  }
  const int stored = kind_ == OddsMatrixKind::BracketQuinella ? settings_.WakOdds : settings_.UmaOdds;
  // A stored arrangement outside this matrix's options (for example, 4 read by the bracket matrix)
  // falls back to 0.
  ChooseOption(stored >= 0 && stored < static_cast<int>(options_.size()) ? stored : 0);
}

const char* OddsMatrixModel::Name() const { return MemberOf(kind_).name; }
const char* OddsMatrixModel::BetType() const { return MemberOf(kind_).betType; }

void OddsMatrixModel::BuildCommands() {
  using C = OddsMatrixCommand;
  const bool wide = kind_ == OddsMatrixKind::Wide;
  // The table is rebuilt from empty: Print is left out for Wide, and ChangeTint is added only when
  // it is available.
  table_ = {};
  if (!wide)
    table_.Add({.command = C::Print,
                .name = "Print",
                .caption = "印刷",
                .enabled = [this] { return static_cast<bool>(hooks_.print); },
                .whyUnavailable = [] { return std::string(kPrintTip); },
                .run = [this] { return Print(), false; }});
  table_.Add({.command = C::AddBets, .name = "AddBets", .caption = "買目追加", .run = [this] {
                return AddSelectedBets(), false;
              }});
  // Close's run returns true and the other runs return false; the comma expressions run the action
  // first and then yield false.
  table_.Add({.command = C::Close, .name = "Close", .caption = "閉じる", .run = [] { return true; }});
  table_.Add({.command = C::ValueTint,
              .name = "ValueTint",
              .caption = kValueCaption,
              .enabled = [this] { return ValueTintAvailable(); },
              .whyUnavailable = [] { return std::string(kValueTip); },
              .run = [this] { return SetValueTint(!valueTint_), false; }});
  if (ChangeTintAvailable())
    table_.Add({.command = C::ChangeTint, .name = "ChangeTint", .caption = kChangeCaption, .run = [this] {
                  return SetChangeTint(!changeTint_), false;
                }});
  RefreshCommands();
}

void OddsMatrixModel::RefreshCommands() {
  commands_.clear();
  for (const auto& row : table_.Rows()) {
    MatrixCommand c;
    c.command = row.command;
    c.name = row.name;
    c.caption = row.caption;
    c.enabled = table_.Enabled(row.command);
    c.checkable = row.command == OddsMatrixCommand::ValueTint || row.command == OddsMatrixCommand::ChangeTint;
    // Only the ValueTint row can show valueTint_, and only the ChangeTint row, the one other
    // checkable row, can show changeTint_.
    c.checked = row.command == OddsMatrixCommand::ValueTint ? valueTint_ : c.checkable && changeTint_;
    // The tip is filled only for a disabled row, from that row's reason.
    if (!c.enabled) c.tip = row.whyUnavailable();
    commands_.push_back(std::move(c));
  }
}

bool OddsMatrixModel::Print() {
  // Returns false and prints nothing without a print hook or for Wide.
  if (!hooks_.print || kind_ == OddsMatrixKind::Wide) return false;
  hooks_.print(PrintOrientation(), PrintZoom());
  return true;
}

void OddsMatrixModel::Notify(OddsMatrixChange change) {
  if (changed_) changed_(change);
}

bool OddsMatrixModel::Loaded() const {
  switch (kind_) {
    case OddsMatrixKind::BracketQuinella:
      return race_.WakLoaded && race_.CurWak;
    case OddsMatrixKind::Quinella:
      return race_.UmaLoaded && race_.CurUma;
    case OddsMatrixKind::Wide:
      // Wide reads its low and high odds from the quinella reader.
      return race_.UmaLoaded && race_.CurUma;
    case OddsMatrixKind::Exacta:
      return race_.TanLoaded && race_.CurTan;
    case OddsMatrixKind::Trio:
      return race_.Fuk3Loaded && race_.CurFuk3;
  }
  return false;
}

int OddsMatrixModel::Size() const {
  return kind_ == OddsMatrixKind::BracketQuinella ? kWakMatrixSize : std::clamp(race_.RunnerCount, 0, 18);
}

void OddsMatrixModel::ChooseOption(int i) {
  // An out-of-range option is ignored, with no fill and no change to the setting.
  if (i < 0 || i >= static_cast<int>(options_.size())) return;
  mode_ = i;
  if (kind_ == OddsMatrixKind::BracketQuinella)
    settings_.WakOdds = static_cast<std::int16_t>(i);
  else
    settings_.UmaOdds = static_cast<std::int16_t>(i);
  Fill();
}

void OddsMatrixModel::ChooseAxisEntry(int entry) {
  if (kind_ != OddsMatrixKind::Trio || entry < 0 || entry >= static_cast<int>(axisEntries_.size())) return;
  axisEntry_ = entry;
  // Choosing the caption entry keeps the current axis and grid; only the command state is
  // refreshed.
  if (entry == 0) {
    Notify(OddsMatrixChange::Commands);
    return;
  }
  axis_ = entry;
  // The refill takes the arrangement the setting holds now, which another window may have changed.
  if (settings_.UmaOdds >= 0 && settings_.UmaOdds < static_cast<int>(options_.size())) mode_ = settings_.UmaOdds;
  Fill();
  Notify(OddsMatrixChange::Commands);
}

void OddsMatrixModel::Order(std::vector<int>& columns, std::vector<int>& rows) {
  const int n = Size();
  // Both axes start in plain order; each mode then replaces one or both of them.
  columns = rows = Identity(n);
  const RaceOddsSource odds(race_);
  SortTable table;
  if (kind_ == OddsMatrixKind::BracketQuinella) {
    // The bracket matrix changes only its columns and only in mode 1; its rows stay 1..8.
    if (mode_ == 1 && RankBracketsByOdds(odds, table)) {
      const std::vector<std::int16_t> ranked = RankedNumbers(table, n);
      columns = Checked(std::vector<int>(ranked.begin(), ranked.end()), n);
    }
    return;
  }
  // Without the win odds the win order is not known and the plain order stands in.
  auto winOrder = [&] {
    WinOrder order;
    if (!BuildWinOrder(race_, n, table, order)) return Identity(n);
    std::vector<int> horses;
    for (int k = 1; k <= n; ++k) horses.push_back(order.WinOrderHorse[static_cast<std::size_t>(k)]);
    return Checked(horses, n);
  };
  auto summed = [&] {
    bool ranked = false;
    switch (kind_) {
      case OddsMatrixKind::Quinella:
        ranked = RankHorsesByQuinella(odds, n, table);
        break;
      case OddsMatrixKind::Wide:
        ranked = RankHorsesByWide(odds, n, table);
        break;
      case OddsMatrixKind::Exacta:
        ranked = RankHorsesByExacta(odds, n, table);
        break;
      case OddsMatrixKind::Trio:
        // The Trio ranking depends on the axis horse, so a change of axis reorders the matrix.
        ranked = RankHorsesByTrio(odds, n, axis_, table);
        break;
      case OddsMatrixKind::BracketQuinella:
        break;
    }
    if (!ranked) return Identity(n);
    const std::vector<std::int16_t> horses = RankedNumbers(table, n);
    return Checked(std::vector<int>(horses.begin(), horses.end()), n);
  };
  switch (mode_) {
    case 1:
      columns = winOrder();
      break;
    case 2:
      columns = summed();
      break;
    case 3:
      columns = winOrder();
      rows = summed();
      break;
    case 4:
      columns = rows = winOrder();
      break;
    default:
      break;
  }
}

std::string OddsMatrixModel::CellText(int a, int b) const {
  const int n = Size();
  if (a < 1 || a > n || b < 1 || b > n) return {};
  switch (kind_) {
    case OddsMatrixKind::BracketQuinella:
      // a is the column number and b the row number; the bracket diagonal holds real odds (for
      // example, 3-3), so it is not blanked.
      return race_.CurWak->Odds(BracketPairIndex(b, a));
    case OddsMatrixKind::Quinella:
      return a == b ? std::string() : race_.CurUma->Odds(PairIndex(a, b, n));
    case OddsMatrixKind::Wide: {
      if (a == b) return {};
      const int k = PairIndex(a, b, n);
      return race_.CurUma->WideL(k) + "-" + race_.CurUma->WideH(k);
    }
    case OddsMatrixKind::Exacta:
      // Exacta takes the column horse as first and the row horse as second.
      return a == b ? std::string() : race_.CurTan->Odds(ExactaIndex(a, b, n));
    case OddsMatrixKind::Trio: {
      const int c = axis_;
      // Any two equal numbers among axis, column and row give a blank cell, and so does a
      // TrioIndex below 1.
      if (c < 1 || c > n || a == b || a == c || b == c) return {};
      const int k = TrioIndex(race_.CurFuk3->TrioOffsets(), c, a, b, n);
      return k >= 1 ? race_.CurFuk3->Odds(k) : std::string();
    }
  }
  return {};
}

void OddsMatrixModel::Fill() {
  // Without the matrix's reader the grid keeps whatever it showed before.
  if (!Loaded()) return;
  const Member& member = MemberOf(kind_);
  const int n = Size();
  const bool wak = kind_ == OddsMatrixKind::BracketQuinella;
  Order(columns_, rows_);

  GridUpdate update(grid_);
  std::vector<GridColumn> columns{GridColumn{"", member.headerWidth, CellAlign::CentreCentre}};
  for (int i = 1; i <= n; ++i) columns.push_back(GridColumn{"", member.cellWidth, CellAlign::RightCentre});
  grid_.Setup(columns, CellAlign::CentreCentre, kGridFontSize);
  grid_.SetScrollBars(BarsOf(kind_));
  grid_.SetFixedColumns(1);
  grid_.SetDataRows(n);
  auto header = [&](int row, int col, int number) {
    GridCell& cell = grid_.EditCell(row, col);
    cell.text = std::to_string(number);
    cell.align = CellAlign::CentreCentre;
    // Header colours follow the number shown, so a colour moves with its horse when the order
    // changes.
    cell.back = wak ? BracketBackColor(number) : HorseBackColor(number, n);
    cell.fore = wak ? BracketForeColor(number) : HorseForeColor(number, n);
  };
  for (int i = 1; i <= n; ++i) {
    header(0, i, columns_[static_cast<std::size_t>(i - 1)]);
    header(i, 0, rows_[static_cast<std::size_t>(i - 1)]);
  }
  for (int i = 1; i <= n; ++i) {
    const int a = columns_[static_cast<std::size_t>(i - 1)];
    for (int j = 1; j <= n; ++j) {
      const int b = rows_[static_cast<std::size_t>(j - 1)];
      // The horse matrices leave the diagonal unset; the bracket matrix fills it.
      if (!wak && a == b) continue;
      grid_.EditCell(j, i).text = CellText(a, b);
    }
  }
  if (valueTint_ || changeTint_) ApplyTint();

  if (!wak) {
    // The height shrinks by one row height for each runner under 18: 12 runners give 6265 minus
    // six row heights, while 0 or 18 runners keep the full height.
    heightTwips_ = (n == 0 || n > 17) ? kFullHeightTwips : kFullHeightTwips - grid_.RowHeight() * (18 - n);
    Notify(OddsMatrixChange::Size);
  }
  SetStatus();
}

void OddsMatrixModel::Reload() {
  // A cell stands for the combination of its column and row numbers (the axis stays).
  const CellKey combination = [](const GridModel& grid, CellPos cell) {
    const std::string text(Trim(grid.Text(cell.row, cell.col)));
    if (text.empty() || text == "ﾄﾘｹｼ") return std::string();
    return grid.Text(0, cell.col) + "/" + grid.Text(cell.row, 0);
  };
  const std::vector<std::string> selected = SelectedKeys(grid_, combination);
  Fill();
  SelectKeys(grid_, selected, combination);
}

void OddsMatrixModel::SetStatus() {
  auto set = [this](std::size_t panel, std::string text) {
    // Writes beyond the panels this matrix has are dropped.
    if (panel < panels_.size()) panels_[panel].text = std::move(text);
  };
  const OddsHeader* header = nullptr;
  switch (kind_) {
    case OddsMatrixKind::BracketQuinella:
      header = race_.CurWak.get();
      break;
    case OddsMatrixKind::Quinella:
    case OddsMatrixKind::Wide:
      header = race_.CurUma.get();
      break;
    case OddsMatrixKind::Exacta:
      header = race_.CurTan.get();
      break;
    case OddsMatrixKind::Trio:
      header = race_.CurFuk3.get();
      break;
  }
  if (header != nullptr && Loaded()) {
    set(0, header->Baba());
    set(1, header->Race() + "R");
    if (kind_ == OddsMatrixKind::Exacta || kind_ == OddsMatrixKind::Trio) {
      set(2, header->Racemei());
      set(3, header->Joken());
      set(4, header->GetOddsTime() + " 現在");
    } else {
      std::string caption;
      if (kind_ == OddsMatrixKind::BracketQuinella)
        caption = race_.CurWak->RaceCaption();
      else
        caption = race_.CurUma->RaceCaption();
      set(2, caption);
      set(3, header->GetOddsTime() + " 現在");
    }
  }

  if (ValueTintAvailable()) {
    std::string text;
    // With the value tint off, the value panel is set to empty text.
    if (valueTint_) {
      text = "妙味:";
      if (overlays_.empty()) text += " なし";
      // For example, one overlay of 1.42 on 3 and 7 gives "妙味: 03-07 1.42"; at most kBestOverlays
      // are listed, best first.
      for (std::size_t k = 0; k < overlays_.size() && k < static_cast<std::size_t>(kBestOverlays); ++k)
        text += (k == 0 ? " " : "  ") + overlays_[k].label + " " + Fixed2(overlays_[k].value);
    }
    // What "fair" is measured against, after the overlays.
    if (valueTint_ && hooks_.valueBasis) text += "  (" + hooks_.valueBasis() + ")";
    panels_.back().text = text;
  }
  Notify(OddsMatrixChange::Status);
}

std::string OddsMatrixModel::Label(int a, int b) const {
  switch (kind_) {
    case OddsMatrixKind::BracketQuinella:
      // Bracket labels are unpadded and put the lower number first; horse pairs are padded and
      // sorted, except Exacta, which keeps column then row; Trio sorts all three with the axis.
      return std::to_string(std::min(a, b)) + "-" + std::to_string(std::max(a, b));
    case OddsMatrixKind::Quinella:
    case OddsMatrixKind::Wide:
      return Two(std::min(a, b)) + "-" + Two(std::max(a, b));
    case OddsMatrixKind::Exacta:
      return Two(a) + "-" + Two(b);
    case OddsMatrixKind::Trio: {
      std::vector<int> trio{axis_, a, b};
      std::sort(trio.begin(), trio.end());
      return Two(trio[0]) + "-" + Two(trio[1]) + "-" + Two(trio[2]);
    }
  }
  return {};
}

std::optional<CellValue> OddsMatrixModel::ValueOf(int row, int col) const {
  if (!hooks_.value || !grid_.IsDataCell(row, col)) return std::nullopt;
  const int n = Size();
  // The numbers come from the header texts, so they follow the current order rather than the
  // cell's position.
  const int a = static_cast<int>(IntegerValue(grid_.Text(0, col)));
  const int b = static_cast<int>(IntegerValue(grid_.Text(row, 0)));
  if (a < 1 || a > n || b < 1 || b > n) return std::nullopt;
  if (kind_ == OddsMatrixKind::Trio) {
    if (axis_ < 1 || axis_ > n || a == b || a == axis_ || b == axis_) return std::nullopt;
    return hooks_.value(axis_, a, b);
  }
  // The bracket diagonal is valued as a real pair; for the horse matrices the diagonal has no
  // value.
  if (kind_ != OddsMatrixKind::BracketQuinella && a == b) return std::nullopt;
  return hooks_.value(a, b, 0);
}

std::pair<int, int> OddsMatrixModel::NumbersOf(int row, int col) const {
  // The pair is (column number, row number), the key of tints_, so a tint follows its combination;
  // a Quinella pair appears under both (3,7) and (7,3).
  return {static_cast<int>(IntegerValue(grid_.Text(0, col))), static_cast<int>(IntegerValue(grid_.Text(row, 0)))};
}

void OddsMatrixModel::ShowTint(int row, int col, GridCell& shown) const {
  // Only non-blank data cells are tinted, and only their back colour is replaced.
  if (tints_.empty() || !grid_.IsDataCell(row, col) || Blank(shown.text)) return;
  const auto tint = tints_.find(NumbersOf(row, col));
  if (tint != tints_.end()) shown.back = tint->second;
}

void OddsMatrixModel::ApplyTint() {
  GridUpdate update(grid_);
  // Both lists start empty; when both tints are off, every data cell loses its tool tip and
  // ShowTint draws nothing.
  overlays_.clear();
  tints_.clear();
  std::set<std::string> listed;
  for (int col = 1; col < grid_.ColumnCount(); ++col)
    for (int row = 1; row < grid_.RowCount(); ++row) {
      // The change tint goes first and skips the value branch; the two tints are never both on,
      // since each setter turns the other off.
      if (changeTint_) {
        const std::optional<CellChange> c = Blank(grid_.Text(row, col)) ? std::nullopt : ChangeOf(row, col);
        GridCell& cell = grid_.EditCell(row, col);
        if (!c) {
          cell.toolTip.clear();
          continue;
        }
        tints_[NumbersOf(row, col)] = ChangeColour(c->percent);
        char percent[32];
        std::snprintf(percent, sizeof percent, "%+.1f%%", c->percent);
        cell.toolTip = c->before + " → " + c->after + "\n変化 " + percent;
        continue;
      }
      std::optional<CellValue> v;
      if (valueTint_ && !Blank(grid_.Text(row, col))) v = ValueOf(row, col);
      if (!v) {
        grid_.EditCell(row, col).toolTip.clear();
        continue;
      }
      tints_[NumbersOf(row, col)] = TintColour(v->tint);
      GridCell& cell = grid_.EditCell(row, col);
      std::string tip = "オッズ " + std::string(Trim(cell.text));
      tip += "\n確率 " + Fixed2(v->p * 100) + "%";
      tip += "\n公正オッズ " + (v->fair ? Fixed2(*v->fair) : std::string("-"));
      tip += "\n期待値 " + (v->value ? Fixed2(*v->value) : std::string("-"));
      if (v->kellyStake) tip += "\nケリー " + YenText(*v->kellyStake) + "円";
      cell.toolTip = tip;
      // An overlay is listed once, however often the matrix shows its combination.
      if (v->value && *v->value > kOverlayFrom) {
        const auto [a, b] = NumbersOf(row, col);
        std::string label = Label(a, b);
        if (listed.insert(label).second) overlays_.push_back({std::move(label), *v->value});
      }
    }
  // The stable sort puts the best value first and keeps ties in grid order, column by column.
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const Overlay& x, const Overlay& y) { return x.value > y.value; });
  grid_.LookChanged();
}

std::optional<CellChange> OddsMatrixModel::ChangeOf(int row, int col) const {
  if (!hooks_.change || !grid_.IsDataCell(row, col)) return std::nullopt;
  const int n = Size();
  const auto [a, b] = NumbersOf(row, col);
  // Unlike ValueOf, a diagonal cell gets no change even in the bracket matrix.
  if (a < 1 || a > n || b < 1 || b > n || a == b) return std::nullopt;
  if (kind_ == OddsMatrixKind::Trio) {
    if (axis_ < 1 || axis_ > n || a == axis_ || b == axis_) return std::nullopt;
    return hooks_.change(axis_, a, b);
  }
  return hooks_.change(a, b, 0);
}

void OddsMatrixModel::SetChangeTint(bool on) {
  // An unavailable tint is forced off; a call that changes nothing returns before any refresh.
  if (!ChangeTintAvailable()) on = false;
  if (on == changeTint_) return;
  changeTint_ = on;
  if (on) valueTint_ = false;
  // The tint runs before SetStatus because the status panel reads the overlays_ that ApplyTint
  // rebuilds.
  ApplyTint();
  SetStatus();
  RefreshCommands();
  Notify(OddsMatrixChange::Commands);
}

void OddsMatrixModel::SetValueTint(bool on) {
  if (!ValueTintAvailable()) on = false;
  if (on == valueTint_) return;
  valueTint_ = on;
  // Turning the value tint on turns the change tint off, so ApplyTint sees only one mode.
  if (on) changeTint_ = false;
  ApplyTint();
  SetStatus();
  RefreshCommands();
  Notify(OddsMatrixChange::Commands);
}

void OddsMatrixModel::OnPress(const GridPress& press) {
  // A press on the header row sorts, but only when there is at least one data row.
  if (grid_.DataRowCount() >= 1 && press.row == 0) {
    grid_.SortOnHeaderPress(press.row, press.col);
    return;
  }
  if (!grid_.IsDataCell(press.row, press.col)) return;
  const std::string text(Trim(grid_.Text(press.row, press.col)));
  if (text.empty()) return;
  const bool scratchAware = kind_ == OddsMatrixKind::Exacta || kind_ == OddsMatrixKind::Trio;
  // Only Exacta and Trio ignore "ﾄﾘｹｼ" cells, and only they deselect with the right button.
  if (scratchAware && text == "ﾄﾘｹｼ") return;
  if (press.button == MouseButton::Left) {
    grid_.ToggleSelected(press.row, press.col);
  } else if (press.button == MouseButton::Right && scratchAware) {
    if (grid_.IsSelected(press.row, press.col)) grid_.SetSelected(press.row, press.col, false);
  }
}

void OddsMatrixModel::AddSelectedBets() {
  GridUpdate update(grid_);
  const bool trio = kind_ == OddsMatrixKind::Trio;
  for (const CellPos& cell : grid_.SelectedCells()) {
    const std::string& column = grid_.Text(0, cell.col);
    const std::string& row = grid_.Text(cell.row, 0);
    std::string odds = grid_.Text(cell.row, cell.col);
    // A Wide bet takes only the first six characters of the cell's "low-high" text.
    if (kind_ == OddsMatrixKind::Wide) odds = FirstCharacters(odds, 6);
    // For Trio the axis horse is the first number, and the column and row numbers are the second
    // and third.
    if (trio)
      host_.AddBet(BetType(), std::to_string(axis_), column, row, odds);
    else
      host_.AddBet(BetType(), column, row, "", odds);
    grid_.SetSelected(cell.row, cell.col, false);
  }
  // The totals are updated once after all the bets, as the host's AddBet asks.
  host_.UpdateBetTotals();
}

void OddsMatrixModel::Closing(WindowShowState state, int topTwips, int leftTwips) {
  // Only a normal window's position is stored; a minimised or maximised close keeps the last
  // stored one.
  if (state != WindowShowState::Normal) return;
  topTwips_ = ClampPosition(topTwips);
  leftTwips_ = ClampPosition(leftTwips);
  const auto top = static_cast<std::int16_t>(topTwips_);
  const auto left = static_cast<std::int16_t>(leftTwips_);
  switch (kind_) {
    case OddsMatrixKind::BracketQuinella:
      settings_.frmWakTop = top, settings_.frmWakLeft = left;
      break;
    case OddsMatrixKind::Quinella:
      settings_.frmUmaTop = top, settings_.frmUmaLeft = left;
      break;
    case OddsMatrixKind::Wide:
      settings_.frmWideTop = top, settings_.frmWideLeft = left;
      break;
    case OddsMatrixKind::Exacta:
      settings_.frmTanTop = top, settings_.frmTanLeft = left;
      break;
    case OddsMatrixKind::Trio:
      settings_.frmFuk3Top = top, settings_.frmFuk3Left = left;
      break;
  }
}

}  // namespace tw
