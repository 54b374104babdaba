// The order of sort values and the exact tie behaviour of the shared selection sorts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/ranking/sort_table.h"
#include "analysis/ranking/sort_value.h"

namespace tw {
namespace {

const std::string kScratched = "ﾄﾘｹｼ";

struct OrderCase {
  SortValue a;
  SortValue b;
  int expected;  // sign of CompareSortValues(a, b)
};

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(SortValueOrder, FollowsTheRulesForEveryPairOfKinds) {
  const std::vector<OrderCase> cases = {
      {1.5, 2.0, -1},
      {2.0, 1.5, 1},
      {3.0, 3.0, 0},
      {-1.0, 0.0, -1},
      {9999.0, SortValue(kScratched), -1},  // every number below every text
      {SortValue(kScratched), 0.1, 1},
      {1e9, SortValue(""), -1},  // even below the empty text
      {SortValue("a"), SortValue("b"), -1},
      {SortValue("b"), SortValue("ab"), 1},  // character by character
      {SortValue("ab"), SortValue("abc"), -1},
      {SortValue("Z"), SortValue("a"), -1},  // by code, not by letter
      {SortValue("9"), SortValue("ﾄ"), -1},  // half-width katakana after ASCII
      {SortValue(), SortValue(), 0},
      {SortValue(), 0.0, 0},  // empty counts as 0 against a number
      {SortValue(), 0.5, -1},
      {SortValue(), -0.5, 1},
      {SortValue(), SortValue(""), 0},  // and as empty text against a text
      {SortValue(), SortValue(kScratched), -1},
      {SortValue(kScratched), SortValue(), 1},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.a.DisplayText() + " vs " + c.b.DisplayText());
    EXPECT_EQ(Sign(CompareSortValues(c.a, c.b)), c.expected);
    EXPECT_EQ(Sign(CompareSortValues(c.b, c.a)), -c.expected);
  }
}

TEST(SortValueOrder, KindsAndDisplayText) {
  EXPECT_TRUE(SortValue().IsEmpty());
  EXPECT_TRUE(SortValue(3.2).IsNumber());
  EXPECT_TRUE(SortValue("").IsText());
  EXPECT_EQ(SortValue(3.2).DisplayText(), "3.2");
  EXPECT_EQ(SortValue(12.0).DisplayText(), "12");
  EXPECT_EQ(SortValue(kScratched).DisplayText(), kScratched);
  EXPECT_EQ(SortValue().DisplayText(), "");
  EXPECT_FALSE(SortValue(0.0) == SortValue());
}

// Fills rows 1..n with column 1 = key and column 2 = original row number, sorts, and returns
// the original row numbers in their new order.
std::vector<int> SortedRows(const std::vector<SortValue>& keys, bool ascending) {
  SortTable table;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    table.At(row, 1) = keys[i];
    table.At(row, 2) = SortValue(static_cast<double>(row));
  }
  const int n = static_cast<int>(keys.size());
  if (ascending) {
    table.SortAscending(n, 1, 2);
  } else {
    table.SortDescending(n, 1, 2);
  }
  std::vector<int> rows;
  for (int row = 1; row <= n; ++row) rows.push_back(static_cast<int>(table.At(row, 2).Number()));
  return rows;
}

struct SortCase {
  std::string name;
  std::vector<SortValue> keys;
  bool ascending;
  std::vector<int> rows;  // original rows in sorted order
};

TEST(SortTableSort, SelectionSortTieBehaviour) {
  const std::vector<SortCase> cases = {
      // The exchange moves the first 5 to the end: ties change their order.
      {"ties reordered by exchange", {5.0, 5.0, 1.0}, true, {3, 2, 1}},
      {"equal keys keep the earlier row as best", {2.0, 2.0, 2.0}, true, {1, 2, 3}},
      {"win odds with a scratched horse", {3.5, 2.1, SortValue(kScratched), 2.1}, true, {2, 4, 1, 3}},
      {"already sorted", {1.0, 2.0, 3.0}, true, {1, 2, 3}},
      {"reversed", {3.0, 2.0, 1.0}, true, {3, 2, 1}},
      {"tie chain", {3.0, 1.0, 3.0, 1.0}, true, {2, 4, 3, 1}},
      {"texts after numbers", {SortValue("b"), 7.0, SortValue("a"), SortValue(""), 7.0}, true, {2, 5, 4, 3, 1}},
      {"empty counts as 0", {1.0, SortValue(), -1.0}, true, {3, 2, 1}},
      {"descending ties reordered", {1.0, 1.0, 5.0}, false, {3, 2, 1}},
      {"descending texts first", {2.0, SortValue(kScratched), 9.0}, false, {2, 3, 1}},
      {"descending equal keys", {4.0, 4.0}, false, {1, 2}},
      {"single row", {4.0}, true, {1}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SortedRows(c.keys, c.ascending), c.rows);
  }
}

