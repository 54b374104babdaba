/*
 * Shows a LedgerWindowModel in a main window: menus and one tool bar built from the model's
 * command tables, a vertical splitter with the totals grid on top and, below it, the bets grid
 * beside a line chart of the cumulative balance, plus a status label. Commands from menus and
 * buttons go through Run to the model, which may ask to close the window. The model's change
 * listener calls OnChange, which redraws the chart, refreshes the command states or resets the
 * status text. DrawBalance rebuilds the chart's series and axes from nothing on each call.
 */
#include "app/desktop/ledger_window.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/window_fit.h"
#include "platform/qt/qt_text.h"
#include "program/main_window_state.h"

namespace tw {
namespace {

// The day axis: up to five dates as labels (month/day; the years are in the axis title), evenly
// spread over the points.
void DayLabels(QCategoryAxis* axis, const std::vector<BalancePoint>& points) {
  // Labels sit on the x values, and the points are plotted at i + 1, so each label falls on its
  // own point.
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  axis->setStartValue(0);
  const std::size_t n = points.size();
  // The step keeps the labels to five or fewer: for 12 points it is (12 + 4) / 5 = 3, so labels go
  // on points 0, 3, 6 and 9 (x = 1, 4, 7, 10). For 0 points it is still 1, so the loop ends at
  // once without a zero step.
  const std::size_t step = std::max<std::size_t>(1, (n + 4) / 5);
  for (std::size_t i = 0; i < n; i += step) {
    const std::string& d = points[i].date;
    // An 8-character date gives month/day without leading zeros through stoi, so "20240307"
    // becomes "3/7"; a date of any other length is shown as it is.
    const std::string text =
        d.size() == 8 ? std::to_string(std::stoi(d.substr(4, 2))) + "/" + std::to_string(std::stoi(d.substr(6, 2))) : d;
    axis->append(Q(text), double(i + 1));
  }
  // The lower bound of 2 keeps the range from being empty when there are zero or one points.
  axis->setRange(1, std::max<double>(2.0, double(n)));
}

}  // namespace

LedgerWindow::LedgerWindow(LedgerWindowModel& model, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      model_(model),
      commands_([this](int command) { Run(static_cast<LedgerCommand>(command)); }) {
  setObjectName("frmLedger");
  setWindowTitle(Q(LedgerWindowModel::kCaption));
  commands_.AddMenus(menuBar(), nullptr, model_.Menus());
  const auto bars = model_.ToolBars();
  // Only the first of the model's tool bars is shown; any others are ignored.
  if (!bars.empty()) addToolBar(commands_.AddToolBar(this, 1, bars[0], 24));

  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  auto* split = new QSplitter(Qt::Vertical, body);
  totals_ = new GridView(model_.Totals(), split);
  totals_->setObjectName("totals");
  totals_->setMinimumHeight(140);
  auto* lower = new QSplitter(Qt::Horizontal, split);
  bets_ = new GridView(model_.Bets(), lower);
  bets_->setObjectName("bets");
  auto* chart = new QChart();
  chart->setTitle(QStringLiteral("累積収支 (円)"));
  chart->legend()->hide();
  chart->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  chart->setLocalizeNumbers(true);
  chart_ = new QChartView(chart, lower);
  chart_->setObjectName("balanceChart");
  chart_->setRenderHint(QPainter::Antialiasing);
  chart_->setMinimumSize(400, 240);
  lower->addWidget(bets_);
  lower->addWidget(chart_);
  // Extra width below is shared 3 to 2 between the bets grid and the chart.
  lower->setStretchFactor(0, 3);
  lower->setStretchFactor(1, 2);
  split->addWidget(totals_);
  split->addWidget(lower);
  // The totals pane keeps the default factor of 0, so the lower pane takes the extra height while
  // totals keeps at least its 140-pixel minimum.
  split->setStretchFactor(1, 2);
  column->addWidget(split, 1);
  setCentralWidget(body);

  status_ = new QLabel(this);
  status_->setObjectName("ledgerStatus");
  statusBar()->addWidget(status_, 1);
  statusBar()->setSizeGripEnabled(false);

  // The listener is set only after every widget OnChange touches exists; the current message and
  // balance are then drawn here directly.
  model_.SetChangeListener([this](LedgerWindowChange change) { OnChange(change); });
  status_->setText(Q(model_.Message()));
  DrawBalance();
  FitWindow(*this,
            QSize(TwipsToPixels(LedgerWindowModel::kWidthTwips), TwipsToPixels(LedgerWindowModel::kHeightTwips)));
}

void LedgerWindow::Run(LedgerCommand command) {
  // The command states are refreshed after Run even when the window is closing.
  if (model_.Run(command)) close();
  commands_.Refresh(model_.Menus());
  commands_.Refresh(model_.ToolBars());
}

void LedgerWindow::OnChange(LedgerWindowChange change) {
  switch (change) {
    case LedgerWindowChange::Balance:
      DrawBalance();
      break;
    case LedgerWindowChange::Menus:
      commands_.Refresh(model_.Menus());
      commands_.Refresh(model_.ToolBars());
      break;
    case LedgerWindowChange::Message:
      status_->setText(Q(model_.Message()));
      break;
    case LedgerWindowChange::Totals:
    case LedgerWindowChange::Bets:
      break;  // the grid views follow their grids
  }
}

void LedgerWindow::DrawBalance() {
  QChart* chart = chart_->chart();
  // removeAllSeries deletes the old series, but removeAxis only hands the axis back, so each old
  // axis is deleted by hand.
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  const std::vector<BalancePoint>& points = model_.Balance();
  auto* line = new QLineSeries();
  line->setName(QStringLiteral("累積収支"));
  // low and high start at 0, so the y range always includes zero: balances of 500 and 1200 give a
  // range of 0 to 1200.
  std::int64_t low = 0, high = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    line->append(double(i + 1), double(points[i].balance));
    low = std::min(low, points[i].balance);
    high = std::max(high, points[i].balance);
  }
  chart->addSeries(line);
  auto* x = new QCategoryAxis();
  DayLabels(x, points);
  QString title = QStringLiteral("開催日");
  // The years are added only when both the first and the last dates have 8 characters: one year
  // when they match, a range of years when they differ.
  if (!points.empty() && points.front().date.size() == 8 && points.back().date.size() == 8) {
    const QString first = Q(points.front().date.substr(0, 4)), last = Q(points.back().date.substr(0, 4));
    title += first == last ? QStringLiteral(" (%1年)").arg(first) : QStringLiteral(" (%1年〜%2年)").arg(first, last);
  }
  x->setTitleText(title);
  auto* y = new QValueAxis();
  // When every balance equals low (for example all zero, or no points), the top is set to low +
  // 100 so the axis never has a zero span; applyNiceNumbers then rounds both ends.
  y->setRange(double(low), double(high == low ? low + 100 : high));
  y->applyNiceNumbers();
  y->setLabelFormat("%.0f");
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  line->attachAxis(x);
  line->attachAxis(y);
}

}  // namespace tw
