// The help window on the bundled help pages: it opens on the contents or the keyword index,
// follows the links between the pages and their anchors, hands web links to the desktop, and
// says what it cannot show or open.
#include <QAction>
#include <QApplication>
#include <QTextBrowser>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/fake/fake_dialogs.h"
#include "platform/qt/qt_help_viewer.h"
#include "platform/qt/qt_help_window.h"
#include "platform/qt/qt_text.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The help pages in the source tree, located through the TW_SOURCE_DIR macro.
const fs::path kHelp = fs::path(TW_SOURCE_DIR) / "docs" / "help";

// Builds the file URL of a page in a folder, the form in which the viewer reports its current
// address.
QUrl Page(const fs::path& folder, const std::string& page) { return QUrl::fromLocalFile(Q((folder / page).string())); }

TEST(HelpLinks, PagesStayInsideWebLinksGoOutAndTheRestIsRefused) {
  const QString folder = Q(kHelp.string());
  const QUrl current = Page(kHelp, "index.html");
  // Each case gives a link as a page would hold it, the kind ClassifyHelpLink must report and the
  // resolved target it must fill in. Links resolve against index.html, so "#windows" becomes
  // index.html#windows, while "../../CMakeLists.txt" climbs two folders out of the help folder and
  // is refused although it is a local file.
  const struct {
    const char* link;
    HelpLink kind;
    QUrl target;
  } cases[] = {
      {"settings_dialog.html", HelpLink::Page, Page(kHelp, "settings_dialog.html")},
      {"settings_dialog.html#option-tab", HelpLink::Page,
       QUrl(Page(kHelp, "settings_dialog.html").toString() + "#option-tab")},
      {"#windows", HelpLink::Page, QUrl(current.toString() + "#windows")},
      {"https://www.jra.go.jp/", HelpLink::Web, QUrl("https://www.jra.go.jp/")},
      {"HTTP://example.org/a", HelpLink::Web, QUrl("HTTP://example.org/a")},
      {"mailto:support@tarnwick.example.org", HelpLink::Web, QUrl("mailto:support@tarnwick.example.org")},
      {"../../CMakeLists.txt", HelpLink::Refused, Page(kHelp.parent_path().parent_path(), "CMakeLists.txt")},
      {"file:///etc/passwd", HelpLink::Refused, QUrl("file:///etc/passwd")},
      {"javascript:alert(1)", HelpLink::Refused, QUrl("javascript:alert(1)")},
      {"ftp://example.org/", HelpLink::Refused, QUrl("ftp://example.org/")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    QUrl target;
    // The resolved address comes back through the last argument, and it is checked for refused
    // links too.
    EXPECT_EQ(ClassifyHelpLink(QUrl(c.link), current, folder, &target), c.kind);
    // Both sides are normalized, so ".." segments compare equal to the path they resolve to.
    EXPECT_EQ(target.adjusted(QUrl::NormalizePathSegments), c.target.adjusted(QUrl::NormalizePathSegments));
  }
}

// Each test gets one viewer over the bundled pages: messages land in FakeDialogs and desktop opens
// are only recorded in opened_.
class HelpViewerTest : public ::testing::Test {
 protected:
  FakeDialogs dialogs_;
  std::vector<std::string> opened_;  // the addresses handed to the desktop
  // help_ is declared last so that dialogs_ and opened_, which it is given, are built before it.
  QtHelpViewer help_{kHelp, dialogs_, [this](const std::string& address) { opened_.push_back(address); }};

  QUrl Shown() const { return help_.Window()->Current(); }
};

TEST_F(HelpViewerTest, ContentsOpenInTheHelpWindowAndItsLinksAreFollowed) {
  // The window is only made on the first request.
  EXPECT_EQ(help_.Window(), nullptr);
  help_.ShowContents();
  HelpWindow* window = help_.Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(Shown(), Page(kHelp, "index.html"));
  EXPECT_EQ(window->windowTitle(), "Tarnwick ヘルプ 目次");
  EXPECT_NE(window->Browser()->toPlainText().indexOf("はじめに"), -1);

  // A click on a link to another page, then on one to an anchor of it.
  emit window->Browser()->anchorClicked(QUrl("settings_dialog.html"));
  EXPECT_EQ(Shown(), Page(kHelp, "settings_dialog.html"));
  EXPECT_EQ(window->windowTitle(), "フォルダ設定（初期設定） - Tarnwick ヘルプ");
  emit window->Browser()->anchorClicked(QUrl("#option-tab"));
  EXPECT_EQ(Shown().fragment(), "option-tab");
  // An anchor link keeps the page and changes only the fragment.
  EXPECT_EQ(Shown().adjusted(QUrl::RemoveFragment), Page(kHelp, "settings_dialog.html"));
  // Back through them.
  ASSERT_TRUE(window->BackAction()->isEnabled());
  // Two steps back: from the anchor to the page, then to index.html.
  window->BackAction()->trigger();
  window->BackAction()->trigger();
  EXPECT_EQ(Shown(), Page(kHelp, "index.html"));
  EXPECT_TRUE(window->ForwardAction()->isEnabled());

  // The keyword index in the same window.
  help_.ShowKeywordIndex();
  // A second request reuses the same window.
  EXPECT_EQ(help_.Window(), window);
  EXPECT_EQ(Shown(), Page(kHelp, "keywords.html"));
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(opened_.empty());

  help_.Close();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(HelpViewerTest, WebLinksGoToTheDesktopAndOthersAreRefusedWithAMessage) {
  help_.ShowContents();
  HelpWindow* window = help_.Window();
  ASSERT_NE(window, nullptr);
  // Web and mail links go to the open callback in the order followed, and the page shown does not
  // change.
  window->FollowLink(QUrl("https://www.jra.go.jp/index.html"));
  window->FollowLink(QUrl("mailto:support@tarnwick.example.org"));
  EXPECT_EQ(opened_,
            (std::vector<std::string>{"https://www.jra.go.jp/index.html", "mailto:support@tarnwick.example.org"}));
  EXPECT_EQ(Shown(), Page(kHelp, "index.html"));
  EXPECT_TRUE(dialogs_.messages.empty());

  for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "../../CMakeLists.txt"}) {
    SCOPED_TRACE(link);
    dialogs_.messages.clear();
    window->FollowLink(QUrl(link));
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    // rfind at position 0 checks that the message starts with this sentence; more text may follow
    // it.
    EXPECT_EQ(dialogs_.messages[0].text.rfind("このリンクはヘルプのページではないため開けません。", 0), 0u);
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(Shown(), Page(kHelp, "index.html"));
  }
  // The refused links added nothing to the two desktop opens.
  EXPECT_EQ(opened_.size(), 2u);
}

