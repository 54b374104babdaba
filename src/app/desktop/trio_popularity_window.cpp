/*
 * Builds the trio popularity window. A CommandSet makes the menus and tool bars from the model's
 * tables and routes every command to Run. A checkable horse list sits to the left of a GridView
 * over the model's grid. A check made by the user reaches the model through itemChanged. The model
 * calls back through its list listener, and RefreshList then copies the model's check states into
 * the list with signals blocked, so redrawing does not call SetChecked again. Closing reports the
 * window position to the model and sets closed_, and the window object survives the close.
 */
#include "app/desktop/trio_popularity_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/window_fit.h"
#include "app/desktop/kit/window_position.h"
#include "platform/qt/qt_text.h"

namespace tw {

TrioPopularityWindow::TrioPopularityWindow(TrioPopularityModel& model, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      model_(model),
      commands_([this](int command) { Run(static_cast<TrioPopularityCommand>(command)); }) {
  setObjectName("frmNinki3");
  // Kept alive on close, so Closed() and the model link can still be read afterwards.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(Q(model_.Caption()));
  commands_.AddMenus(menuBar(), nullptr, model_.Menus());

  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* strip = new QWidget(body);
  strip->setObjectName("toolStrip");
  auto* bars = new QHBoxLayout(strip);
  bars->setContentsMargins(2, 1, 2, 1);
  bars->setSpacing(4);
  const auto& toolbars = model_.ToolBars();
  for (std::size_t b = 0; b < toolbars.size(); ++b)
    bars->addWidget(commands_.AddToolBar(strip, static_cast<int>(b) + 1, toolbars[b], 18));
  bars->addStretch(1);
  column->addWidget(strip);

  auto* row = new QHBoxLayout();
  row->setContentsMargins(2, 2, 4, 2);
  row->setSpacing(2);
  list_ = new QListWidget(body);
  list_->setObjectName("horseList");
  QFont font(QString::fromUtf8(kGridFontName));
  font.setPointSizeF(kGridFontSize);
  list_->setFont(font);
  for (const HorseEntry& entry : model_.Horses()) {
    auto* item = new QListWidgetItem(Q(entry.text), list_);
    // The user can check the items but cannot select them.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
  }
  // Wide enough for a check box and two digits, with the scroll bar a long field needs.
  const int indicator = list_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list_);
  const int scrollBar = list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
  // The text width of "00", plus the check indicator, the scroll bar, both frame edges and 16 px
  // of slack.
  list_->setFixedWidth(QFontMetrics(font).horizontalAdvance(QStringLiteral("00")) + indicator + scrollBar +
                       2 * list_->frameWidth() + 16);
  connect(list_, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) { model_.SetChecked(list_->row(item), item->checkState() == Qt::Checked); });
  row->addWidget(list_);
  grid_ = new GridView(model_.Grid(), body);
  grid_->setObjectName("grid");
  row->addWidget(grid_, 1);
  column->addLayout(row, 1);
  setCentralWidget(body);

  model_.SetListListener([this] { RefreshList(); });
  RefreshList();
  // The model keeps sizes and positions in twips; the kit converts them to pixels.
  FitWindow(*this, QSize(TwipsToPixels(model_.WidthTwips()), TwipsToPixels(model_.HeightTwips())));
  PlaceWindow(*this, model_.TopTwips(), model_.LeftTwips());
}

void TrioPopularityWindow::RefreshList() {
  const QSignalBlocker block(list_);
  const auto& horses = model_.Horses();
  // Bounded by both counts, so a difference between the list and the model never indexes past
  // either one.
  for (int i = 0; i < list_->count() && i < static_cast<int>(horses.size()); ++i)
    list_->item(i)->setCheckState(horses[static_cast<std::size_t>(i)].checked ? Qt::Checked : Qt::Unchecked);
}

void TrioPopularityWindow::Run(TrioPopularityCommand command) {
  if (model_.Run(command)) close();
}

void TrioPopularityWindow::closeEvent(QCloseEvent* event) {
  const WindowPosition position = ReadWindowPosition(*this);
  // The model gets the window state and position before the close is accepted.
  model_.Closing(position.state, position.topTwips, position.leftTwips);
  closed_ = true;
  event->accept();
}

}  // namespace tw
