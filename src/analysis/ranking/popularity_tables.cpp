/*
 * Builds the popularity window's three tables from an OddsSource. Each Show function checks the
 * loaded flags, clamps the field size, resets the table to its header row and sizes its data rows.
 * It then fills cells through a TableFiller bound to the returned view. The filler checks horse
 * numbers before computing a pair or bracket-pair index; on failure it leaves the cells empty and
 * records the error, the last failure winning. Only the popularity-order table is sorted
 * afterwards, by its key odds column, and then numbered by rank.
 */
#include "analysis/ranking/popularity_tables.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "analysis/ranking/row_sort.h"
#include "base/text/numbers.h"
#include "patdata/combination/combination.h"

namespace tw {

namespace {

constexpr int kMaxRunners = 18;
constexpr int kBracketPairs = 36;

enum Column {
  kNumberColumn = 0,
  kBracketOddsColumn = 1,
  kQuinellaOddsColumn = 2,
  kExactaOddsColumn = 3,
  kWideLowColumn = 4,
  kWideHighColumn = 5,
  kBracketLabelColumn = 6,
  kQuinellaLabelColumn = 7,
  kExactaLabelColumn = 8,
};

const std::array<const char*, PopularityTable::kColumns> kHeaders = {"馬番",  "枠連", "馬連", "馬単", "ﾜｲﾄﾞL",
                                                                     "ﾜｲﾄﾞH", "枠連", "馬連", "馬単"};

// Reader accesses that cannot be made leave their cells empty and are remembered, the last one
// winning, for the window to report.
const TableError kIndexOutOfRange{9, "インデックスが有効範囲にありません"};
const TableError kOddsNotLoaded{53, "ファイルが見つかりません"};

int FieldSize(int n) { return std::clamp(n, 0, kMaxRunners); }
bool IsHorse(int h, int n) { return h >= 1 && h <= n; }

// Left-pads to two digits: 3 gives "03", while 12 stays "12".
std::string TwoDigits(int number) {
  std::string text = std::to_string(number);
  return text.size() < 2 ? std::string(2 - text.size(), '0') + text : text;
}

// Fills a table and remembers the last failed access.
class TableFiller {
 public:
  TableFiller(const OddsSource& odds, int n, PopularityView& view) : odds_(odds), n_(n), view_(view) {}

  PopularityTable& Table() { return view_.table; }
  void Set(int row, int column, std::string text) { Table().Cell(row, column).text = std::move(text); }
  void Fail(const TableError& error) { view_.lastError = error; }

  // Quinella, wide and quinella-label cells of the pair (a, b).
  void SetQuinellaCells(int row, int a, int b) {
    // The loaded check comes first, so with quinella odds not loaded every call records the
    // not-loaded error, whatever the horses are. a == b is rejected because a horse cannot pair
    // with itself.
    if (!odds_.UmaLoaded()) return Fail(kOddsNotLoaded);
    if (!IsHorse(a, n_) || !IsHorse(b, n_) || a == b) return Fail(kIndexOutOfRange);
    const int k = PairIndex(a, b, n_);
    Set(row, kQuinellaOddsColumn, odds_.QuinellaOdds(k));
    Set(row, kWideLowColumn, odds_.WideLow(k));
    Set(row, kWideHighColumn, odds_.WideHigh(k));
    Set(row, kQuinellaLabelColumn, odds_.QuinellaLabel(k));
  }

  // Bracket odds and label of the brackets of horses a and b.
  void SetBracketCells(int row, int a, int b, const std::string& oddsSuffix = {}) {
    if (!odds_.WakLoaded()) return Fail(kOddsNotLoaded);
    // a == b is not rejected here. Each horse is first mapped to its bracket for field size n, and
    // the bracket pair then picks one of the 36 bracket entries.
    if (!IsHorse(a, n_) || !IsHorse(b, n_)) return Fail(kIndexOutOfRange);
    const int k = BracketPairIndex(BracketOf(a, n_), BracketOf(b, n_));
    Set(row, kBracketOddsColumn, odds_.BracketOdds(k) + oddsSuffix);
    Set(row, kBracketLabelColumn, odds_.BracketLabel(k));
  }

