/*
 * Opens help pages in a single HelpWindow that is made on the first request and reused after that.
 */
#include "platform/qt/qt_help_viewer.h"

#include "platform/qt/qt_text.h"

namespace tw {

QtHelpViewer::QtHelpViewer(std::filesystem::path helpFolder, Dialogs& dialogs, WebOpener openWeb)
    : folder_(std::move(helpFolder)), dialogs_(dialogs), openWeb_(std::move(openWeb)) {}

QtHelpViewer::~QtHelpViewer() = default;

void QtHelpViewer::Show(const char* page) {
  // The window gets an absolute folder, so it does not depend on the working folder at later
  // calls.
  if (!window_)
    window_ = std::make_unique<HelpWindow>(Q(std::filesystem::absolute(folder_).string()), openWeb_, dialogs_);
  // When the page is missing, the window has already said so and is not brought up.
  if (!window_->ShowPage(page)) return;
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void QtHelpViewer::ShowContents() { Show("index.html"); }

void QtHelpViewer::ShowKeywordIndex() { Show("keywords.html"); }

void QtHelpViewer::Close() {
  if (window_) window_->close();
}

}  // namespace tw
