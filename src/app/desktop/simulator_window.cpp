/*
 * Builds the rule simulator window: a fixed-width form on the left whose fields mirror
 * SimulatorForm, a row of buttons made from the model's command table, and a vertical splitter
 * with the summary table, the balance chart and the bet table. Each press first copies the widgets
 * into the model's form with ReadForm, then hands the command to SimulatorModel::Run. While the
 * model is Running, a 50 ms timer polls it and redraws the report whenever Poll returns true.
 * ShowState refreshes the button states, the progress bar and the status, and stops the timer once
 * the run has ended. Closing the window always sends Stop to the model.
 */
#include "app/desktop/simulator_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace tw {
namespace {

// The explicit length makes QString take every byte of the UTF-8 string, not just the bytes up to
// a first null byte.
QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string S(const QString& text) { return text.toUtf8().toStdString(); }

// Rebuilds the table from nothing: clear() drops the old items and header labels, and the row and
// column counts are taken anew from rows and headers. The first column is left-aligned as a label
// and every other column is right-aligned.
void Fill(QTableWidget* table, const std::vector<std::string>& headers,
          const std::vector<std::vector<std::string>>& rows) {
  table->clear();
  table->setColumnCount(static_cast<int>(headers.size()));
  table->setRowCount(static_cast<int>(rows.size()));
  QStringList labels;
  for (const std::string& h : headers) labels << Q(h);
  table->setHorizontalHeaderLabels(labels);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(Q(rows[r][c]));
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
      table->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  table->resizeColumnsToContents();
}

// A read-only table with no row numbers and 20 px rows, shared by the summary and the bets.
QTableWidget* NewTable(QWidget* parent) {
  auto* table = new QTableWidget(parent);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->setVisible(false);
  table->verticalHeader()->setDefaultSectionSize(20);
  return table;
}

}  // namespace

