/*
 * Shows the help pages in a window of its own and decides where each clicked link may go.
 * ClassifyHelpLink sorts a link into a web address, a page inside the help folder or something
 * refused. FollowLink uses it to show the page, hand the address to openWeb_ or show a message.
 * ShowPage and ShowUrl check that the file exists before the browser loads it, so a missing page
 * brings a message and leaves the current page as it was.
 */
#include "platform/qt/qt_help_window.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QToolBar>

#include "platform/dialogs.h"
#include "platform/qt/qt_text.h"

namespace tw {
namespace {

const char* const kTitle = "Tarnwick ヘルプ";

// The added '/' stops a folder such as "/h2" from matching "/h", and the folder itself does not
// count as inside.
bool IsInside(const QString& file, const QString& folder) {
  const QString cleanFolder = QDir::cleanPath(folder);
  return QDir::cleanPath(file).startsWith(cleanFolder + '/');
}

}  // namespace

HelpLink ClassifyHelpLink(const QUrl& link, const QUrl& current, const QString& helpFolder, QUrl* target) {
  const QString scheme = link.scheme().toLower();
  // Web addresses are passed on as they are, without being resolved.
  if (scheme == "http" || scheme == "https" || scheme == "mailto") {
    if (target) *target = link;
    return HelpLink::Web;
  }
  // Before any page is shown, relative links resolve against index.html in the help folder.
  const QUrl base = current.isValid() && !current.isEmpty()
                        ? current
                        : QUrl::fromLocalFile(QDir(helpFolder).absoluteFilePath("index.html"));
  const QUrl resolved = base.resolved(link);
  if (target) *target = resolved;
  // A scheme such as ftp is refused even when it points somewhere that could be resolved.
  if (!scheme.isEmpty() && scheme != "file") return HelpLink::Refused;
  if (!resolved.isLocalFile() || !IsInside(resolved.toLocalFile(), QDir(helpFolder).absolutePath()))
    return HelpLink::Refused;
  return HelpLink::Page;
}

std::string HelpPageMissingMessage(const std::string& file) { return "ヘルプのページが見つかりません。\n" + file; }

std::string HelpLinkRefusedMessage(const std::string& address) {
  return "このリンクはヘルプのページではないため開けません。\n" + address;
}

HelpWindow::HelpWindow(const QString& helpFolder, WebOpener openWeb, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), folder_(QDir(helpFolder).absolutePath()), openWeb_(std::move(openWeb)), dialogs_(dialogs) {
  setObjectName("frmHelp");
  setWindowTitle(QString::fromUtf8(kTitle));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName("HelpBrowser");
  // Every link comes to FollowLink, which decides where it may go.
  browser_->setOpenLinks(false);
  browser_->setOpenExternalLinks(false);
  setCentralWidget(browser_);

  auto* bar = addToolBar(QString::fromUtf8("ヘルプ"));
  bar->setObjectName("HelpToolbar");
  bar->setMovable(false);
  // The browser's own history drives these actions; the connections below enable each action only
  // while there is a page to go to.
  back_ = bar->addAction(QString::fromUtf8("戻る"), browser_, &QTextBrowser::backward);
  back_->setShortcut(QKeySequence::Back);
  forward_ = bar->addAction(QString::fromUtf8("進む"), browser_, &QTextBrowser::forward);
  forward_->setShortcut(QKeySequence::Forward);
  bar->addSeparator();
  bar->addAction(QString::fromUtf8("目次"), this, [this] { ShowPage("index.html"); });
  bar->addAction(QString::fromUtf8("キーワード一覧"), this, [this] { ShowPage("keywords.html"); });
  back_->setEnabled(false);
  forward_->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { FollowLink(link); });
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    const QString page = browser_->documentTitle();
    setWindowTitle(page.isEmpty() ? QString::fromUtf8(kTitle) : page);
  });

  // A reading width of about 60 characters of the pages' text, as high as the screen allows.
  const QSize wanted(fontMetrics().horizontalAdvance(QString(60, QChar(0x3042))) + 60, 640);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The window is limited to 90% of the available screen. For example, an available area of
  // 1920x1040 caps the window at 1728x936, so the 640 height fits as it is.
  resize(screen != nullptr ? wanted.boundedTo(screen->availableGeometry().size() * 9 / 10) : wanted);
}

QUrl HelpWindow::Current() const { return browser_->source(); }

bool HelpWindow::ShowPage(const QString& page) {
  return ShowUrl(QUrl::fromLocalFile(folder_ + '/').resolved(QUrl(page)));
}

bool HelpWindow::ShowUrl(const QUrl& url) {
  // toLocalFile leaves out the anchor, so a page with "#ka" is still checked as a file.
  const QString file = url.toLocalFile();
  if (!QFileInfo(file).isFile()) {
    dialogs_.ShowMessage(HelpPageMissingMessage(S(QDir::toNativeSeparators(file))), "", MessageIcon::Warning,
                         MessageButtons::Ok);
    return false;
  }
  // The search path lets the browser find images and other relative resources of the pages.
  browser_->setSearchPaths({folder_});
  browser_->setSource(url);
  return true;
}

void HelpWindow::FollowLink(const QUrl& link) {
  QUrl target;
  // target is filled for every result, but only Page and Web use it; the refused message shows the
  // link as it was clicked.
  switch (ClassifyHelpLink(link, Current(), folder_, &target)) {
    case HelpLink::Page:
      ShowUrl(target);
      break;
    case HelpLink::Web:
      if (openWeb_) openWeb_(S(target.toString(QUrl::FullyEncoded)));
      break;
    case HelpLink::Refused:
      dialogs_.ShowMessage(HelpLinkRefusedMessage(S(link.toDisplayString())), "", MessageIcon::Warning,
                           MessageButtons::Ok);
      break;
  }
}

}  // namespace tw
