// The grid row sort: numeric cells by value, then texts, then blanks; stable for ties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/ranking/row_sort.h"

namespace tw {
namespace {

TEST(RowSort, NumericCells) {
  for (const char* text : {"3.4", "   3.4", "12", "-2", "+1.5", "12.", " 0 "}) {
    EXPECT_TRUE(IsNumericCell(text)) << text;
  }
  for (const char* text : {"", "   ", "ﾄﾘｹｼ", "03-07", "3-5", "1.2.3", ".", "-", "1,000"}) {
    EXPECT_FALSE(IsNumericCell(text)) << text;
  }
}

TEST(RowSort, NumbersByValueThenTextsThenBlanks) {
  const std::vector<std::string> keys = {"  12.5", "", "ﾄﾘｹｼ", "   3.4", "03-07", "100", "  ", " 3.4"};
  const std::vector<std::size_t> order = AscendingRowOrder(keys);
  // 3.4 (row 3), 3.4 (row 7, equal key keeps its place), 12.5, 100, then "03-07" < "ﾄﾘｹｼ"
  // by code, then the two blank cells in their order.
  EXPECT_EQ(order, (std::vector<std::size_t>{3, 7, 0, 5, 4, 2, 1, 6}));
}

TEST(RowSort, CompareCellsIsSymmetric) {
  EXPECT_LT(CompareCells("9.9", "10"), 0);  // by value, not by text
  EXPECT_GT(CompareCells("10", "9.9"), 0);
  EXPECT_EQ(CompareCells(" 2", "2.0"), 0);
  EXPECT_LT(CompareCells("9999", "ﾄﾘｹｼ"), 0);
  EXPECT_LT(CompareCells("ﾄﾘｹｼ", ""), 0);
  EXPECT_EQ(CompareCells("", "   "), 0);
}

}  // namespace
}  // namespace tw