SimulatorWindow::SimulatorWindow(Dialogs& dialogs, SimulationWork work, QWidget* parent)
    : QMainWindow(parent), model_(std::make_unique<SimulatorModel>(dialogs, std::move(work))) {
  setObjectName(QStringLiteral("frmSimulator"));
  setWindowTitle(Q(SimulatorModel::kCaption));
  auto* central = new QWidget(this);
  auto* outer = new QHBoxLayout(central);

  // The rule form.
  auto* formBox = new QWidget(central);
  auto* form = new QFormLayout(formBox);
  // Each field gets an object name and a labelled row, and its pointer is kept so that ShowForm
  // and ReadForm can reach it.
  auto line = [&](const char* label, const char* name) {
    auto* edit = new QLineEdit(formBox);
    edit->setObjectName(QString::fromLatin1(name));
    form->addRow(Q(label), edit);
    return edit;
  };
  name_ = line("名前", "RuleName");
  folder_ = line("保存オッズ", "Folder");
  auto* poolBox = new QWidget(formBox);
  auto* poolGrid = new QGridLayout(poolBox);
  poolGrid->setContentsMargins(0, 0, 0, 0);
  // Four check boxes per grid row: index i goes to row i / 4, column i % 4, so index 5 lands at
  // row 1, column 1.
  for (std::size_t i = 0; i < kBetPools.size(); ++i) {
    pools_[i] = new QCheckBox(Q(std::string(BetPoolCaption(kBetPools[i]))), poolBox);
    pools_[i]->setObjectName(Q(std::string(BetPoolName(kBetPools[i]))));
    poolGrid->addWidget(pools_[i], static_cast<int>(i / 4), static_cast<int>(i % 4));
  }
  form->addRow(QStringLiteral("券種"), poolBox);
  value_ = line("期待値 以上", "Value");
  odds_ = line("オッズ (a-b)", "Odds");
  popularity_ = line("人気 (a-b)", "Popularity");
  runners_ = line("頭数 (a-b)", "Runners");
  venues_ = line("競馬場", "Venues");
  // The order of the items matters here and in fair_ and stake_: ShowForm and ReadForm keep only
  // the current index in the form, as a plain number.
  predictionBox_ = new QComboBox(formBox);
  predictionBox_->addItems({QStringLiteral("本紙予想"), QStringLiteral("馬の穴")});
  form->addRow(QStringLiteral("印の予想"), predictionBox_);
  marks_ = line("印", "Marks");
  fair_ = new QComboBox(formBox);
  fair_->addItems({QStringLiteral("Harville"), QStringLiteral("割引Harville")});
  form->addRow(QStringLiteral("確率のモデル"), fair_);
  gamma_ = line("γ", "Gamma");
  delta_ = line("δ", "Delta");
  stake_ = new QComboBox(formBox);
  stake_->addItems(
      {QStringLiteral("定額 (円)"), QStringLiteral("払戻をそろえる (円)"), QStringLiteral("ケリー (係数)")});
  form->addRow(QStringLiteral("賭け方"), stake_);
  amount_ = line("金額・係数", "Amount");
  bankroll_ = line("資金", "Bankroll");
  cap_ = line("1 レースの上限", "Cap");
  auto* buttons = new QWidget(formBox);
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  // One button per row of the model's command table. Each button captures its command by value,
  // and buttons_ maps the command back to the button for ShowState and Button().
  for (const auto& command : model_->Commands().Rows()) {
    auto* button = new QPushButton(Q(command.caption), buttons);
    button->setObjectName(Q(command.name + "Button"));
    const SimulatorCommand which = command.command;
    connect(button, &QPushButton::clicked, this, [this, which] { Press(which); });
    buttons_[which] = button;
    row->addWidget(button);
  }
  form->addRow(buttons);
  progress_ = new QProgressBar(formBox);
  form->addRow(progress_);
  status_ = new QLabel(formBox);
  status_->setWordWrap(true);
  status_->setObjectName(QStringLiteral("Status"));
  form->addRow(status_);
  formBox->setFixedWidth(440);
  outer->addWidget(formBox);

  // The report: the summary, the balance chart, the bets.
  auto* split = new QSplitter(Qt::Vertical, central);
  summary_ = NewTable(split);
  summary_->setObjectName(QStringLiteral("Summary"));
  auto* chart = new QChart();
  chart->setTitle(QStringLiteral("残高 (円)"));
  chart->legend()->hide();
  chart_ = new QChartView(chart, split);
  chart_->setRenderHint(QPainter::Antialiasing);
  chart_->setMinimumHeight(220);
  bets_ = NewTable(split);
  bets_->setObjectName(QStringLiteral("Bets"));
  split->addWidget(summary_);
  split->addWidget(chart_);
  split->addWidget(bets_);
  outer->addWidget(split, 1);
  setCentralWidget(central);
  resize(1180, 780);

  ShowForm();
  ShowState();
  // On each tick, a true Poll means a new report to draw. ShowState then stops the timer if the
  // run is no longer Running.
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (model_->Poll()) ShowReport();
    ShowState();
  });
}

SimulatorWindow::~SimulatorWindow() = default;

void SimulatorWindow::SetStartFolder(const std::string& folder) {
  // An empty folder is the only case that is overwritten, so a folder already in the form is kept.
  if (model_->Form().folder.empty()) model_->Form().folder = folder;
  ShowForm();
}

QAbstractButton* SimulatorWindow::Button(SimulatorCommand command) const {
  const auto it = buttons_.find(command);
  // Null for a command that has no row in the command table.
  return it == buttons_.end() ? nullptr : it->second;
}

void SimulatorWindow::ShowForm() {
  const SimulatorForm& f = model_->Form();
  name_->setText(Q(f.name));
  folder_->setText(Q(f.folder));
  for (std::size_t i = 0; i < pools_.size(); ++i) pools_[i]->setChecked(f.pools[i]);
  value_->setText(Q(f.value));
  odds_->setText(Q(f.odds));
  popularity_->setText(Q(f.popularity));
  runners_->setText(Q(f.runners));
  venues_->setText(Q(f.venues));
  predictionBox_->setCurrentIndex(f.model);
  marks_->setText(Q(f.marks));
  fair_->setCurrentIndex(f.fair);
  gamma_->setText(Q(f.gamma));
  delta_->setText(Q(f.delta));
  stake_->setCurrentIndex(f.stake);
  amount_->setText(Q(f.amount));
  bankroll_->setText(Q(f.bankroll));
  cap_->setText(Q(f.cap));
}