TEST(SortTableSort, MovesOnlyColumnsOneToM) {
  SortTable table;
  for (int row = 1; row <= 3; ++row) {
    table.At(row, 1) = SortValue(4.0 - row);   // 3, 2, 1
    table.At(row, 2) = SortValue(10.0 * row);  // 10, 20, 30
    table.At(row, 3) = SortValue("r" + std::to_string(row));
  }
  table.At(0, 1) = SortValue(-100.0);  // row 0 is not part of the sort
  table.SortAscending(3, 1, 2);
  EXPECT_EQ(table.At(1, 1), SortValue(1.0));
  EXPECT_EQ(table.At(1, 2), SortValue(30.0));
  EXPECT_EQ(table.At(3, 2), SortValue(10.0));
  EXPECT_EQ(table.At(1, 3), SortValue("r1"));  // column 3 stays where it was
  EXPECT_EQ(table.At(3, 3), SortValue("r3"));
  EXPECT_EQ(table.At(0, 1), SortValue(-100.0));
}

TEST(SortTableSort, SortsByAnyKeyColumnAndOnlyRowsOneToN) {
  SortTable table;
  const double keys[] = {9, 8, 7, 1};
  for (int row = 1; row <= 4; ++row) {
    table.At(row, 15) = SortValue(keys[row - 1]);
    table.At(row, 1) = SortValue(static_cast<double>(row));
  }
  table.SortAscending(3, 15, 15);  // row 4 is outside the sort
  EXPECT_EQ(table.At(1, 1), SortValue(3.0));
  EXPECT_EQ(table.At(3, 1), SortValue(1.0));
  EXPECT_EQ(table.At(4, 15), SortValue(1.0));
  EXPECT_EQ(table.At(4, 1), SortValue(4.0));
}

TEST(SortTableSort, ZeroRowsDoNothingAndBadArgumentsThrow) {
  SortTable table;
  table.At(1, 1) = SortValue(2.0);
  table.SortAscending(0, 1, 1);
  EXPECT_EQ(table.At(1, 1), SortValue(2.0));
  EXPECT_THROW(table.SortAscending(1000, 1, 1), std::out_of_range);
  EXPECT_THROW(table.SortAscending(2, 16, 1), std::out_of_range);
  EXPECT_THROW(table.SortDescending(2, 1, 0), std::out_of_range);
  EXPECT_THROW(table.At(1000, 1), std::out_of_range);
  EXPECT_THROW(table.At(1, 0), std::out_of_range);
  EXPECT_NO_THROW(table.At(999, 15));
}

TEST(SortTableSort, ClearEmptiesEveryCell) {
  SortTable table;
  table.At(5, 3) = SortValue("x");
  table.At(999, 15) = SortValue(1.0);
  table.Clear();
  EXPECT_TRUE(table.At(5, 3).IsEmpty());
  EXPECT_TRUE(table.At(999, 15).IsEmpty());
}

TEST(SortTableSort, ClearEmptiesEveryCellAgainAfterSortsAndCopies) {
  SortTable table;
  for (int r = 1; r <= 3; ++r) {
    table.At(r, 1) = SortValue(double(4 - r));
    table.At(r, 2) = SortValue("h" + std::to_string(r));
  }
  table.SortAscending(3, 1, 2);
  table.Clear();
  table.At(0, 1) = SortValue(7.0);
  table.Clear();
  const SortTable& view = table;
  for (int r = 0; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) EXPECT_TRUE(view.At(r, c).IsEmpty()) << r << " " << c;
  table.At(998, 14) = SortValue("x");
  SortTable copy = table;
  copy.Clear();
  EXPECT_TRUE(static_cast<const SortTable&>(copy).At(998, 14).IsEmpty());
  EXPECT_FALSE(view.At(998, 14).IsEmpty());
}

// Rows are made as they are first written; a sort over rows never written (empty, counting as 0
// against a number) works on all of them, in a new table, a copy and a table moved from.
TEST(SortTableSort, SortsRowsNeverWrittenInNewCopiedAndMovedTables) {
  auto check = [](SortTable& table, const char* what) {
    table.At(1, 1) = SortValue(2.0);
    table.At(1, 2) = SortValue("a");
    table.SortAscending(500, 1, 2);  // the number moves past every empty row, one row at a time
    const SortTable& view = table;
    EXPECT_EQ(view.At(500, 1), SortValue(2.0)) << what;
    EXPECT_EQ(view.At(500, 2), SortValue("a")) << what;
    EXPECT_TRUE(view.At(1, 1).IsEmpty()) << what;
    EXPECT_TRUE(view.At(501, 1).IsEmpty()) << what;
    table.SortDescending(500, 1, 2);
    EXPECT_EQ(view.At(1, 1), SortValue(2.0)) << what;
    EXPECT_EQ(view.At(1, 2), SortValue("a")) << what;
  };
  SortTable fresh;
  check(fresh, "new");
  SortTable small;
  small.At(3, 1) = SortValue(1.0);
  small.Clear();
  SortTable copy = small;
  check(copy, "copy");
  SortTable moved = std::move(copy);
  SortTable afterMove;
  afterMove = std::move(small);
  check(small, "moved from");
  check(moved, "moved to");
}

}  // namespace
}  // namespace tw
