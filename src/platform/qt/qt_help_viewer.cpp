#include "platform/qt/qt_help_viewer.h"

#include <QUrl>

#include "platform/qt/qt_text.h"

namespace tw {

std::string QtHelpViewer::PageUrl(const std::string& page) const {
  return S(QUrl::fromLocalFile(Q(std::filesystem::absolute(folder_ / page).string())).toString(QUrl::FullyEncoded));
}

void QtHelpViewer::ShowContents() { shell_.OpenUrl(PageUrl("index.html")); }

void QtHelpViewer::ShowKeywordIndex() { shell_.OpenUrl(PageUrl("keywords.html")); }

}  // namespace tw