// Overwrites every form field from its widget, so that Run always sees the user's latest edits.
void SimulatorWindow::ReadForm() {
  SimulatorForm& f = model_->Form();
  f.name = S(name_->text());
  f.folder = S(folder_->text());
  for (std::size_t i = 0; i < pools_.size(); ++i) f.pools[i] = pools_[i]->isChecked();
  f.value = S(value_->text());
  f.odds = S(odds_->text());
  f.popularity = S(popularity_->text());
  f.runners = S(runners_->text());
  f.venues = S(venues_->text());
  f.model = predictionBox_->currentIndex();
  f.marks = S(marks_->text());
  f.fair = fair_->currentIndex();
  f.gamma = S(gamma_->text());
  f.delta = S(delta_->text());
  f.stake = stake_->currentIndex();
  f.amount = S(amount_->text());
  f.bankroll = S(bankroll_->text());
  f.cap = S(cap_->text());
}

void SimulatorWindow::Press(SimulatorCommand command) {
  ReadForm();
  const bool close = model_->Run(command);
  // Opening a rule replaces the model's form, so the fields are redrawn. Any other command leaves
  // them as typed.
  if (command == SimulatorCommand::OpenRule) ShowForm();
  // The timer starts only when the command left the model running and no poll is already under
  // way.
  if (model_->Current() == SimulatorModel::State::Running && !timer_.isActive()) timer_.start(50);
  ShowState();
  // Closing comes after ShowState and sends Stop to the model again through closeEvent.
  if (close) this->close();
}

void SimulatorWindow::ShowState() {
  for (const auto& [command, button] : buttons_) button->setEnabled(model_->Commands().Enabled(command));
  const bool running = model_->Current() == SimulatorModel::State::Running;
  // The maximum is at least 1, because a bar whose maximum is 0 shows as busy. With a total of 0
  // and a report present, the maximum is 1 and the value is 1, so the bar is full.
  progress_->setMaximum(std::max(1, model_->Total()));
  progress_->setValue(running ? model_->Done() : (model_->Report() ? progress_->maximum() : 0));
  status_->setText(Q(model_->Status()));
  if (!running) timer_.stop();
}

void SimulatorWindow::ShowReport() {
  Fill(summary_, SimulatorModel::SummaryHeaders(), model_->SummaryRows());
  Fill(bets_, SimulatorModel::BetHeaders(), model_->BetRows());
  QChart* chart = chart_->chart();
  // The old series and axes are removed before drawing, and each removed axis is deleted. Without
  // a report, the chart is left empty.
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  if (!model_->Report()) return;
  const SimReport& report = *model_->Report();
  auto* series = new QLineSeries(chart);
  // The curve starts at x = 0 with the rule's bankroll, and race i is drawn at x = i + 1. For a
  // bankroll of 10000 and balances 9500 and 12000, the points are (0, 10000), (1, 9500) and (2,
  // 12000), giving low 9500 and high 12000.
  double low = static_cast<double>(report.rule.bankroll), high = low;
  series->append(0, low);
  for (std::size_t i = 0; i < report.balance.size(); ++i) {
    const double y = static_cast<double>(report.balance[i].balance);
    series->append(static_cast<double>(i + 1), y);
    low = std::min(low, y);
    high = std::max(high, y);
  }
  chart->addSeries(series);
  auto* x = new QValueAxis(chart);
  x->setTitleText(QStringLiteral("買ったレース"));
  x->setLabelFormat(QStringLiteral("%d"));
  // At least 1, so a report with no bets still has an x range that isn't empty.
  x->setRange(0, std::max<double>(1.0, static_cast<double>(report.balance.size())));
  auto* y = new QValueAxis(chart);
  y->setLabelFormat(QStringLiteral("%d"));
  // The ±1 keeps a flat balance from giving an empty range before the nice numbers widen it.
  y->setRange(low - 1, high + 1);
  y->applyNiceNumbers();
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
}

// Runs events in 50 ms slices while the model is Running and the time is not up. It then polls
// once more, so that a report finished between timer ticks is still drawn. It returns Running if
// the timeout came first.
SimulatorModel::State SimulatorWindow::WaitForRun(int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (model_->Current() == SimulatorModel::State::Running && clock.elapsed() < timeoutMs)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  if (model_->Poll()) ShowReport();
  ShowState();
  return model_->Current();
}

void SimulatorWindow::closeEvent(QCloseEvent* event) {
  model_->Run(SimulatorCommand::Stop);
  QMainWindow::closeEvent(event);
}

}  // namespace tw
