#pragma once
// A window's place on the screen in twips (15 twips are one pixel), as the settings keep it: the
// top-left corner of the window's frame, and whether it is minimised or maximised.
#include "program/main_window_state.h"

class QWidget;

namespace tw {

struct WindowPosition {
  int topTwips = 0;
  int leftTwips = 0;
  WindowShowState state = WindowShowState::Normal;
};

// Moves a top-level window's frame to a stored place.
void PlaceWindow(QWidget& window, int topTwips, int leftTwips);
// Where the window's frame is now, and its state.
WindowPosition ReadWindowPosition(const QWidget& window);

}  // namespace tw
