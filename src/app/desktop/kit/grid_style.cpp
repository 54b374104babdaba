#include "app/desktop/kit/grid_style.h"

#include <QStringList>

namespace tw {

QColor ToQColor(Rgb rgb) {
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

Qt::Alignment ToQtAlignment(CellAlign align) {
  Qt::Alignment result;
  switch (HorizontalOf(align)) {
    case HorizontalAlign::Left:
      result = Qt::AlignLeft;
      break;
    case HorizontalAlign::Centre:
      result = Qt::AlignHCenter;
      break;
    case HorizontalAlign::Right:
      result = Qt::AlignRight;
      break;
  }
  switch (VerticalOf(align)) {
    case VerticalAlign::Top:
      result |= Qt::AlignTop;
      break;
    case VerticalAlign::Centre:
      result |= Qt::AlignVCenter;
      break;
    case VerticalAlign::Bottom:
      result |= Qt::AlignBottom;
      break;
  }
  return result;
}

QFont GridFont(double points) {
  QFont font;
  // The Windows name first (the desktop program maps it to the IPA gothic), then the IPA gothic
  // itself, so the grid draws in a Japanese gothic wherever the mapping is not installed.
  font.setFamilies(
      {QString::fromUtf8(kGridFontName), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
  font.setPointSizeF(points > 0 ? points : kGridFontSize);
  return font;
}

}  // namespace tw
