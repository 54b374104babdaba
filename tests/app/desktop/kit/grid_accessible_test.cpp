// The grid view as a table for screen readers: its cells, headers and merged header blocks, the
// selection read from the grid and made by a left press, and the events a client follows.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/kit/grid_accessible.h"
#include "grid_fixture.h"

namespace tw {
namespace {

// Two header rows over a fixed column and three data columns:
//   馬番 | 単勝 (merged over two columns) | 指数
//        | オッズ        | 人気          |
//   1    | 2.6           | 1             | 55
//   2    | 13.5          | 5             | 21
//   3    | 4.1           | 2             | 40
// 馬番 and 指数 are merged over both header rows.
void FillCard(GridModel& grid) {
  GridUpdate update(grid);
  grid.Setup({{"", 500, CellAlign::CentreCentre},
              {"オッズ", 800, CellAlign::RightCentre},
              {"人気", 500, CellAlign::CentreCentre},
              {"", 800, CellAlign::CentreCentre}},
             CellAlign::CentreCentre, 10, 2);
  grid.SetText(0, 0, "馬番");
  grid.SetText(0, 1, "単勝");
  grid.SetText(0, 3, "指数");
  grid.MergeCells({0, 0, 2, 1});
  grid.MergeCells({0, 1, 1, 2});
  grid.MergeCells({0, 3, 2, 1});
  grid.SetFixedColumns(1);
  grid.SetDataRows(3);
  const char* rows[3][4] = {{"1", "2.6", "1", "55"}, {"2", "13.5", "5", "21"}, {"3", "4.1", "2", "40"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) grid.SetText(r + 2, c, rows[r][c]);
  grid.SetToolTip(3, 1, "２番 単勝");
}

QString Name(QAccessibleInterface* iface) { return iface != nullptr ? iface->text(QAccessible::Name) : "(none)"; }

QStringList Names(const QList<QAccessibleInterface*>& list) {
  QStringList names;
  for (QAccessibleInterface* iface : list) names.append(Name(iface));
  return names;
}

QAccessibleInterface* TableOf(GridView& view) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
  return iface != nullptr && iface->tableInterface() != nullptr ? iface : nullptr;
}

// The events Qt hands to a screen reader. Qt sends them only while its accessibility is on,
// which takes a platform with an accessibility bridge and a bus: with_atspi.sh gives the test both
// (window_kit_accessibility_events); elsewhere (offscreen) the event tests are skipped.
class EventLog {
 public:
  EventLog() {
    log_ = this;
    previous_ = QAccessible::installUpdateHandler(&EventLog::Handle);
  }
  ~EventLog() {
    QAccessible::installUpdateHandler(previous_);
    log_ = nullptr;
  }
  struct Entry {
    QAccessible::Event type;
    QAccessible::Id id;
  };
  std::vector<Entry> entries;
  bool Has(QAccessible::Event type, QAccessibleInterface* iface) const {
    const QAccessible::Id id = QAccessible::uniqueId(iface);
    for (const Entry& e : entries)
      if (e.type == type && e.id == id) return true;
    return false;
  }
  int Count(QAccessible::Event type) const {
    int n = 0;
    for (const Entry& e : entries) n += e.type == type ? 1 : 0;
    return n;
  }

