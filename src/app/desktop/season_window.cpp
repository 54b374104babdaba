/*
 * Runs a season backtest over a folder of saved archives and shows the outcome as a grid and two
 * charts. ChooseAndRun asks Dialogs for a folder and passes it to Run. Run builds a SeasonJob from
 * the two combo boxes, starts the SeasonRun, clears the old result, locks the inputs and starts a
 * 100 ms timer. On each tick Poll copies the run's progress into the bar. Once the run is no
 * longer Running, Poll stops the timer, unlocks the inputs and shows the cancel notice, the error
 * or the result.
 */
#include "app/desktop/season_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "app/desktop/kit/accessible_names.h"
#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/window_fit.h"
#include "platform/dialogs.h"
#include "windows/season/season_view.h"

namespace tw {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The window's size where its grid and charts need no more.
constexpr QSize kDesignSize(900, 640);

QChartView* NewChartView(const QString& title, QWidget* parent) {
  auto* chart = new QChart();
  chart->setTitle(title);
  auto* view = new QChartView(chart, parent);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(360, 240);
  return view;
}

// Replaces a chart's series and axes.
void ClearChart(QChart* chart) {
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
}

}  // namespace

SeasonWindow::SeasonWindow(Dialogs& dialogs, SeasonWork work, QWidget* parent)
    : QMainWindow(parent, Qt::Window), dialogs_(dialogs), run_(std::move(work)) {
  setObjectName("frmSeason");
  setWindowTitle(QStringLiteral("シーズン集計"));
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* bar = new QHBoxLayout();
  model_ = new QComboBox(central);
  model_->addItems({QStringLiteral("本紙"), QStringLiteral("馬の穴")});
  SetAccessibleName(model_, QStringLiteral("予想"));
  report_ = new QComboBox(central);
  report_->addItems({QStringLiteral("馬連"), QStringLiteral("馬単"), QStringLiteral("３連複")});
  SetAccessibleName(report_, QStringLiteral("券種"));
  choose_ = new QPushButton(QStringLiteral("フォルダ選択..."), central);
  progress_ = new QProgressBar(central);
  // A 0..1 range with value 0 draws an empty bar, where a 0..0 range would show a busy indicator
  // instead.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  cancel_ = new QPushButton(QStringLiteral("中止"), central);
  cancel_->setEnabled(false);
  bar->addWidget(model_);
  bar->addWidget(report_);
  bar->addWidget(choose_);
  bar->addWidget(progress_, 1);
  bar->addWidget(cancel_);
  layout->addLayout(bar);
  status_ = new QLabel(central);
  status_->setWordWrap(true);
  layout->addWidget(status_);
  FillSeasonGrid(grid_, nullptr);
  gridView_ = new GridView(grid_, central);
  gridView_->setMinimumHeight(120);
  auto* charts = new QSplitter(Qt::Horizontal, central);
  profitChart_ = NewChartView(QStringLiteral("累積収支 (円)"), charts);
  ratesChart_ = NewChartView(QStringLiteral("的中率・回収率 (%)"), charts);
  charts->addWidget(profitChart_);
  charts->addWidget(ratesChart_);
  auto* split = new QSplitter(Qt::Vertical, central);
  split->addWidget(gridView_);
  split->addWidget(charts);
  split->setStretchFactor(1, 2);
  layout->addWidget(split, 1);
  setCentralWidget(central);
  FitWindow(*this, kDesignSize);

  connect(choose_, &QPushButton::clicked, this, [this] { ChooseAndRun(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
  // The timer is started only by Run and is stopped by Poll once the run has ended.
  timer_.setInterval(100);
  connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
}

SeasonWindow::~SeasonWindow() = default;  // the run asks its worker to stop and waits for it

void SeasonWindow::ChooseAndRun() {
  if (run_.Running()) return;
  std::string start = lastFolder_.empty() ? startFolder_ : lastFolder_;
  if (start.size() > 1 && start.back() == '/') start.pop_back();  // the dialog takes a folder without its separator
  const std::string folder = dialogs_.ChooseFolder("保存オッズのフォルダ", start);
  // An empty answer means the dialog was dismissed.
  if (!folder.empty()) Run(folder);
}

bool SeasonWindow::Run(const std::string& folder) {
  // The indices are clamped, so an empty combo box (index -1) still gives the first model or
  // report.
  SeasonJob job{static_cast<BatchModel>(std::clamp(model_->currentIndex(), 0, 1)),
                static_cast<ReportKind>(std::clamp(report_->currentIndex(), 0, 2)), folder, patType_};
  // When Start refuses, nothing changes: the old result, lastFolder_ and the enabled inputs all
  // stay as they were.
  if (!run_.Start(std::move(job))) return false;
  lastFolder_ = folder;
  FillSeasonGrid(grid_, nullptr);
  ClearChart(profitChart_->chart());
  ClearChart(ratesChart_->chart());
  progress_->setRange(0, 1);
  progress_->setValue(0);
  status_->setText(QStringLiteral("処理中"));
  // The inputs stay locked until Poll sees the run end, so the choices on screen match the running
  // job.
  choose_->setEnabled(false);
  model_->setEnabled(false);
  report_->setEnabled(false);
  cancel_->setEnabled(true);
  timer_.start();
  return true;
}

// The run stays Running until its worker stops, and Poll then sees Cancelled and unlocks the
// window. Disabling the button keeps the request from being sent twice.
void SeasonWindow::Cancel() {
  if (!run_.Running()) return;
  run_.Cancel();
  cancel_->setEnabled(false);
  status_->setText(QStringLiteral("中止中"));
}

SeasonRun::State SeasonWindow::WaitForRun(int timeoutMs) {
  QElapsedTimer waited;
  waited.start();
  // Waiting as long as the timer is active means this returns only after Poll has shown the
  // outcome. WaitForMoreEvents sleeps until an event such as a timer tick arrives, and the timeout
  // is checked between events.
  while ((run_.Running() || timer_.isActive()) && waited.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return run_.Current();
}

void SeasonWindow::Poll() {
  const int total = run_.Total();
  // The range is at least 0..1 and Done is capped to it: with a total of 0 the bar reads 0 of 1
  // rather than busy, and with 40 done of 30 it reads full.
  progress_->setRange(0, std::max(total, 1));
  progress_->setValue(std::min(run_.Done(), std::max(total, 1)));
  const SeasonRun::State state = run_.Poll();
  if (state == SeasonRun::State::Running) return;
  timer_.stop();
  choose_->setEnabled(true);
  model_->setEnabled(true);
  report_->setEnabled(true);
  cancel_->setEnabled(false);
  // A cancelled run empties the bar; a failed run keeps the bar as it stood and shows the run's
  // error.
  if (state == SeasonRun::State::Cancelled) {
    progress_->setValue(0);
    status_->setText(QStringLiteral("中止しました"));
  } else if (state == SeasonRun::State::Failed) {
    status_->setText(Q(run_.Error()));
  } else {
    ShowResult();
  }
}

void SeasonWindow::ShowResult() {
  // Reached only when Poll sees the run end neither cancelled nor failed. A result that carries an
  // error leaves the grid and charts empty, as Run cleared them.
  const SeasonResult& result = *run_.Result();
  if (!result.error.empty()) {
    status_->setText(Q(result.error));
    return;
  }
  FillSeasonGrid(grid_, &result.summary);
  // Fitted again because the filled grid can ask for more room than the empty one.
  FitWindow(*this, kDesignSize);
  QString text = QStringLiteral("%1 個のアーカイブ").arg(result.archives.size());
  if (const int failed = result.FailedArchives(); failed > 0) {
    text += QStringLiteral("、読めなかったもの %1 個:").arg(failed);
    for (const SeasonArchive& a : result.archives)
      if (!a.error.empty()) text += "\n" + Q(a.file) + ": " + Q(a.error);
  }
  status_->setText(text);

  const SeasonCharts charts = SeasonChartsOf(result);
  QChart* profit = profitChart_->chart();
  auto* line = new QLineSeries();
  line->setName(QStringLiteral("累積収支"));
  // low and high start at 0, so the axis always takes in zero: days at -500 and 1200 give a range
  // of -500 to 1200 before nice numbers.
  std::int64_t low = 0, high = 0;
  for (std::size_t i = 0; i < charts.days.size(); ++i) {
    line->append(double(i + 1), double(charts.days[i].cumulative));  // race days count from 1
    low = std::min(low, charts.days[i].cumulative);
    high = std::max(high, charts.days[i].cumulative);
  }
  profit->addSeries(line);
  // The race days by their dates (month/day; the years in the title), every day up to ten, then
  // every few.
  auto* x = new QCategoryAxis();
  x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  x->setStartValue(0);
  for (const SeasonAxisLabel& label : SeasonDayLabels(charts.days, 10)) x->append(Q(label.text), label.position);
  // The range is at least 1..2, so a season of a single day still has some width.
  x->setRange(1, std::max<double>(2.0, double(charts.days.size())));
  x->setTitleText(Q(SeasonDayAxisTitle(charts.days)));
  // Yen with thousands separators: the chart writes its numbers in the Japanese way.
  profit->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  profit->setLocalizeNumbers(true);
  auto* y = new QValueAxis();
  // high equals low only when every day's total is 0 or there are no days, and the range is then 0
  // to 100.
  y->setRange(double(low), double(high == low ? low + 100 : high));
  y->applyNiceNumbers();
  y->setLabelFormat("%.0f");
  profit->addAxis(x, Qt::AlignBottom);
  profit->addAxis(y, Qt::AlignLeft);
  line->attachAxis(x);
  line->attachAxis(y);

  QChart* rates = ratesChart_->chart();
  auto* hit = new QBarSet(QStringLiteral("的中率"));
  auto* ret = new QBarSet(QStringLiteral("回収率"));
  QStringList venues;
  // top starts at 100, so the axis always reaches 100 %, and it gets a tenth more as headroom: a
  // best rate of 250 gives 275 before nice numbers.
  double top = 100;
  for (const SeasonVenueRates& v : charts.venues) {
    venues << Q(v.venue);
    *hit << v.hitRate;
    *ret << v.returnRate;
    top = std::max({top, v.hitRate, v.returnRate});
  }
  auto* bars = new QBarSeries();
  bars->append(hit);
  bars->append(ret);
  rates->addSeries(bars);
  auto* cats = new QBarCategoryAxis();
  cats->append(venues);
  auto* percent = new QValueAxis();
  percent->setRange(0, top * 1.1);
  percent->applyNiceNumbers();
  percent->setLabelFormat("%.0f");
  rates->addAxis(cats, Qt::AlignBottom);
  rates->addAxis(percent, Qt::AlignLeft);
  bars->attachAxis(cats);
  bars->attachAxis(percent);
}

void SeasonWindow::closeEvent(QCloseEvent* event) {
  Cancel();
  QMainWindow::closeEvent(event);
}

}  // namespace tw
