#pragma once
// Where the desktop's windows open and how large, kept in the settings.
//  - A window the user resized opens at that size again (settings windowExtents); one never
//    resized opens at the size that shows its contents (window_fit.h).
//  - A window with no stored place (a new program folder stores 0, 0) opens beside the windows
//    already on the screen, never over the main window where the screen has room.
//  - A stored place that is on no screen any more is brought back onto the screen.
// The windows are told by their object names; the trio popularity window (frmNinki3) is kept as
// frmUf3, the name of its position keys. Places of the windows with position keys are stored by
// their models when they close; the others' places are stored here as they move.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

#include "base/settings/settings.h"

class QWidget;

namespace tw {

// Where a window frame of `size` goes: beside the main window or another shown window, inside
// `screen`, over the main window only where no place avoids it (and then as little as can be),
// and over the other windows as little as can be. The first of the places that are equally good: right of, below, left
// of, above the main window, then the same around each other window in turn.
QPoint PlaceBeside(QSize size, const QRect& mainWindow, const std::vector<QRect>& others, const QRect& screen);

// The settings name of a window ("frmUf3" for frmNinki3), or empty for a window not kept.
std::string KeptWindowName(const QWidget& window);

class WindowPlaces : public QObject {
 public:
  // Watches every top-level window of the application; the settings must outlive this object.
  explicit WindowPlaces(Settings& settings, QObject* parent = nullptr);
  ~WindowPlaces() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Shown(QWidget& window, const std::string& name);
  void Resized(QWidget& window, const std::string& name);
  void Moved(QWidget& window, const std::string& name);
  // The stored place of a window in twips (top, left); (0, 0) when none is stored.
  QPoint StoredPlace(const std::string& name) const;

  Settings& settings_;
};

}  // namespace tw
