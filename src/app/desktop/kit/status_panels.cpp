#include "app/desktop/kit/status_panels.h"

#include <QLabel>
#include <QStatusBar>
#include <algorithm>

#include "core/main_window_model.h"
#include "platform/qt/qt_text.h"

namespace tw {
namespace {

Qt::Alignment PanelAlign(PanelAlignment a) {
  switch (a) {
    case PanelAlignment::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case PanelAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignCenter;
  }
}

}  // namespace

std::vector<QLabel*> AddStatusPanels(QStatusBar* bar, const std::vector<StatusPanel>& panels) {
  std::vector<QLabel*> labels;
  for (const StatusPanel& panel : panels) {
    auto* label = new QLabel(Q(panel.text), bar);
    label->setAlignment(PanelAlign(panel.alignment));
    label->setFixedWidth(TwipsToPixels(panel.widthTwips));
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
}

}  // namespace tw