TEST(HelpViewer, AMissingPageOrFolderIsSaidInAMessage) {
  // A throwaway folder holding one index page whose only link points at a page that does not
  // exist.
  char pattern[] = "/tmp/tw-help-XXXXXX";
  const fs::path folder = ::mkdtemp(pattern);
  std::ofstream(folder / "index.html") << "<html><head><title>t</title></head><body>"
                                          "<a href=\"gone.html\">gone</a></body></html>";
  FakeDialogs dialogs;
  {
    // An empty callback, since this test follows no web links.
    QtHelpViewer help(folder, dialogs, {});
    help.ShowContents();
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_TRUE(dialogs.messages.empty());
    help.Window()->FollowLink(QUrl("gone.html"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The message names the full path of the missing page, and the window stays on index.html.
    EXPECT_EQ(dialogs.messages[0].text, HelpPageMissingMessage((folder / "gone.html").string()));
    EXPECT_EQ(help.Window()->Current(), Page(folder, "index.html"));
    // No keyword index in this folder.
    help.ShowKeywordIndex();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, HelpPageMissingMessage((folder / "keywords.html").string()));
  }
  {
    dialogs.messages.clear();
    // A help folder that does not exist: the contents page is reported missing.
    QtHelpViewer help(folder / "missing", dialogs, {});
    help.ShowContents();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, HelpPageMissingMessage((folder / "missing" / "index.html").string()));
    // Either no window was made or it is not showing.
    EXPECT_TRUE(help.Window() == nullptr || !help.Window()->isVisible());
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tw