  void DrawInHorseColours(int row, int h) {
    PopularityCell& cell = Table().Cell(row, kNumberColumn);
    cell.back = HorseBackColor(h, n_);
    cell.fore = HorseForeColor(h, n_);
  }

 private:
  const OddsSource& odds_;
  int n_;
  PopularityView& view_;
};

bool BlankOdds(const std::string& text) { return Trim(text).empty(); }

void FillQuinellaPopularity(const OddsSource& odds, int n, TableFiller& fill) {
  // Covers every unordered pair of the field, e.g. 18 runners give 153 rows, with entry k going to
  // row k before the sort. The bracket cells come from the pair's two horse numbers, parsed from
  // the reader's texts.
  const int b = n * (n - 1) / 2;
  fill.Table().SetDataRows(b);
  for (int k = 1; k <= b; ++k) {
    fill.Set(k, kQuinellaOddsColumn, odds.QuinellaOdds(k));
    fill.Set(k, kWideLowColumn, odds.WideLow(k));
    fill.Set(k, kWideHighColumn, odds.WideHigh(k));
    fill.Set(k, kQuinellaLabelColumn, odds.QuinellaLabel(k));
    const int u1 = static_cast<int>(IntegerValue(odds.QuinellaFirst(k)));
    const int u2 = static_cast<int>(IntegerValue(odds.QuinellaSecond(k)));
    fill.SetBracketCells(k, u1, u2);
  }
}

void FillBracketPopularity(const OddsSource& odds, TableFiller& fill) {
  // Only bracket entries whose odds text is not blank get a row, so the table can be shorter than
  // 36 rows. Entries keep their reader order until the sort.
  std::vector<int> entries;
  for (int k = 1; k <= kBracketPairs; ++k)
    if (!BlankOdds(odds.BracketOdds(k))) entries.push_back(k);
  fill.Table().SetDataRows(static_cast<int>(entries.size()));
  for (std::size_t row = 1; row <= entries.size(); ++row) {
    const int k = entries[row - 1];
    fill.Set(static_cast<int>(row), kBracketOddsColumn, odds.BracketOdds(k));
    fill.Set(static_cast<int>(row), kBracketLabelColumn, odds.BracketLabel(k));
  }
}

void FillExactaPopularity(const OddsSource& odds, int n, TableFiller& fill) {
  // Covers ordered pairs, twice the quinella count (18 runners give 306 rows). Each row also gets
  // the quinella, wide and bracket cells of its two horses. When those odds are not loaded, the
  // helpers record the not-loaded error on every row.
  const int b = n * (n - 1);
  fill.Table().SetDataRows(b);
  for (int k = 1; k <= b; ++k) {
    fill.Set(k, kExactaOddsColumn, odds.ExactaOdds(k));
    fill.Set(k, kExactaLabelColumn, odds.ExactaLabel(k));
    const int u1 = static_cast<int>(IntegerValue(odds.ExactaFirst(k)));
    const int u2 = static_cast<int>(IntegerValue(odds.ExactaSecond(k)));
    fill.SetQuinellaCells(k, u1, u2);
    fill.SetBracketCells(k, u1, u2);
  }
}

}  // namespace

PopularityTable::PopularityTable() { SetupPopularityHeader(*this); }

PopularityCell& PopularityTable::Cell(int row, int column) {
  if (row < 0 || row > DataRows() || column < 0 || column >= kColumns)
    throw std::out_of_range("popularity table cell outside the table");
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

const PopularityCell& PopularityTable::Cell(int row, int column) const {
  return const_cast<PopularityTable*>(this)->Cell(row, column);
}

void PopularityTable::SetDataRows(int rows) {
  // Adds a header row to a table that has none. resize(1) then drops every data row, and the
  // second resize appends fresh rows of nine default cells (white back, black text, empty). A
  // negative count gives no data rows.
  if (cells_.empty()) cells_.emplace_back(kColumns);
  cells_.resize(1);
  cells_.resize(static_cast<std::size_t>(std::max(rows, 0)) + 1, std::vector<PopularityCell>(kColumns));
}

void PopularityTable::SortRows(int column) {
  if (column < 0 || column >= kColumns) throw std::out_of_range("popularity table column");
  // Keys are taken from rows 1 onward, so key index r belongs to table row r + 1. The header row
  // is moved first and never takes part in the order.
  std::vector<std::string> keys;
  for (std::size_t row = 1; row < cells_.size(); ++row)
    keys.push_back(cells_[row][static_cast<std::size_t>(column)].text);
  const std::vector<std::size_t> order = AscendingRowOrder(keys);
  std::vector<std::vector<PopularityCell>> sorted;
  sorted.reserve(cells_.size());
  sorted.push_back(std::move(cells_[0]));
  for (std::size_t index : order) sorted.push_back(std::move(cells_[index + 1]));
  cells_ = std::move(sorted);
}

void SetupPopularityHeader(PopularityTable& table) {
  table.SetDataRows(0);
  for (int column = 0; column < PopularityTable::kColumns; ++column) {
    table.Cell(0, column) = PopularityCell{};
    table.Cell(0, column).text = kHeaders[static_cast<std::size_t>(column)];
  }
}

// Only the first min(size, n) rows are read and cleared; rows past n keep their marks, and a
// negative n reads no row.
std::vector<std::int16_t> CollectMarkedHorses(std::vector<RaceCardMark>& raceCard, int n) {
  std::vector<std::int16_t> marked;
  const std::size_t rows = std::min(raceCard.size(), static_cast<std::size_t>(std::max(n, 0)));
  for (std::size_t row = 0; row < rows; ++row)
    if (raceCard[row].marked) marked.push_back(raceCard[row].horse);
  for (std::size_t row = 0; row < rows; ++row) raceCard[row].marked = false;
  return marked;
}

PopularityView ShowAxisView(const OddsSource& odds, int n, std::int16_t& axis,
                            std::span<const std::int16_t> raceCardHorses) {
  PopularityView view;
  if (raceCardHorses.empty()) return view;
  if (!odds.UmaLoaded() && !odds.WakLoaded()) return view;
  // The 1 is written back through the reference before the field size is clamped, so the caller
  // sees it even if later lookups fail.
  if (axis == 0) axis = 1;
  n = FieldSize(n);
  const int x = axis;
  TableFiller fill(odds, n, view);
  SetupPopularityHeader(view.table);
  view.table.SetDataRows(n);
  const int rows = std::min(n, static_cast<int>(raceCardHorses.size()));
  for (int row = 1; row <= rows; ++row) {
    const int h = raceCardHorses[static_cast<std::size_t>(row - 1)];
    fill.Set(row, kNumberColumn, std::to_string(h));
    const bool other = h != x;
    if (odds.UmaLoaded()) {
      fill.DrawInHorseColours(row, h);
      if (other) {
        fill.SetQuinellaCells(row, x, h);
        // Writes a placeholder exacta label with the axis first, e.g. axis 7 and horse 3 give
        // "07-03". It is overwritten by the exacta reader's label when exacta odds are loaded.
        fill.Set(row, kExactaLabelColumn, TwoDigits(x) + "-" + TwoDigits(h));
      }
    }
    if (odds.TanLoaded() && other) {
      if (IsHorse(x, n) && IsHorse(h, n)) {
        const int k = ExactaIndex(x, h, n);
        fill.Set(row, kExactaOddsColumn, odds.ExactaOdds(k));
        fill.Set(row, kExactaLabelColumn, odds.ExactaLabel(k));
      } else {
        fill.Fail(kIndexOutOfRange);
      }
    }
    if (odds.WakLoaded() && other) {
      fill.SetBracketCells(row, x, h, " ");
      // With only win odds loaded, the number cell is coloured only in fields of eight or fewer.
      // With quinella odds loaded, it was already coloured above.
      if (n <= 8) fill.DrawInHorseColours(row, h);
    }
  }
  view.outcome = PopularityView::Outcome::Shown;
  return view;
}

PopularityView ShowBoxView(const OddsSource& odds, int n, std::vector<RaceCardMark>& raceCard) {
  PopularityView view;
  if (!odds.UmaLoaded() && !odds.WakLoaded()) return view;
  // The marks are collected and cleared before the count check, so a refused box still consumes
  // them.
  const std::vector<std::int16_t> marked = CollectMarkedHorses(raceCard, n);
  if (marked.size() < 2) {
    view.outcome = PopularityView::Outcome::TooFewMarked;
    return view;
  }
  n = FieldSize(n);
  TableFiller fill(odds, n, view);
  SetupPopularityHeader(view.table);
  view.table.Cell(0, kNumberColumn).text = "No";
  const std::size_t f = marked.size();
  // Makes room for every pair, e.g. 4 marked horses give 6 rows. A pair with blank odds is skipped
  // without taking a row, so the filled rows pack at the top and any leftover rows stay empty.
  view.table.SetDataRows(static_cast<int>(f * (f - 1) / 2));

  auto forEachPair = [&marked, f](auto&& visit) {
    for (std::size_t i = 0; i < f; ++i)
      for (std::size_t j = i + 1; j < f; ++j) visit(marked[i], marked[j]);
  };
  if (odds.UmaLoaded()) {
    // Each pass numbers its own rows from 1: the quinella pass counts pairs with quinella odds,
    // and the bracket pass counts pairs with bracket odds. Only the bracket pass writes the row
    // number into column 0.
    int row = 0;
    forEachPair([&](int a, int b) {
      if (!IsHorse(a, n) || !IsHorse(b, n) || a == b) return fill.Fail(kIndexOutOfRange);
      if (BlankOdds(odds.QuinellaOdds(PairIndex(a, b, n)))) return;
      fill.SetQuinellaCells(++row, a, b);
    });
  }
  if (odds.WakLoaded()) {
    int row = 0;
    forEachPair([&](int a, int b) {
      if (!IsHorse(a, n) || !IsHorse(b, n)) return fill.Fail(kIndexOutOfRange);
      if (BlankOdds(odds.BracketOdds(BracketPairIndex(BracketOf(a, n), BracketOf(b, n))))) return;
      fill.SetBracketCells(++row, a, b);
      fill.Set(row, kNumberColumn, std::to_string(row));
    });
  }
  view.outcome = PopularityView::Outcome::Shown;
  return view;
}

PopularityView ShowPopularityView(const OddsSource& odds, int n) {
  PopularityView view;
  int keyColumn = 0;
  n = FieldSize(n);
  TableFiller fill(odds, n, view);
  SetupPopularityHeader(view.table);
  view.table.Cell(0, kNumberColumn).text = "人気";
  // Exacta odds take precedence over quinella, and quinella over bracket. Only the first loaded
  // kind fills the table and becomes the sort key.
  if (odds.TanLoaded()) {
    view.exactaBased = true;
    FillExactaPopularity(odds, n, fill);
    keyColumn = kExactaOddsColumn;
  } else if (odds.UmaLoaded()) {
    FillQuinellaPopularity(odds, n, fill);
    keyColumn = kQuinellaOddsColumn;
  } else if (odds.WakLoaded()) {
    FillBracketPopularity(odds, fill);
    keyColumn = kBracketOddsColumn;
  } else {
    return PopularityView{};
  }
  // Ranks rows under CompareCells: numeric odds ascending, then other texts, with blank odds last.
  // The rank is written after the sort, so row r gets "r".
  view.table.SortRows(keyColumn);
  for (int row = 1; row <= view.table.DataRows(); ++row) fill.Set(row, kNumberColumn, std::to_string(row));
  view.outcome = PopularityView::Outcome::Shown;
  return view;
}

}  // namespace tw
