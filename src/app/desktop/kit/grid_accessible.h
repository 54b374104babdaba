#pragma once
// A grid view as a table for screen readers and test robots (Qt's accessibility, AT-SPI on
// Linux). The table's rows and columns are the grid's data rows and its columns after the fixed
// ones; the header rows' cells are the column headers (a merged block once, for every column it
// covers) and the fixed columns' cells of a data row are that row's headers. A data cell is
// selected when the grid says so (GridModel::IsSelected); selecting or unselecting it through the
// interface is one left press on it (GridModel::Press), so the window decides what that means,
// as for the mouse. Changes of texts and selections of the cells a client has asked for are
// announced, and a layout change resets the table.
#include <QAccessibleWidget>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "windows/grid/grid_model.h"

namespace tw {

class GridView;

// Makes every GridView answer Qt's accessibility with a GridAccessible; safe to call again.
void InstallGridAccessibility();

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridAccessible(GridView* view);
  ~GridAccessible() override;

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::Role role() const override { return QAccessible::Table; }
  QAccessible::State state() const override;

  // Children: the header blocks row by row, then every cell of each data row (row headers
  // first), left to right.
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  // QAccessibleTableInterface, in table coordinates (data row, data column).
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QString columnDescription(int column) const override;
  QString rowDescription(int row) const override;
  int selectedColumnCount() const override;
  int selectedRowCount() const override;
  int columnCount() const override;
  int rowCount() const override;
  QList<int> selectedColumns() const override;
  QList<int> selectedRows() const override;
  bool isColumnSelected(int column) const override;
  bool isRowSelected(int row) const override;
  // A press decides cell by cell; there is no selection of whole rows or columns.
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent* event) override;

  // --- For the cells ----------------------------------------------------------------------
  GridView* View() const;
  const GridModel& Grid() const { return grid_; }
  // The interface of the cell or merged block at a grid position (made and registered once);
  // null outside the grid.
  QAccessibleInterface* CellInterface(int gridRow, int gridCol) const;
  // One left press on the cell, as the mouse gives it.
  void Press(int gridRow, int gridCol);

 private:
  // The header blocks in child order: top-left cells of the header rows' blocks.
  std::vector<CellPos> HeaderBlocks() const;
  void OnGridChanged(GridChange change);
  // Forgets every cell interface: the cells moved or went.
  void DropCells();

  GridModel& grid_;
  GridSubscription subscription_;
  // The cells a client asked for, by the grid position of their (block's) top-left cell.
  mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
  // The current cell a client was last told of.
  std::optional<CellPos> lastFocus_;
};

}  // namespace tw
