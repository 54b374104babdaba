#include "app/desktop/kit/status_panels.h"

#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <algorithm>

#include "app/desktop/kit/window_fit.h"
#include "platform/qt/qt_text.h"
#include "program/main_window_state.h"

namespace tw {
namespace {

Qt::Alignment PanelAlign(PanelAlignment a) {
  switch (a) {
    case PanelAlignment::Left:
      return Qt::AlignLeft | Qt::AlignVCenter;
    case PanelAlignment::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    default:
      return Qt::AlignCenter;
  }
}

// A panel as wide as its design width, or as its text where that is wider: a window never cuts a
// panel's text off, and grows when a longer text comes.
class PanelLabel : public QLabel {
 public:
  PanelLabel(const QString& text, int designWidth, QWidget* parent) : QLabel(text, parent), designWidth_(designWidth) {}
  QSize sizeHint() const override { return Widened(QLabel::sizeHint()); }
  QSize minimumSizeHint() const override { return Widened(QLabel::minimumSizeHint()); }

 private:
  QSize Widened(QSize size) const { return QSize(std::max(size.width(), designWidth_), size.height()); }
  int designWidth_;
};

}  // namespace

std::vector<QLabel*> AddStatusPanels(QStatusBar* bar, const std::vector<StatusPanel>& panels) {
  std::vector<QLabel*> labels;
  for (const StatusPanel& panel : panels) {
    auto* label = new PanelLabel(Q(panel.text), TwipsToPixels(panel.widthTwips), bar);
    label->setAlignment(PanelAlign(panel.alignment));
    label->setFrameStyle(QFrame::Panel | (panel.bevel == PanelBevel::Raised ? QFrame::Raised : QFrame::Sunken));
    bar->addWidget(label);
    labels.push_back(label);
  }
  return labels;
}

void ShowStatusPanelTexts(const std::vector<QLabel*>& labels, const std::vector<StatusPanel>& panels) {
  const std::size_t n = std::min(labels.size(), panels.size());
  for (std::size_t i = 0; i < n; ++i) {
    labels[i]->setText(Q(panels[i].text));
    labels[i]->setAlignment(PanelAlign(panels[i].alignment));
  }
  // A longer text widens the window rather than being cut off.
  if (labels.empty() || labels.front()->parentWidget() == nullptr) return;
  QWidget* bar = labels.front()->parentWidget();
  QWidget* window = bar->window();
  if (bar->layout() != nullptr) bar->layout()->activate();
  WidenWindow(*window, bar->sizeHint().width() + window->width() - bar->width());
}

}  // namespace tw
