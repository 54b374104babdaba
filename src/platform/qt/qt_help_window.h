#pragma once
// The program's help window: the bundled help pages (HTML in Japanese) shown inside the program,
// so that help works without a browser. Links between the pages and to their anchors are
// followed in the window; links to the web (http, https, mailto) go to the desktop's browser or
// mail program. What cannot be shown or opened is said in a message, never passed over silently.
// The window is the same for every request: a second request shows its page in it and raises it.
#include <QMainWindow>
#include <QString>
#include <QUrl>
#include <functional>
#include <string>

class QAction;
class QTextBrowser;

namespace tw {

class Dialogs;

// Hands a web address to the desktop and says so when that fails.
using WebOpener = std::function<void(const std::string& address)>;

// Where a link of a help page leads.
enum class HelpLink {
  Page,     // a page (or an anchor) inside the help folder: shown in the window
  Web,      // an http, https or mailto address: handed to the desktop
  Refused,  // anything else (another scheme, a file outside the help folder): refused
};

// What a link on a page shown from current is, the help pages being those in helpFolder (an
// absolute folder). target is the link resolved against the current page.
HelpLink ClassifyHelpLink(const QUrl& link, const QUrl& current, const QString& helpFolder, QUrl* target);

// The messages of the help window.
std::string HelpPageMissingMessage(const std::string& file);
std::string HelpLinkRefusedMessage(const std::string& address);

class HelpWindow : public QMainWindow {
 public:
  // helpFolder holds the pages; dialogs must outlive the window.
  HelpWindow(const QString& helpFolder, WebOpener openWeb, Dialogs& dialogs, QWidget* parent = nullptr);

  // Shows a page of the help folder ("index.html", "keywords.html#ka"). False, with a message,
  // when the page is not there; the window then keeps what it showed.
  bool ShowPage(const QString& page);
  // Follows a link of the shown page as a click on it does.
  void FollowLink(const QUrl& link);

  QTextBrowser* Browser() const { return browser_; }
  // The page shown (a file: URL, with its anchor), empty before the first.
  QUrl Current() const;
  QAction* BackAction() const { return back_; }
  QAction* ForwardAction() const { return forward_; }

 private:
  bool ShowUrl(const QUrl& url);

  QString folder_;
  WebOpener openWeb_;
  Dialogs& dialogs_;
  QTextBrowser* browser_ = nullptr;
  QAction* back_ = nullptr;
  QAction* forward_ = nullptr;
};

}  // namespace tw
