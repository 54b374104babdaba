/*
 * Shows the progress window and its optional stop button. Open makes the dialog and its widgets on
 * first use and resets them on each later call; the setters do nothing while no window exists.
 * OfferCancel adds the button and an application-wide Escape shortcut, and both call the latest
 * onCancel_. Close deletes the dialog together with all its child widgets and forgets them, so the
 * next Open builds them afresh.
 */
#include "platform/qt/qt_progress.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

#include "platform/qt/qt_text.h"

namespace tw {
namespace {

// Twips to pixels at 15 twips per pixel, rounded to nearest. For example, Px(120) is 127/15 = 8
// and Px(5535) is 5542/15 = 369.
int Px(int twips) { return (twips + 7) / 15; }

}  // namespace

QtProgress::QtProgress(QWidget* mainWindow) : mainWindow_(mainWindow) {}

QtProgress::~QtProgress() = default;

void QtProgress::Open() {
  // The widgets live on until Close; reopening without a Close reuses them.
  if (!window_) {
    // No title-bar buttons and no task-bar entry: a frameless tool window.
    window_ = std::make_unique<QDialog>(mainWindow_, Qt::Tool | Qt::FramelessWindowHint);
    window_->setFixedSize(kWidthPixels, kHeightPixels);
    bar_ = new QProgressBar(window_.get());
    bar_->setGeometry(Px(120), Px(120), Px(5535), Px(495));
    bar_->setTextVisible(false);
    label_ = new QLabel(window_.get());
    label_->setGeometry(Px(1800), Px(720), Px(2295), Px(255));
    label_->setAlignment(Qt::AlignCenter);
  }
  // Open always restores the range 0..100, so a busy bar (maximum 0) set by an earlier task does
  // not carry over.
  bar_->setRange(0, 100);
  bar_->setValue(0);
  // A task that reopens the window offers a stop again if it has one.
  onCancel_ = nullptr;
  if (cancel_ != nullptr) cancel_->hide();
  if (escape_ != nullptr) escape_->setEnabled(false);
  if (mainWindow_ != nullptr) {
    // 23 pixels right and 3 pixels down from the main window's frame corner; without a main window
    // the dialog keeps its default place.
    const QPoint corner = mainWindow_->frameGeometry().topLeft();
    window_->move(corner.x() + Px(350), corner.y() + Px(50));
  }
  window_->show();
  // Lets the window paint before the task's work takes over the thread.
  QCoreApplication::processEvents();
}

void QtProgress::SetLabel(const std::string& text) {
  if (label_ != nullptr) label_->setText(Q(text));
}

void QtProgress::SetMaximum(int maximum) {
  if (bar_ != nullptr) bar_->setMaximum(maximum);
}

void QtProgress::SetValue(int value) {
  if (bar_ == nullptr) return;
  bar_->setValue(value);
  QCoreApplication::processEvents();
}

void QtProgress::OfferCancel(std::function<void()> onCancel) {
  // Does nothing before Open.
  if (!window_) return;
  onCancel_ = std::move(onCancel);
  // The lambda reads onCancel_ when it runs, so a later OfferCancel swaps the handler without
  // making new connections.
  const auto cancel = [this] {
    // A copy: the task may close this window from inside.
    if (const std::function<void()> run = onCancel_) run();
  };
  // The button and shortcut are made once per window; later offers only show and enable them.
  if (cancel_ == nullptr) {
    cancel_ = new QPushButton(QString::fromUtf8("中止"), window_.get());
    cancel_->setGeometry(Px(4695), Px(645), Px(960), Px(300));
    cancel_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(cancel_, &QPushButton::clicked, window_.get(), cancel);
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), window_.get());
    // An application shortcut works in every window of the program, not just the focused progress
    // window.
    escape_->setContext(Qt::ApplicationShortcut);
    QObject::connect(escape_, &QShortcut::activated, window_.get(), cancel);
  }
  cancel_->show();
  escape_->setEnabled(true);
}

void QtProgress::Close() {
  // Deleting the dialog deletes its child widgets, so the raw pointers must be cleared with it.
  window_.reset();
  bar_ = nullptr;
  label_ = nullptr;
  cancel_ = nullptr;
  escape_ = nullptr;
  onCancel_ = nullptr;
}

}  // namespace tw
