#pragma once
// The progress window of long tasks: a small fixed frameless dialog with a bar and a centred
// label, 5775 x 960 twips, placed 50 twips below and 350 twips right of the main window's corner.
// A task that can be stopped adds a 中止 button at the bottom right, and Escape in any window of
// the program (not one hidden behind a modal dialog) stops it as well.
#include <functional>
#include <memory>

#include "platform/progress.h"

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QShortcut;
class QWidget;

namespace tw {

class QtProgress : public Progress {
 public:
  static constexpr int kWidthPixels = 385;  // 5775 twips
  static constexpr int kHeightPixels = 64;  // 960 twips

  explicit QtProgress(QWidget* mainWindow = nullptr);
  ~QtProgress() override;
  void SetMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

  void Open() override;
  void SetLabel(const std::string& text) override;
  void SetMaximum(int maximum) override;
  void SetValue(int value) override;
  void OfferCancel(std::function<void()> onCancel) override;
  void Close() override;

  // The window while it is open (null otherwise); for tests and the desktop layer.
  QDialog* Window() const { return window_.get(); }
  QProgressBar* Bar() const { return bar_; }
  QLabel* Label() const { return label_; }
  // The 中止 button while a stop is offered (null otherwise).
  QPushButton* CancelButton() const { return cancel_; }

 private:
  QWidget* mainWindow_;
  std::unique_ptr<QDialog> window_;
  QProgressBar* bar_ = nullptr;
  QLabel* label_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QShortcut* escape_ = nullptr;
  std::function<void()> onCancel_;
};

}  // namespace tw
