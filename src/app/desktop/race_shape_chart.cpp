/*
 * Paints the RaceShape handed to SetShape into a fixed-width white widget. SetShape stores a copy,
 * rebuilds the tool tip that lists every bar, and asks for a repaint. paintEvent draws only from
 * that stored copy. Until the shape is ready, only a centred notice is drawn. Once it is ready,
 * the title and caption frame a bar chart scaled to the largest share, with marks above the bars
 * and horse numbers below.
 */
#include "app/desktop/race_shape_chart.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>

#include "platform/qt/qt_text.h"

namespace tw {
namespace {

// The marks in the colours the race card gives the model's picks.
QColor MarkColour(const std::string& mark) {
  // The two named marks each have a colour of their own; an unmarked bar gets a third colour, and
  // any other mark shares a fourth.
  if (mark == "◎") return QColor(0xD0, 0x20, 0x20);
  if (mark == "○") return QColor(0x20, 0x50, 0xD0);
  if (mark.empty()) return QColor(0xA8, 0xA8, 0xA8);
  return QColor(0x40, 0x90, 0x40);
}

// A share is a fraction of the pool: 0.125 becomes "12.5%".
std::string Percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100);
  return text;
}

}  // namespace

RaceShapeChart::RaceShapeChart(QWidget* parent) : QWidget(parent) {
  setObjectName("RaceShape");
  setFixedWidth(kWidth);
  // With autofill on, the white Window colour set below is painted behind every paintEvent.
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
}

void RaceShapeChart::SetShape(const RaceShape& shape) {
  // The grid tells of every change; the shape changes only with a fill.
  if (shape == shape_) return;
  shape_ = shape;
  std::string tip;
  if (shape_.ready) {
    tip = "単勝支持率（人気順）";
    for (const RaceShapeBar& bar : shape_.bars)
      tip += "\n" + std::to_string(bar.rank) + "番人気  " + std::to_string(bar.horse) + "番 " + Percent(bar.share) +
             (bar.mark.empty() ? "" : "  " + bar.mark);
  }
  // A shape that is not ready leaves tip empty, which clears any earlier tool tip.
  setToolTip(Q(tip));
  update();
}

void RaceShapeChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QRect area = rect().adjusted(6, 4, -6, -4);
  QFont font = this->font();
  p.setFont(font);
  const QFontMetrics metrics(font);
  const int line = metrics.height();

  p.setPen(Qt::black);
  if (!shape_.ready) {
    p.setPen(Qt::darkGray);
    p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, Q("単勝オッズがないため\n支持率を描けません"));
    return;
  }
  p.drawText(QRect(area.left(), area.top(), area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
             Q("型 " + shape_.patternKey + "  " + shape_.grade));
  p.setPen(Qt::darkGray);
  p.drawText(QRect(area.left(), area.bottom() - line + 1, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
             Q(shape_.caption));

  // Bars between the title and the caption, above a row of horse numbers.
  const int count = static_cast<int>(shape_.bars.size());
  // Every bar gets an equal slot. In the 198-pixel inner area, 18 runners give slot 11 and bar
  // width 9. With no bars, the width is divided by 1 rather than 0.
  const int slot = std::max(1, area.width() / std::max(count, 1));
  QFont small = font;
  small.setPointSizeF(font.pointSizeF() * 0.85);
  // Horse numbers on two staggered rows when two digits do not fit under one bar.
  const int numberRows = QFontMetrics(small).horizontalAdvance("18") + 1 > slot ? 2 : 1;
  // top leaves one line for the title and one for the marks; numbers leaves room for the caption
  // line and one or two rows of horse numbers at the bottom.
  const int top = area.top() + line + line;  // room for the marks over the tallest bar
  const int numbers = area.bottom() - line - numberRows * line;
  const int bottom = numbers - 2;
  // When the widget is too short for any bar height, only the title and caption stay drawn.
  if (bottom <= top) return;
  const int width = std::max(2, slot - 2);
  double highest = 0;
  for (const RaceShapeBar& bar : shape_.bars) highest = std::max(highest, bar.share);
  // With every share at zero, each height would be a division by zero, so no bars are drawn.
  if (highest <= 0) return;

  p.setPen(QColor(0xE0, 0xE0, 0xE0));
  // Guide lines at a quarter, half and three quarters of the span the tallest bar fills.
  for (double level : {0.25, 0.5, 0.75}) {
    const int y = bottom - static_cast<int>(level * (bottom - top));
    p.drawLine(area.left(), y, area.right(), y);
  }
  for (int i = 0; i < count; ++i) {
    const RaceShapeBar& bar = shape_.bars[static_cast<std::size_t>(i)];
    const int x = area.left() + i * slot + (slot - width) / 2;
    // Heights are relative to the highest share, so the tallest bar reaches top. With highest 0.2
    // and a 100-pixel span, a share of 0.1 draws 50 pixels; even a tiny share still gets 1 pixel.
    const int height = std::max(1, static_cast<int>(bar.share / highest * (bottom - top)));
    p.fillRect(QRect(x, bottom - height, width, height), MarkColour(bar.mark));
    p.setPen(Qt::black);
    if (!bar.mark.empty())
      p.drawText(QRect(x - 4, bottom - height - line, width + 8, line), Qt::AlignCenter, Q(bar.mark));
    p.setFont(small);
    // In two-row mode, odd-indexed bars drop their number one line, so neighbouring numbers never
    // sit side by side.
    const int numberTop = numbers + (numberRows == 2 && i % 2 == 1 ? line : 0);
    p.drawText(QRect(x - 6, numberTop, width + 12, line), Qt::AlignCenter, QString::number(bar.horse));
    // The normal font is restored so the next bar's mark is drawn at full size.
    p.setFont(font);
  }
  p.setPen(Qt::gray);
  p.drawLine(area.left(), bottom, area.right(), bottom);
}

}  // namespace tw