 private:
  static void Handle(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    log_->entries.push_back({event->type(), iface != nullptr ? QAccessible::uniqueId(iface) : 0});
  }
  static inline EventLog* log_ = nullptr;
  QAccessible::UpdateHandler previous_ = nullptr;
};

// Under with_atspi.sh Qt's accessibility comes on once its bridge has reached the bus.
bool AccessibilityOn() {
  if (!qEnvironmentVariableIsSet("TW_ACCESSIBILITY_BUS")) return false;
  QElapsedTimer waited;
  waited.start();
  while (!QAccessible::isActive() && waited.elapsed() < 15000) {
    QApplication::processEvents();
    QThread::msleep(20);
  }
  return QAccessible::isActive();
}

#define REQUIRE_ACCESSIBILITY()                                                                  \
  do {                                                                                           \
    if (AccessibilityOn()) break;                                                                \
    if (qEnvironmentVariableIsSet("TW_ACCESSIBILITY_BUS"))                                       \
      FAIL() << "Qt's accessibility did not come on with the accessibility bus";                 \
    GTEST_SKIP() << "no accessibility bus here; window_kit_accessibility_events runs this test"; \
  } while (false)

TEST(GridAccessible, TheDataIsATableWithItsHeaders) {
  GridModel grid;
  FillCard(grid);
  ShownView shown(grid);
  QAccessibleInterface* table = TableOf(*shown.view);
  ASSERT_NE(table, nullptr) << "the grid view has no table interface";
  QAccessibleTableInterface* t = table->tableInterface();
  EXPECT_EQ(table->role(), QAccessible::Table);
  EXPECT_EQ(t->rowCount(), 3);
  EXPECT_EQ(t->columnCount(), 3);

  // Cell texts by table position: data rows and the columns after the fixed one.
  const char* expected[3][3] = {{"2.6", "1", "55"}, {"13.5", "5", "21"}, {"4.1", "2", "40"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      QAccessibleInterface* cell = t->cellAt(r, c);
      ASSERT_NE(cell, nullptr) << r << "," << c;
      EXPECT_EQ(Name(cell), QString::fromUtf8(expected[r][c])) << r << "," << c;
      EXPECT_EQ(cell->role(), QAccessible::Cell);
      ASSERT_NE(cell->tableCellInterface(), nullptr);
      EXPECT_EQ(cell->tableCellInterface()->rowIndex(), r);
      EXPECT_EQ(cell->tableCellInterface()->columnIndex(), c);
      EXPECT_EQ(cell->tableCellInterface()->table(), table);
      EXPECT_EQ(cell->parent(), table);
      EXPECT_EQ(t->cellAt(r, c), cell) << "one interface per cell";
    }
  EXPECT_EQ(t->cellAt(1, 0)->text(QAccessible::Description), QString::fromUtf8("２番 単勝"));
  for (auto [r, c] : std::vector<std::pair<int, int>>{{3, 0}, {0, 3}, {-1, 0}, {0, -1}})
    EXPECT_EQ(t->cellAt(r, c), nullptr) << r << "," << c;

  // Column headers top to bottom, the merged block once for both of its columns.
  const QList<QAccessibleInterface*> oddsHeaders = t->cellAt(0, 0)->tableCellInterface()->columnHeaderCells();
  const QList<QAccessibleInterface*> rankHeaders = t->cellAt(0, 1)->tableCellInterface()->columnHeaderCells();
  EXPECT_EQ(Names(oddsHeaders), QStringList({"単勝", "オッズ"}));
  EXPECT_EQ(Names(rankHeaders), QStringList({"単勝", "人気"}));
  ASSERT_EQ(oddsHeaders.size(), 2);
  ASSERT_EQ(rankHeaders.size(), 2);
  EXPECT_EQ(oddsHeaders[0], rankHeaders[0]);
  EXPECT_EQ(oddsHeaders[0]->role(), QAccessible::ColumnHeader);
  EXPECT_EQ(Names(t->cellAt(2, 2)->tableCellInterface()->columnHeaderCells()), QStringList({"指数"}));
  EXPECT_EQ(t->columnDescription(0), QString::fromUtf8("単勝 オッズ"));
  EXPECT_EQ(t->columnDescription(2), QString::fromUtf8("指数"));
  // The fixed column's cell is the row's header.
  const QList<QAccessibleInterface*> rowHeaders = t->cellAt(1, 2)->tableCellInterface()->rowHeaderCells();
  EXPECT_EQ(Names(rowHeaders), QStringList({"2"}));
  ASSERT_EQ(rowHeaders.size(), 1);
  EXPECT_EQ(rowHeaders[0]->role(), QAccessible::RowHeader);
  EXPECT_EQ(t->rowDescription(1), "2");

  // Children: the five header blocks (each merged block once), then every cell of each data row.
  ASSERT_EQ(table->childCount(), 5 + 3 * 4);
  QStringList children;
  for (int i = 0; i < table->childCount(); ++i) {
    QAccessibleInterface* child = table->child(i);
    ASSERT_NE(child, nullptr) << i;
    EXPECT_EQ(table->indexOfChild(child), i);
    children.append(Name(child));
  }
  EXPECT_EQ(children, QStringList({"馬番", "単勝", "指数", "オッズ", "人気", "1", "2.6", "1", "55", "2", "13.5", "5",
                                   "21", "3", "4.1", "2", "40"}));
  EXPECT_EQ(children.count(QString::fromUtf8("単勝")), 1);
}

TEST(GridAccessible, CellsSitWhereTheViewDrawsThem) {
  GridModel grid;
  FillCard(grid);
  ShownView shown(grid);
  GridView& view = *shown.view;
  QAccessibleInterface* table = TableOf(view);
  ASSERT_NE(table, nullptr);
  QAccessibleInterface* cell = table->tableInterface()->cellAt(2, 1);
  const QRect drawn = view.CellRect(4, 2);
  EXPECT_EQ(cell->rect(), QRect(view.viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));
  EXPECT_EQ(table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
  // The merged header is one child wherever it is pointed at.
  const QRect block = view.CellRect(0, 2);
  const QPoint right = view.viewport()->mapToGlobal(QPoint(block.right() - 2, block.center().y()));
  EXPECT_EQ(Name(table->childAt(right.x(), right.y())), QString::fromUtf8("単勝"));
  EXPECT_FALSE(cell->state().invisible);
  EXPECT_FALSE(cell->state().offscreen);
}

// Selecting a cell through the interface is a left press on it: the window's handler decides,
// here by toggling the selection as the race card does for the odds.
TEST(GridAccessible, SelectingThroughTheInterfaceIsALeftPress) {
  GridModel grid;
  FillCard(grid);
  std::vector<GridPress> presses;
  grid.SetPressHandler([&](const GridPress& p) {
    presses.push_back(p);
    if (p.row >= grid.FixedRows()) grid.ToggleSelected(p.row, p.col);
  });
  ShownView shown(grid);
  QAccessibleInterface* table = TableOf(*shown.view);
  ASSERT_NE(table, nullptr);
  QAccessibleTableInterface* t = table->tableInterface();
  QAccessibleInterface* cell = t->cellAt(1, 1);  // grid (3, 2): horse 2's popularity
  ASSERT_NE(cell->actionInterface(), nullptr);
  EXPECT_EQ(cell->actionInterface()->actionNames(), QStringList({QAccessibleActionInterface::toggleAction()}));
  EXPECT_TRUE(cell->state().selectable);
  EXPECT_FALSE(cell->state().selected);
  EXPECT_EQ(t->selectedCellCount(), 0);

  cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].row, 3);
  EXPECT_EQ(presses[0].col, 2);
  EXPECT_EQ(presses[0].button, MouseButton::Left);
  EXPECT_EQ(grid.Current(), (CellPos{3, 2}));
  EXPECT_TRUE(grid.IsSelected(3, 2));
  EXPECT_TRUE(cell->state().selected);
  EXPECT_TRUE(cell->tableCellInterface()->isSelected());
  EXPECT_EQ(t->selectedCellCount(), 1);
  EXPECT_EQ(t->selectedCells(), QList<QAccessibleInterface*>({cell}));

  // A selection the window made shows through the interface too.
  grid.SetSelected(2, 1, true);
  grid.SetSelected(2, 2, true);
  grid.SetSelected(2, 3, true);
  EXPECT_TRUE(t->cellAt(0, 0)->state().selected);
  EXPECT_EQ(t->selectedCellCount(), 4);
  EXPECT_TRUE(t->isRowSelected(0));
  EXPECT_FALSE(t->isRowSelected(1));
  EXPECT_EQ(t->selectedRows(), QList<int>({0}));
  EXPECT_EQ(t->selectedColumnCount(), 0);
  // Whole rows are not selected at once: each cell's press decides.
  EXPECT_FALSE(t->selectRow(2));
  EXPECT_EQ(presses.size(), 1u);

  // Toggling again unselects, again by one left press.
  cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_FALSE(grid.IsSelected(3, 2));
  EXPECT_FALSE(cell->state().selected);
  EXPECT_EQ(t->selectedCellCount(), 3);

  // Headers are pressed: the merged block as its first cell, a row header as itself.
  QAccessibleInterface* win = t->cellAt(0, 1)->tableCellInterface()->columnHeaderCells().at(0);
  EXPECT_EQ(win->actionInterface()->actionNames(), QStringList({QAccessibleActionInterface::pressAction()}));
  EXPECT_FALSE(win->state().selectable);
  win->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_EQ(presses.size(), 3u);
  EXPECT_EQ(presses[2].row, 0);
  EXPECT_EQ(presses[2].col, 1);
  t->cellAt(2, 0)->tableCellInterface()->rowHeaderCells().at(0)->actionInterface()->doAction(
      QAccessibleActionInterface::pressAction());
  ASSERT_EQ(presses.size(), 4u);
  EXPECT_EQ(presses[3].row, 4);
  EXPECT_EQ(presses[3].col, 0);
  // An action the cell does not have does nothing.
  cell->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
  EXPECT_EQ(presses.size(), 4u);
}

// A window whose press selects nothing keeps the cell unselected: the interface does not decide.
TEST(GridAccessible, ThePressHandlerDecidesWhatSelectingMeans) {
  GridModel grid;
  FillCard(grid);
  int presses = 0;
  grid.SetPressHandler([&](const GridPress&) { ++presses; });
  ShownView shown(grid);
  QAccessibleInterface* cell = TableOf(*shown.view)->tableInterface()->cellAt(0, 0);
  cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(cell->state().selected);
  EXPECT_FALSE(grid.IsSelected(2, 1));
}

TEST(GridAccessibleEvents, ChangesAreAnnouncedAndALayoutChangeResetsTheTable) {
  REQUIRE_ACCESSIBILITY();
  GridModel grid;
  FillCard(grid);
  ShownView shown(grid);
  EventLog log;
  QAccessibleInterface* table = TableOf(*shown.view);
  ASSERT_NE(table, nullptr);
  QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 0);  // grid (3, 1)
  const QAccessible::Id cellId = QAccessible::uniqueId(cell);

