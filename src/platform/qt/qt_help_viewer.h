#pragma once
// The help pages (HTML in Japanese) shown in the program's own help window (HelpWindow), made on
// the first request; links to the web go to the desktop through openWeb.
#include <filesystem>
#include <memory>

#include "platform/help_viewer.h"
#include "platform/qt/qt_help_window.h"

namespace tw {

class Dialogs;

class QtHelpViewer : public HelpViewer {
 public:
  // helpFolder holds index.html (contents) and keywords.html (keyword index); dialogs must
  // outlive the viewer.
  QtHelpViewer(std::filesystem::path helpFolder, Dialogs& dialogs, WebOpener openWeb);
  ~QtHelpViewer() override;

  void ShowContents() override;
  void ShowKeywordIndex() override;
  // Closes the help window.
  void Close() override;

  // The help window, null before the first request.
  HelpWindow* Window() const { return window_.get(); }

 private:
  void Show(const char* page);

  std::filesystem::path folder_;
  Dialogs& dialogs_;
  WebOpener openWeb_;
  std::unique_ptr<HelpWindow> window_;
};

}  // namespace tw
