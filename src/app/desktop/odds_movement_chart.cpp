#include "app/desktop/odds_movement_chart.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <cmath>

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

void DrawMovementChart(QChart& chart, const OddsMovementModel& model) {
  chart.removeAllSeries();
  for (QAbstractAxis* axis : chart.axes()) {
    chart.removeAxis(axis);
    delete axis;
  }
  auto* x = new QCategoryAxis;
  x->setObjectName("timeAxis");
  x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  const std::vector<std::string>& times = model.Times();
  const int count = static_cast<int>(times.size());
  // At most about ten labels, so that "HH:MM" never overlaps.
  const int step = std::max(1, (count + 9) / 10);
  for (int i = 0; i < count; i += step) x->append(Q(times[static_cast<std::size_t>(i)]), i);
  x->setRange(0, std::max(1, count - 1));
  x->setTitleText(Q("時刻"));
  auto* y = new QLogValueAxis;
  y->setObjectName("oddsAxis");
  y->setBase(10);
  y->setLabelFormat("%g");
  y->setMinorTickCount(8);
  y->setRange(std::max(1.0, model.LowestOdds() * 0.9), model.HighestOdds() * 1.1);
  y->setTitleText(Q("オッズ（対数）"));
  chart.addAxis(x, Qt::AlignBottom);
  chart.addAxis(y, Qt::AlignLeft);

  for (const RunnerLine& line : model.Lines()) {
    const QColor colour = RunnerColour(line.horse);
    // The place band: only the snapshots where both ends are known.
    auto* low = new QLineSeries;
    auto* high = new QLineSeries;
    for (int i = 0; i < count; ++i) {
      const auto t = static_cast<std::size_t>(i);
      if (line.placeLow[t] && line.placeHigh[t]) {
        low->append(i, *line.placeLow[t]);
        high->append(i, *line.placeHigh[t]);
      }
    }
    if (low->count() > 0) {
      auto* band = new QAreaSeries(high, low);
      band->setName(Q(line.label + " 複勝"));
      QColor fill = colour;
      fill.setAlpha(40);
      band->setBrush(fill);
      band->setPen(Qt::NoPen);
      chart.addSeries(band);
      band->attachAxis(x);
      band->attachAxis(y);
    } else {
      delete low;
      delete high;
    }
    auto* win = new QLineSeries;
    win->setName(Q(line.label));
    for (int i = 0; i < count; ++i)
      if (const auto& odds = line.win[static_cast<std::size_t>(i)]) win->append(i, *odds);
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
