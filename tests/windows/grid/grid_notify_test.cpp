// The grid's change notification: one per change outside an update, one per update (a fill).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "windows/grid/grid_model.h"

namespace tw {
namespace {

// Counts notifications and keeps their kinds.
struct Recorder {
  // Every notification in arrival order, so the tests can check both how many came and which kind
  // flags each carried.
  std::vector<GridChange> changes;
  // Held for the Recorder's lifetime so its listener stays subscribed. The lambda captures this,
  // so a Recorder must stay where it was built.
  GridSubscription subscription;
  // Subscribing here means only changes made after the Recorder is built are counted. Setup done
  // earlier with Matrix or Fill stays out of the count.
  explicit Recorder(GridModel& grid) : subscription(grid.Subscribe([this](GridChange c) { changes.push_back(c); })) {}
  int Count() const { return static_cast<int>(changes.size()); }
};

// Builds n + 1 columns, one more than the data columns, because column 0 holds the row headers
// that Fill writes. Data rows are left to Fill.
GridModel Matrix(int n) {
  GridModel grid;
  grid.Setup(std::vector<GridColumn>(static_cast<std::size_t>(n + 1), GridColumn{"", 780, CellAlign::RightBottom}),
             CellAlign::CentreBottom, 10);
  return grid;
}

// A fill as the odds windows do it: clear to the header, make the rows, write every cell.
void Fill(GridModel& grid, int n) {
  // Clearing to the header row and then growing to n rows gives at least two changes. Outside an
  // update each of them is told separately.
  grid.SetDataRows(0);
  grid.SetDataRows(n);
  grid.SetFixedColumns(1);
  for (int i = 1; i <= n; ++i) {
    grid.SetText(0, i, std::to_string(i));
    grid.EditCell(i, 0).text = std::to_string(i);
    // Leaves the diagonal blank and writes i*j at row j, column i. For example, j = 3 and i = 5
    // gives "15.0", which is read back as Text(3, 5).
    for (int j = 1; j <= n; ++j)
      if (i != j) grid.SetText(j, i, std::to_string(i * j) + ".0");
  }
}

TEST(GridNotify, AFillInsideAnUpdateIsOneNotification) {
  GridModel grid = Matrix(18);
  Recorder recorder(grid);
  {
    // The update lasts for this block, so the single notification arrives at the closing brace and
    // not inside it.
    GridUpdate update(grid);
    Fill(grid, 18);
    EXPECT_EQ(recorder.Count(), 0);  // nothing while drawing is off
  }
  // Row count and fixed columns are layout changes and text is content. Both flags are expected in
  // the one merged notification.
  ASSERT_EQ(recorder.Count(), 1);
  EXPECT_TRUE(Has(recorder.changes[0], GridChange::Layout));
  EXPECT_TRUE(Has(recorder.changes[0], GridChange::Content));
  EXPECT_EQ(grid.Text(3, 5), "15.0");
}

TEST(GridNotify, WithoutAnUpdateEveryChangeIsTold) {
  GridModel grid = Matrix(3);
  Recorder recorder(grid);
  Fill(grid, 3);
  // Only a lower bound: two row resizes, a fixed-column change and six text writes are each told
  // apart.
  EXPECT_GT(recorder.Count(), 3);
}

TEST(GridNotify, NestedUpdatesAndTheBeginEndPair) {
  GridModel grid = Matrix(4);
  Recorder recorder(grid);
  // The outer BeginUpdate keeps the grid updating after the inner GridUpdate ends. The inner end
  // therefore tells nothing, and SetSelected is folded into the same single notification given at
  // the outer EndUpdate.
  grid.BeginUpdate();
  {
    GridUpdate inner(grid);
    Fill(grid, 4);
  }
  EXPECT_EQ(recorder.Count(), 0);
  EXPECT_TRUE(grid.Updating());
  grid.SetSelected(1, 2, true);
  grid.EndUpdate();
  EXPECT_FALSE(grid.Updating());
  EXPECT_EQ(recorder.Count(), 1);
  // A second EndUpdate with no open update must neither notify nor break the count.
  grid.EndUpdate();  // unmatched: ignored
  EXPECT_EQ(recorder.Count(), 1);
}

TEST(GridNotify, AnUpdateWithoutChangesTellsNothing) {
  GridModel grid = Matrix(2);
  Recorder recorder(grid);
  { GridUpdate update(grid); }
  EXPECT_EQ(recorder.Count(), 0);
}

// Each of ToggleSelected, SortDataRows and a moving SetCurrent gives exactly Content, with no
// Layout bit. SetCurrent to the cell already current gives nothing. A column width change is
// Layout only.
TEST(GridNotify, ContentChangesAreNotLayoutChanges) {
  GridModel grid = Matrix(2);
  grid.SetDataRows(2);
  Recorder recorder(grid);
  grid.ToggleSelected(1, 1);
  grid.SortDataRows(1);
  grid.SetCurrent(2, 2);
  grid.SetCurrent(2, 2);  // no move, no news
  ASSERT_EQ(recorder.Count(), 3);
  for (GridChange c : recorder.changes) EXPECT_EQ(c, GridChange::Content);
  grid.SetColumnWidth(1, 1400);
  ASSERT_EQ(recorder.Count(), 4);
  EXPECT_EQ(recorder.changes.back(), GridChange::Layout);
}

TEST(GridNotify, APressIsOneNotification) {
  GridModel grid = Matrix(3);
  Fill(grid, 3);
  // A header press (row 0) sorts and returns early. Any other press toggles the selection, so each
  // press changes one more thing besides the current cell.
  grid.SetPressHandler([&grid](const GridPress& p) {
    if (grid.SortOnHeaderPress(p.row, p.col)) return;
    grid.ToggleSelected(p.row, p.col);
  });
  // Built after Fill and the handler, so only the presses are counted.
  Recorder recorder(grid);
  grid.Press(2, 1, MouseButton::Left);  // current cell and selection
  EXPECT_EQ(recorder.Count(), 1);
  EXPECT_TRUE(grid.IsSelected(2, 1));
  grid.Press(0, 2, MouseButton::Left);  // current cell and sort
  EXPECT_EQ(recorder.Count(), 2);
}

TEST(GridNotify, ListenersBelongToTheObjectNotToItsValue) {
  GridModel shown = Matrix(2);
  Recorder recorder(shown);
  int pressed = 0;
  shown.SetPressHandler([&](const GridPress&) { ++pressed; });

  GridModel built = Matrix(5);
  Fill(built, 5);
  // A copy carries the cells but not the subscriptions or the press handler of `shown`. Its text
  // change and press reach neither.
  GridModel copy(shown);
  copy.SetText(0, 0, "x");  // the copy has no listeners of its own
  EXPECT_EQ(recorder.Count(), 0);
  copy.Press(0, 0, MouseButton::Left);
  EXPECT_EQ(pressed, 0);

  // Assigning a value into `shown` keeps its listeners and handler and tells them once.
  shown = built;  // one notification, listeners and handlers stay
  EXPECT_EQ(recorder.Count(), 1);
  // Six rows means the header plus the five data rows of `built`.
  EXPECT_EQ(shown.RowCount(), 6);
  shown.Press(1, 1, MouseButton::Left);
  EXPECT_EQ(pressed, 1);
  shown = std::move(copy);
  // Three: the assignment from `built`, the press of (1, 1), which moved the current cell, and the
  // move assignment.
  EXPECT_EQ(recorder.Count(), 3);  // the press above, then this assignment
  EXPECT_EQ(shown.Text(0, 0), "x");
}

TEST(GridNotify, SubscriptionsEndWithTheirHandleOrTheirGrid) {
  GridSubscription outliving;
  int told = 0;
  {
    auto grid = std::make_unique<GridModel>(Matrix(1));
    GridSubscription subscription = grid->Subscribe([&](GridChange) { ++told; });
    outliving = grid->Subscribe([&](GridChange) { ++told; });
    grid->SetText(0, 0, "a");
    // Both subscriptions are told once, which gives 2. After the Reset only `outliving` is told,
    // which gives 3.
    EXPECT_EQ(told, 2);
    subscription.Reset();
    EXPECT_FALSE(subscription.Active());
    grid->SetText(0, 0, "b");
    EXPECT_EQ(told, 3);
    EXPECT_TRUE(outliving.Active());
  }
  // Destroying the grid ends its subscriptions. A later Reset on the handle has nothing left to
  // detach.
  EXPECT_FALSE(outliving.Active());
  outliving.Reset();  // the grid is gone: nothing to do, no crash
}

TEST(GridNotify, AListenerMayUnsubscribeWhileBeingTold) {
  GridModel grid = Matrix(1);
  int first = 0;
  int second = 0;
  GridSubscription b;
  // This listener, subscribed first, resets `b` during the first notification. `second` staying 0
  // shows that a listener removed during a round is not called later in that round.
  GridSubscription a = grid.Subscribe([&](GridChange) {
    ++first;
    b.Reset();
  });
  b = grid.Subscribe([&](GridChange) { ++second; });
  grid.SetText(0, 0, "a");
  grid.SetText(0, 0, "b");
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
}

}  // namespace
}  // namespace tw
