#include "app/desktop/kit/window_fit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace tw {
namespace {

constexpr const char* kFittedProperty = "twFittedSize";
constexpr const char* kDesignProperty = "twDesignSize";

// The width of a window's menu bar or status bar (a window's size hint leaves them out).
int BarWidth(const QWidget& window) {
  int width = 0;
  for (QWidget* bar : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (qobject_cast<QStatusBar*>(bar) == nullptr && qobject_cast<QMenuBar*>(bar) == nullptr) continue;
    // Its layout is brought up to date first: a changed panel tells it only when events run.
    if (bar->layout() != nullptr) bar->layout()->activate();
    width = std::max(width, bar->sizeHint().width());
  }
  return width;
}

}  // namespace

QSize WindowFrame(const QWidget& window) {
  if (window.isVisible()) return window.frameGeometry().size() - window.size();
  const QWidget* parent = window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
  if (parent != nullptr && parent->isVisible()) return parent->frameGeometry().size() - parent->size();
  return QSize(0, 0);
}

QSize FitWindowSize(QSize design, QSize contents, QSize room, int scrollBar) {
  const bool tooWide = contents.width() > room.width();
  const bool tooTall = contents.height() > room.height();
  const int width = contents.width() + (tooTall ? scrollBar : 0);
  const int height = contents.height() + (tooWide ? scrollBar : 0);
  return QSize(width <= room.width() ? std::max(design.width(), width) : design.width(),
               height <= room.height() ? std::max(design.height(), height) : design.height());
}

QSize WindowRoom(const QWidget& window) {
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  return screen->availableGeometry().size() - WindowFrame(window);
}

void FitWindow(QWidget& window, QSize design, Refit refit) {
  // The style's frames and margins count: they are set when the widgets are polished.
  window.ensurePolished();
  window.setProperty(kDesignProperty, design);
  // A window never shown keeps its layouts' old size hints (its widgets tell their layouts of a new
  // size only once shown): every widget and layout of it works them out anew.
  for (QWidget* widget : window.findChildren<QWidget*>())
    if (widget->window() == &window) widget->updateGeometry();
  for (QLayout* layout : window.findChildren<QLayout*>()) layout->invalidate();
  if (QLayout* layout = window.layout()) layout->activate();
  QSize contents = window.sizeHint().expandedTo(window.minimumSizeHint());
  contents.setWidth(std::max(contents.width(), BarWidth(window)));
  FitWindow(window, design, contents, refit);
}

void FitWindow(QWidget& window, QSize design, QSize contents, Refit refit) {
  const int scrollBar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
  const QSize fitted =
      FitWindowSize(design, contents, WindowRoom(window), scrollBar).expandedTo(window.minimumSizeHint());
  if (refit == Refit::WhenChanged && window.isVisible() && fitted == FittedSize(window)) return;
  window.setProperty(kFittedProperty, fitted);
  window.resize(fitted);
}

void RefitWindow(QWidget& window) {
  const QVariant design = window.property(kDesignProperty);
  if (design.isValid()) FitWindow(window, design.toSize());
}

void WidenWindow(QWidget& window, int width) {
  if (window.width() >= width || width > WindowRoom(window).width()) return;
  const QSize widened(width, window.height());
  if (window.size() == FittedSize(window)) window.setProperty(kFittedProperty, widened);
  window.resize(widened);
}

QSize FittedSize(const QWidget& window) { return window.property(kFittedProperty).toSize(); }

}  // namespace tw
