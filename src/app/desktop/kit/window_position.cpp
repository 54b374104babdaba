#include "app/desktop/kit/window_position.h"

#include <QWidget>

namespace tw {

void PlaceWindow(QWidget& window, int topTwips, int leftTwips) {
  // For a top-level window move() places the frame, as the stored position means.
  window.move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
}

WindowPosition ReadWindowPosition(const QWidget& window) {
  WindowPosition position;
  position.state = window.isMinimized()   ? WindowShowState::Minimized
                   : window.isMaximized() ? WindowShowState::Maximized
                                          : WindowShowState::Normal;
  const QPoint corner = window.frameGeometry().topLeft();
  position.topTwips = PixelsToTwips(corner.y());
  position.leftTwips = PixelsToTwips(corner.x());
  return position;
}

}  // namespace tw
