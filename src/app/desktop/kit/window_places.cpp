/*
 * Keeps each named top-level window's size and place in the settings by filtering every Show,
 * Resize and Move event the application delivers. A Show applies any stored size, bounded by the
 * screen's room. Then, once per window, it either restores a stored corner, pulling it back onto
 * this screen when the frame's centre lies on no screen, or places the window beside the kept
 * windows already shown. Resizes store a size only when it differs from the fitted size, and moves
 * store the frame's corner; both are kept in twips under the name KeptWindowName gives.
 */
#include "app/desktop/kit/window_places.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/desktop/kit/window_fit.h"
#include "program/main_window_state.h"

namespace tw {
namespace {

// Set on a window's first Show, just before Shown moves it. Until then Moved stores nothing, and
// later Shows leave the window where it is.
constexpr const char* kPlacedProperty = "twPlaced";
constexpr const char* kMainWindow = "frmMain";

// The area both rectangles cover, e.g. a 100 by 50 overlap gives 5000; 0 when they are disjoint.
long long Overlap(const QRect& a, const QRect& b) {
  const QRect both = a.intersected(b);
  return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

// The top-left corner that keeps a frame of `size` inside `screen` (its top-left part when it is
// larger than the screen).
QPoint Inside(QPoint corner, QSize size, const QRect& screen) {
  // With screen left 0 and right 1919, an 800-wide frame at x 1500 is clamped to 1920 - 800 =
  // 1120. A 2000-wide frame gets max(0, -80) = 0, which keeps clamp's low bound at or below its
  // high one.
  const int x = std::clamp(corner.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
  const int y = std::clamp(corner.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
  return QPoint(x, y);
}

bool Normal(const QWidget& window) {
  // Only a window that is neither minimised, maximised nor full screen has its size or place
  // stored.
  return (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
}

QRect ScreenOf(const QWidget& window) {
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  // An empty rectangle when no screen exists at all.
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

QPoint PlaceBeside(QSize size, const QRect& mainWindow, const std::vector<QRect>& others, const QRect& screen) {
  std::vector<QRect> anchors;
  if (mainWindow.isValid()) anchors.push_back(mainWindow);
  anchors.insert(anchors.end(), others.begin(), others.end());
  // With no window to stand beside, the frame goes to the screen's top-left corner.
  if (anchors.empty()) return Inside(screen.topLeft(), size, screen);
  QPoint best;
  // Starts above any score, so the first candidate is taken; the strict comparison below keeps the
  // earliest of equal scores.
  long long bestScore = std::numeric_limits<long long>::max();
  for (const QRect& anchor : anchors) {
    const QPoint corners[4] = {
        {anchor.right() + 1, anchor.top()},
        {anchor.left(), anchor.bottom() + 1},
        {anchor.left() - size.width(), anchor.top()},
        {anchor.left(), anchor.top() - size.height()},
    };
    for (const QPoint& corner : corners) {
      // A place touching the main window scores 2^40 plus the overlap, so any place clear of it
      // wins while the other overlaps sum below 2^40.
      const QRect place(Inside(corner, size, screen), size);
      // Anything over the main window weighs more than the other windows together can.
      long long score =
          mainWindow.isValid() && place.intersects(mainWindow) ? (1LL << 40) + Overlap(place, mainWindow) : 0;
      for (const QRect& other : others) score += Overlap(place, other);
      if (score < bestScore) {
        bestScore = score;
        best = place.topLeft();
      }
    }
  }
  return best;
}

std::string KeptWindowName(const QWidget& window) {
  const std::string name = window.objectName().toStdString();
  if (name == "frmNinki3") return "frmUf3";
  // A window really named frmUf3 is not kept, so only frmNinki3 uses the frmUf3 entries.
  if (name == "frmUf3") return {};
  for (const char* kept : kExtentWindows)
    if (name == kept) return name;
  return {};
}

WindowPlaces::WindowPlaces(Settings& settings, QObject* parent) : QObject(parent), settings_(settings) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

WindowPlaces::~WindowPlaces() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool WindowPlaces::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The filter never consumes an event: every path returns false, so the windows still get them.
  if (type != QEvent::Show && type != QEvent::Resize && type != QEvent::Move) return false;
  if (!watched->isWidgetType()) return false;
  auto* window = static_cast<QWidget*>(watched);
  if (!window->isWindow()) return false;
  const std::string name = KeptWindowName(*window);
  if (name.empty()) return false;
  if (type == QEvent::Show) Shown(*window, name);
  if (type == QEvent::Resize) Resized(*window, name);
  if (type == QEvent::Move) Moved(*window, name);
  return false;
}

QPoint WindowPlaces::StoredPlace(const std::string& name) const {
  // The value comes from the settings fields whose keys read "<name>Top=" and "<name>Left="; other
  // windows read windowExtents.
  if (HasPositionKeys(name)) {
    const std::string top = name + "Top=";
    const std::string left = name + "Left=";
    QPoint place;
    for (const PositionKey& key : kPositionKeys) {
      if (top == key.key) place.setY(settings_.*(key.field));
      if (left == key.key) place.setX(settings_.*(key.field));
    }
    return place;
  }
  const auto found = settings_.windowExtents.find(name);
  if (found == settings_.windowExtents.end()) return {};
  return QPoint(found->second.leftTwips, found->second.topTwips);
}

void WindowPlaces::Shown(QWidget& window, const std::string& name) {
  const auto found = settings_.windowExtents.find(name);
  // A zero width or height means no size is stored.
  if (found != settings_.windowExtents.end() && found->second.widthTwips > 0 && found->second.heightTwips > 0) {
    const QSize stored(TwipsToPixels(found->second.widthTwips), TwipsToPixels(found->second.heightTwips));
    // Bounded so that a size kept on a larger screen still fits this one.
    window.resize(stored.boundedTo(WindowRoom(window)));
  }
  if (window.property(kPlacedProperty).toBool()) return;
  window.setProperty(kPlacedProperty, true);

  const QRect screen = ScreenOf(window);
  const QSize frame = window.size() + WindowFrame(window);
  const QPoint stored = StoredPlace(name);
  // A stored 0, 0 counts as none; the main window is never placed beside the others.
  if (stored.isNull() && name != kMainWindow) {
    QRect mainWindow;
    std::vector<QRect> others;
    for (QWidget* other : QApplication::topLevelWidgets()) {
      if (other == &window || !other->isVisible()) continue;
      const std::string otherName = KeptWindowName(*other);
      if (otherName == kMainWindow)
        mainWindow = other->frameGeometry();
      else if (!otherName.empty())
        others.push_back(other->frameGeometry());
    }
    window.move(PlaceBeside(frame, mainWindow, others, screen));
    return;
  }
  QPoint corner = window.pos();
  // Windows with position keys keep their current position; the others take the stored twips
  // converted to pixels.
  if (!HasPositionKeys(name)) corner = QPoint(TwipsToPixels(stored.x()), TwipsToPixels(stored.y()));
  // A place left on a screen that is gone comes back onto this one.
  if (QGuiApplication::screenAt(QRect(corner, frame).center()) == nullptr) corner = Inside(corner, frame, screen);
  window.move(corner);
}

void WindowPlaces::Resized(QWidget& window, const std::string& name) {
  const QSize fitted = FittedSize(window);
  // An invalid fitted size means FitWindow never sized the window, so nothing is stored.
  if (!window.isVisible() || !Normal(window) || !fitted.isValid()) return;
  WindowExtent& extent = settings_.windowExtents[name];
  // The fitted size is no choice of the user's: the window opens at the size of its contents.
  const bool chosen = window.size() != fitted;
  // Storing 0 for the fitted size makes the next Show skip the resize.
  extent.widthTwips = chosen ? PixelsToTwips(window.width()) : 0;
  extent.heightTwips = chosen ? PixelsToTwips(window.height()) : 0;
  // An all-zero entry is removed rather than kept.
  if (extent == WindowExtent{}) settings_.windowExtents.erase(name);
}

void WindowPlaces::Moved(QWidget& window, const std::string& name) {
  // Windows with position keys are left to their models; moves before the window is placed are
  // ignored.
  if (HasPositionKeys(name) || !window.isVisible() || !Normal(window) || !window.property(kPlacedProperty).toBool())
    return;
  WindowExtent& extent = settings_.windowExtents[name];
  extent.topTwips = PixelsToTwips(window.frameGeometry().top());
  extent.leftTwips = PixelsToTwips(window.frameGeometry().left());
  if (extent == WindowExtent{}) settings_.windowExtents.erase(name);
}

}  // namespace tw
