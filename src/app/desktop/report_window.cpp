/*
 * Shows a batch report in a top-level window whose two GridViews are built once on this window's
 * own report_ grids. ShowReport copies a batch's report into those same objects, sets header
 * sorting on them, sizes the summary to its content and fills the six status labels.
 */
#include "app/desktop/report_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/desktop/kit/grid_view.h"
#include "core/main_window_model.h"
#include "platform/qt/qt_text.h"

namespace tw {
namespace {

// The handler holds a reference to grid, a member of report_, so it lives as long as the window;
// only a left press sorts.
void SortOnHeaderPress(GridModel& grid) {
  grid.SetPressHandler([&grid](const GridPress& press) {
    if (press.button == MouseButton::Left) grid.SortOnHeaderPress(press.row, press.col);
  });
}

}  // namespace

ReportWindow::ReportWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmZen");
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(2, 2, 2, 2);
  layout_->setSpacing(2);
  summaryView_ = new GridView(report_.summary, this);
  detailView_ = new GridView(report_.detail, this);
  layout_->addWidget(summaryView_);
  layout_->addWidget(detailView_, 1);
  auto* statusRow = new QHBoxLayout;
  for (int i = 0; i < 6; ++i) {
    auto* label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    statusRow->addWidget(label);
    status_.push_back(label);
  }
  layout_->addLayout(statusRow);
  // The opening size is given in twips and converted to pixels.
  resize(TwipsToPixels(11400), TwipsToPixels(7200));
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::ShowReport(const BatchWindow& window) {
  setWindowTitle(Q(window.caption));
  // The grids are copied in place, so the views keep drawing the same models.
  report_.summary = window.report.summary;
  report_.detail = window.report.detail;
  report_.status = window.report.status;
  // The handler is set after the copy, so the one in place is always this one, bound to this
  // window's grid.
  SortOnHeaderPress(report_.summary);
  SortOnHeaderPress(report_.detail);
  // The summary is pinned to the height its rows ask for; the detail grid, added with stretch 1,
  // takes the rest.
  summaryView_->setFixedHeight(summaryView_->sizeHint().height());
  // Each of the six labels reads its own entry, so report_.status needs at least as many texts as
  // there are labels.
  for (std::size_t i = 0; i < status_.size(); ++i) status_[i]->setText(Q(report_.status[i]));
  show();
  raise();
  activateWindow();
}

}  // namespace tw
