#pragma once
// The size a window opens at: on each side long enough for all of its contents (every grid whole,
// every status panel's text) where the screen has room for that, the window's design length
// otherwise. A window keeps the fitted size it was given last, so that a size the user chose can
// be told from it (window_places.h).
#include <QSize>

class QWidget;

namespace tw {

// The fitted size, from the window's design size, the size its contents need (without scroll
// bars), the room the screen has for it and the width of a scroll bar: a side whose contents do
// not fit takes the design length, and the grid then needs a scroll bar across the other side.
QSize FitWindowSize(QSize design, QSize contents, QSize room, int scrollBar);

// What the window manager adds around a window: its own frame once shown, before that the frame
// of the window it belongs to (they are decorated alike), none when neither is shown.
QSize WindowFrame(const QWidget& window);

// The room the screen of a window has for the window itself (its frame left out).
QSize WindowRoom(const QWidget& window);

// When a shown window is fitted again: only when the fitted size changed (a window the user
// resized keeps its size while its contents keep theirs), or always (a new table).
enum class Refit { WhenChanged, Always };

// Resizes a top-level window to the fitted size of its contents now.
void FitWindow(QWidget& window, QSize design, Refit refit = Refit::WhenChanged);
// The same for a window that places its contents itself and knows the size they need.
void FitWindow(QWidget& window, QSize design, QSize contents, Refit refit = Refit::WhenChanged);

// Fits a window again that FitWindow fitted from its contents before, with the same design size,
// after its contents changed their size (a grid got wider columns).
void RefitWindow(QWidget& window);

// Widens a window to `width` where it is narrower and the screen has room (a window at its fitted
// size stays at it: the new width is its fitted width).
void WidenWindow(QWidget& window, int width);

// The size FitWindow gave the window last; invalid before the first.
QSize FittedSize(const QWidget& window);

}  // namespace tw
