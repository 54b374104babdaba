#pragma once
// The help pages (HTML in Japanese) opened in the default browser.
#include <filesystem>

#include "platform/help_viewer.h"
#include "platform/shell.h"

namespace tw {

class QtHelpViewer : public HelpViewer {
 public:
  // helpFolder holds index.html (contents) and keywords.html (keyword index).
  QtHelpViewer(std::filesystem::path helpFolder, Shell& shell) : folder_(std::move(helpFolder)), shell_(shell) {}

  void ShowContents() override;
  void ShowKeywordIndex() override;
  // The pages belong to the browser once shown; there is nothing to close.
  void Close() override {}

  // file:// address of a page in the help folder.
  std::string PageUrl(const std::string& page) const;

 private:
  std::filesystem::path folder_;
  Shell& shell_;
};

}  // namespace tw
