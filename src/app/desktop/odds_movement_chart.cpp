#include "app/desktop/odds_movement_chart.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <cmath>
#include <map>

#include "platform/qt/qt_text.h"

namespace tw {
namespace {

constexpr const char* kMarkerName = "chosenSnapshot";

}  // namespace

QColor RunnerColour(int horse) {
  // Hues spread by the golden angle, so that neighbouring numbers differ most.
  const int hue = static_cast<int>(std::lround(std::fmod((horse - 1) * 137.508, 360.0)));
  return QColor::fromHsv(hue, 200, horse % 2 == 0 ? 150 : 200);
}

namespace {

// The points of one runner's line and band, each series filled at once (one change each).
struct RunnerPoints {
  QList<QPointF> win, low, high;
};

RunnerPoints PointsOf(const RunnerLine& line, int count) {
  RunnerPoints points;
  for (int i = 0; i < count; ++i) {
    const auto t = static_cast<std::size_t>(i);
    if (line.win[t]) points.win.append(QPointF(i, *line.win[t]));
    if (line.placeLow[t] && line.placeHigh[t]) {
      points.low.append(QPointF(i, *line.placeLow[t]));
      points.high.append(QPointF(i, *line.placeHigh[t]));
    }
  }
  return points;
}

void SetTimeAxis(QCategoryAxis& x, const std::vector<std::string>& times) {
  const int count = static_cast<int>(times.size());
  // At most about ten labels, so that "HH:MM" never overlaps.
  const int step = std::max(1, (count + 9) / 10);
  QStringList labels;
  for (int i = 0; i < count; i += step) labels.append(Q(times[static_cast<std::size_t>(i)]));
  // The same labels stay: the axis is laid out again only for another morning.
  if (labels != x.categoriesLabels()) {
    for (const QString& label : x.categoriesLabels()) x.remove(label);
    for (int k = 0; k < labels.size(); ++k) x.append(labels[k], k * step);
  }
  x.setRange(0, std::max(1, count - 1));
}

// The series of a runner, made by DrawMovementChart: its band (named "band N") and its line
// (named "line N").
QString BandName(int horse) { return QStringLiteral("band %1").arg(horse); }
QString LineName(int horse) { return QStringLiteral("line %1").arg(horse); }

}  // namespace

void DrawMovementChart(QChart& chart, const OddsMovementModel& model) {
  const int count = static_cast<int>(model.Times().size());
  const double low = std::max(1.0, model.LowestOdds() * 0.9), high = model.HighestOdds() * 1.1;
  // The same runners as drawn now: only the points, the labels and the ranges change, which is
  // what a new morning of the same race asks for.
  std::map<QString, QXYSeries*> byName;
  std::map<QString, QAreaSeries*> bands;
  for (QAbstractSeries* series : chart.series()) {
    if (auto* area = qobject_cast<QAreaSeries*>(series)) bands[area->objectName()] = area;
    if (auto* xy = qobject_cast<QXYSeries*>(series)) byName[xy->objectName()] = xy;
  }
  bool same = !chart.axes().isEmpty();
  for (const RunnerLine& line : model.Lines())
    same = same && byName.count(LineName(line.horse)) && bands.count(BandName(line.horse));
  same = same && bands.size() == model.Lines().size();
  if (same) {
    for (const RunnerLine& line : model.Lines()) {
      const RunnerPoints points = PointsOf(line, count);
      byName[LineName(line.horse)]->replace(points.win);
      QAreaSeries* band = bands[BandName(line.horse)];
      band->upperSeries()->replace(points.high);
      band->lowerSeries()->replace(points.low);
      if (byName[LineName(line.horse)]->name() != Q(line.label)) byName[LineName(line.horse)]->setName(Q(line.label));
    }
    for (QAbstractAxis* axis : chart.axes()) {
      if (auto* x = qobject_cast<QCategoryAxis*>(axis)) SetTimeAxis(*x, model.Times());
      if (auto* y = qobject_cast<QLogValueAxis*>(axis)) y->setRange(low, high);
    }
    MarkChosenSnapshot(chart, model);
    return;
  }

  chart.removeAllSeries();
  for (QAbstractAxis* axis : chart.axes()) {
    chart.removeAxis(axis);
    delete axis;
  }
  auto* x = new QCategoryAxis;
  x->setObjectName("timeAxis");
  x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  SetTimeAxis(*x, model.Times());
  x->setTitleText(Q("時刻"));
  auto* y = new QLogValueAxis;
  y->setObjectName("oddsAxis");
  y->setBase(10);
  y->setLabelFormat("%g");
  y->setMinorTickCount(8);
  y->setRange(low, high);
  y->setTitleText(Q("オッズ（対数）"));
  chart.addAxis(x, Qt::AlignBottom);
  chart.addAxis(y, Qt::AlignLeft);

  for (const RunnerLine& line : model.Lines()) {
    const QColor colour = RunnerColour(line.horse);
    const RunnerPoints points = PointsOf(line, count);
    // The place band: only the snapshots where both ends are known.
    auto* lowSeries = new QLineSeries;
    auto* highSeries = new QLineSeries;
    lowSeries->append(points.low);
    highSeries->append(points.high);
    auto* band = new QAreaSeries(highSeries, lowSeries);
    band->setObjectName(BandName(line.horse));
    band->setName(Q(line.label + " 複勝"));
    QColor fill = colour;
    fill.setAlpha(40);
    band->setBrush(fill);
    band->setPen(Qt::NoPen);
    chart.addSeries(band);
    band->attachAxis(x);
    band->attachAxis(y);
    auto* win = new QLineSeries;
    win->setObjectName(LineName(line.horse));
    win->setName(Q(line.label));
    win->append(points.win);
    QPen pen(colour);
    pen.setWidthF(2);
    win->setPen(pen);
    win->setPointsVisible(count <= 40);
    chart.addSeries(win);
    win->attachAxis(x);
    win->attachAxis(y);
  }
  // Only the win lines in the legend: the bands share their colour.
  for (QLegendMarker* marker : chart.legend()->markers())
    if (marker->series()->type() == QAbstractSeries::SeriesTypeArea) marker->setVisible(false);

  auto* chosen = new QLineSeries;
  chosen->setObjectName(kMarkerName);
  QPen pen(Qt::red);
  pen.setWidth(2);
  pen.setStyle(Qt::DashLine);
  chosen->setPen(pen);
  chart.addSeries(chosen);
  chosen->attachAxis(x);
  chosen->attachAxis(y);
  for (QLegendMarker* marker : chart.legend()->markers(chosen)) marker->setVisible(false);
  MarkChosenSnapshot(chart, model);
}

void MarkChosenSnapshot(QChart& chart, const OddsMovementModel& model) {
  for (QAbstractSeries* series : chart.series()) {
    if (series->objectName() != kMarkerName) continue;
    auto* marker = static_cast<QLineSeries*>(series);
    marker->clear();
    if (const std::optional<std::size_t> chosen = model.Chosen()) {
      const double at = static_cast<double>(*chosen);
      marker->append(at, std::max(1.0, model.LowestOdds() * 0.9));
      marker->append(at, model.HighestOdds() * 1.1);
    }
  }
}

}  // namespace tw