  grid.SetSelected(3, 1, true);
  EXPECT_TRUE(log.Has(QAccessible::SelectionAdd, cell));
  grid.SetText(3, 1, "12.9");
  EXPECT_TRUE(log.Has(QAccessible::NameChanged, cell));
  EXPECT_EQ(Name(cell), "12.9");
  grid.SetSelected(3, 1, false);
  EXPECT_TRUE(log.Has(QAccessible::SelectionRemove, cell));
  // A change of a cell no client asked for makes no cell event.
  const std::size_t before = log.entries.size();
  grid.SetText(4, 3, "99");
  EXPECT_EQ(log.entries.size(), before);

  // New rows: the old cells are gone and the table says it was reset.
  grid.SetDataRows(2);
  EXPECT_EQ(log.Count(QAccessible::TableModelChanged), 1);
  EXPECT_EQ(QAccessible::accessibleInterface(cellId), nullptr);
  EXPECT_EQ(table->tableInterface()->rowCount(), 2);
  EXPECT_EQ(Name(table->tableInterface()->cellAt(1, 0)), "");
}

// A view that a window makes while a screen reader listens: Qt asks for interfaces while the
// widgets are still being made. The view still answers as a table, and its cells go with it.
TEST(GridAccessibleEvents, AViewMadeInsideAWindowWhileAScreenReaderListensIsATable) {
  REQUIRE_ACCESSIBILITY();
  EventLog log;
  GridModel grid;
  FillCard(grid);
  QWidget window;
  auto* view = new GridView(grid, &window);
  window.resize(400, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QAccessibleInterface* table = TableOf(*view);
  ASSERT_NE(table, nullptr) << "the view answers as a plain widget";
  EXPECT_EQ(Name(table->tableInterface()->cellAt(2, 0)), "4.1");
  QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window);
  ASSERT_NE(top, nullptr);
  EXPECT_GE(top->indexOfChild(table), 0);
  const QAccessible::Id cellId = QAccessible::uniqueId(table->tableInterface()->cellAt(0, 0));
  delete view;
  EXPECT_EQ(QAccessible::accessibleInterface(cellId), nullptr);
}

TEST(GridAccessible, AViewInsideAWindowIsATableAndItsCellsGoWithIt) {
  GridModel grid;
  FillCard(grid);
  QWidget window;
  auto* view = new GridView(grid, &window);
  window.resize(400, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QAccessibleInterface* table = TableOf(*view);
  ASSERT_NE(table, nullptr) << "the view answers as a plain widget";
  QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window);
  ASSERT_NE(top, nullptr);
  EXPECT_GE(top->indexOfChild(table), 0);
  EXPECT_EQ(table->parent(), top);
  const QAccessible::Id cellId = QAccessible::uniqueId(table->tableInterface()->cellAt(0, 0));
  const QAccessible::Id headerId = QAccessible::uniqueId(table->child(0));
  delete view;
  EXPECT_EQ(QAccessible::accessibleInterface(cellId), nullptr);
  EXPECT_EQ(QAccessible::accessibleInterface(headerId), nullptr);
}

}  // namespace
}  // namespace tw
