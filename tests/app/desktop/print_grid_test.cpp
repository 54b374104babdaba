// Printing a window's grid to a PDF file, the page looked at through pdftoppm and pdftotext: the
// race card of the demo day, from its 印刷 menu and through PrintGrid directly.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QStandardPaths>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/desktop/demo_day_session.h"
#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/print_grid.h"
#include "run_program.h"
#include "windows/print/print_title.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// What a printed page shows, in the pixels of a 50 dpi rendering.
struct Ink {
  QSize page;
  QRect title;           // the first band of ink from the top
  QRect body;            // everything inked below it
  double bodyShare = 0;  // the share of non-white pixels inside body
};

bool Inked(QRgb pixel) { return qRed(pixel) < 200 || qGreen(pixel) < 200 || qBlue(pixel) < 200; }
bool NotWhite(QRgb pixel) { return qRed(pixel) < 250 || qGreen(pixel) < 250 || qBlue(pixel) < 250; }

Ink LookAt(const QImage& image) {
  Ink ink;
  ink.page = image.size();
  std::vector<bool> rowInked(static_cast<std::size_t>(image.height()), false);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width() && !rowInked[static_cast<std::size_t>(y)]; ++x)
      rowInked[static_cast<std::size_t>(y)] = Inked(image.pixel(x, y));
  int y = 0;
  while (y < image.height() && !rowInked[static_cast<std::size_t>(y)]) ++y;
  const int titleTop = y;
  while (y < image.height() && rowInked[static_cast<std::size_t>(y)]) ++y;
  const int titleBottom = y;
  while (y < image.height() && !rowInked[static_cast<std::size_t>(y)]) ++y;
  const int bodyTop = y;
  int bodyBottom = image.height();
  while (bodyBottom > bodyTop && !rowInked[static_cast<std::size_t>(bodyBottom - 1)]) --bodyBottom;
  auto columns = [&](int top, int bottom) {
    int left = image.width();
    int right = -1;
    for (int yy = top; yy < bottom; ++yy)
      for (int x = 0; x < image.width(); ++x)
        if (Inked(image.pixel(x, yy))) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right < 0 ? QRect() : QRect(left, top, right - left + 1, bottom - top);
  };
  ink.title = columns(titleTop, titleBottom);
  ink.body = columns(bodyTop, bodyBottom);
  if (!ink.body.isEmpty()) {
    long marked = 0;
    for (int yy = ink.body.top(); yy <= ink.body.bottom(); ++yy)
      for (int x = ink.body.left(); x <= ink.body.right(); ++x) marked += NotWhite(image.pixel(x, yy)) ? 1 : 0;
    ink.bodyShare = static_cast<double>(marked) / (static_cast<double>(ink.body.width()) * ink.body.height());
  }
  return ink;
}

class PrintGridTest : public DemoDaySession {
 protected:
  void SetUp() override {
    StartOnDemoDay("tw_print");
    out_ = home_ / "out";
    fs::create_directories(out_);
    pdftoppm_ = QStandardPaths::findExecutable("pdftoppm").toStdString();
    pdftotext_ = QStandardPaths::findExecutable("pdftotext").toStdString();
    ASSERT_FALSE(pdftoppm_.empty()) << "pdftoppm (poppler-utils) is needed to look at printed pages";
    ASSERT_FALSE(pdftotext_.empty());
  }

  RaceCardWindow* RaceCard(int race) {
    ChooseMeeting(1);
    RaceCardWindow* window = ChooseRace(race);
    if (window != nullptr) QApplication::processEvents();
    return window;
  }

  // The first page of a PDF at 50 dpi.
  QImage Page(const fs::path& pdf) {
    const fs::path prefix = pdf.parent_path() / pdf.stem();
    const fs::path log = out_ / "pdftoppm.log";
    EXPECT_EQ(testing::RunProgram({pdftoppm_, "-png", "-r", "50", "-singlefile", pdf.string(), prefix.string()}, log),
              0);
    return QImage(QString::fromStdString(prefix.string() + ".png")).convertToFormat(QImage::Format_RGB32);
  }
  std::string Text(const fs::path& pdf) {
    const fs::path text = out_ / "page.txt";
    EXPECT_EQ(testing::RunProgram({pdftotext_, pdf.string(), text.string()}, out_ / "pdftotext.log"), 0);
    return testing::ReadAll(text);
  }

  fs::path out_;
  std::string pdftoppm_;
  std::string pdftotext_;
};

TEST_F(PrintGridTest, TheRaceCardsPrintMenuPrintsTheWholeGridUnderTheTitle) {
  RaceCardWindow* window = RaceCard(11);
  ASSERT_NE(window, nullptr);
  const RaceState& race = session_.MainModel()->Race();
  ASSERT_TRUE(race.WakLoaded);
  // Only a corner of the grid is in view: the page still shows all of it.
  window->Grid()->resize(120, 60);
  QApplication::processEvents();
  const fs::path pdf = out_ / "card.pdf";
  window->SetPrinterChoice(PdfFileChoice(pdf.string()));
  QAction* print = window->CommandAction(RaceCardCommand::Print);
  ASSERT_NE(print, nullptr);
  ASSERT_TRUE(print->isEnabled());
  print->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(platform_.dialogs.messages.empty());
  ASSERT_TRUE(fs::exists(pdf));

  // The title line and every runner's name are on the page as text, in Japanese.
  const std::string title = PrintTitle(race);
  ASSERT_FALSE(title.empty());
  const std::string text = Text(pdf);
  EXPECT_NE(text.find(title), std::string::npos) << text;
  const GridModel& grid = window->Grid()->Grid();
  for (int row = 1; row <= grid.DataRowCount(); ++row)
    EXPECT_NE(text.find(grid.Text(row, 4)), std::string::npos) << "row " << row << ": " << grid.Text(row, 4);

  const QImage image = Page(pdf);
  ASSERT_FALSE(image.isNull());
  const Ink ink = LookAt(image);
  EXPECT_LT(ink.page.width(), ink.page.height());  // portrait
  // One short line of title at the top, ink in it.
  ASSERT_FALSE(ink.title.isEmpty());
  EXPECT_LT(ink.title.top(), ink.page.height() / 10);
  EXPECT_LT(ink.title.height(), ink.page.height() / 30);
  EXPECT_GT(ink.title.width(), ink.page.width() / 10);
  // The grid below: as wide as the printable area (the card is wider than a portrait page), its
  // height in the grid's proportions, and mostly coloured cells and lines.
  ASSERT_FALSE(ink.body.isEmpty());
  EXPECT_GT(ink.body.top(), ink.title.bottom());
  EXPECT_GT(ink.body.width(), ink.page.width() * 8 / 10);
  const GridGeometry& geometry = window->Grid()->Geometry();
  const double ratio = static_cast<double>(geometry.TotalWidth()) / geometry.TotalHeight();
  EXPECT_NEAR(static_cast<double>(ink.body.width()) / ink.body.height(), ratio, ratio * 0.08);
  EXPECT_GT(ink.bodyShare, 0.3);
}

TEST_F(PrintGridTest, LandscapeTurnsThePageAndZoomShrinksAllOfIt) {
  RaceCardWindow* window = RaceCard(10);
  ASSERT_NE(window, nullptr);
  const std::string title = PrintTitle(session_.MainModel()->Race());
  struct Printed {
    Ink ink;
  };
  auto print = [&](const char* name, int orientation, int zoom) {
    const fs::path pdf = out_ / name;
    EXPECT_TRUE(PrintGrid(*window->Grid(), title, orientation, zoom, platform_.dialogs, PdfFileChoice(pdf.string())));
    return LookAt(Page(pdf));
  };
  const Ink portrait = print("portrait.pdf", kPrintPortrait, 100);
  const Ink landscape = print("landscape.pdf", kPrintLandscape, 100);
  const Ink small = print("landscape75.pdf", kPrintLandscape, 75);
  EXPECT_TRUE(platform_.dialogs.messages.empty());

  EXPECT_LT(portrait.page.width(), portrait.page.height());
  EXPECT_GT(landscape.page.width(), landscape.page.height());
  EXPECT_EQ(small.page, landscape.page);
  for (const Ink* ink : {&portrait, &landscape, &small}) {
    EXPECT_FALSE(ink->title.isEmpty());
    EXPECT_GT(ink->bodyShare, 0.3);
  }
  // A landscape page is wider: the same grid is drawn larger.
  EXPECT_GT(landscape.body.width(), portrait.body.width());
  // Zoom 75: the title and the grid both shrink to about three quarters, from the same corner.
  EXPECT_NEAR(static_cast<double>(small.body.width()) / landscape.body.width(), 0.75, 0.04);
  EXPECT_NEAR(static_cast<double>(small.body.height()) / landscape.body.height(), 0.75, 0.06);
  EXPECT_LT(small.title.height(), landscape.title.height());
  EXPECT_LT(small.title.width(), landscape.title.width());
  EXPECT_NEAR(small.title.left(), landscape.title.left(), 2);
  EXPECT_NEAR(small.title.top(), landscape.title.top(), 2);
}

TEST_F(PrintGridTest, ACancelledChoicePrintsNothingAndSaysNothing) {
  RaceCardWindow* window = RaceCard(11);
  ASSERT_NE(window, nullptr);
  QPageLayout::Orientation asked = QPageLayout::Portrait;
  const bool printed = PrintGrid(*window->Grid(), "t", kPrintLandscape, 75, platform_.dialogs, [&](QPrinter& printer) {
    asked = printer.pageLayout().orientation();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((out_ / "cancelled.pdf").string()));
    return false;
  });
  EXPECT_FALSE(printed);
  EXPECT_EQ(asked, QPageLayout::Landscape);  // the dialog opens on the caller's orientation
  EXPECT_FALSE(fs::exists(out_ / "cancelled.pdf"));
  EXPECT_TRUE(platform_.dialogs.messages.empty());
}

TEST_F(PrintGridTest, ThePrintDialogOpensOnPortraitAndItsCancelPrintsNothing) {
  RaceCardWindow* window = RaceCard(11);
  ASSERT_NE(window, nullptr);
  // The user cancels the print dialog as soon as it is up.
  bool seen = false;
  QPageLayout::Orientation shown = QPageLayout::Landscape;
  QString file;  // the file the dialog offers for printing to PDF
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      seen = true;
      shown = dialog->printer()->pageLayout().orientation();
      if (auto* name = dialog->findChild<QLineEdit*>("filename")) file = name->text();
      dialog->reject();
    }
  });
  closer.start(0);
  window->CommandAction(RaceCardCommand::Print)->trigger();
  closer.stop();
  EXPECT_TRUE(seen);
  EXPECT_EQ(shown, QPageLayout::Portrait);
  EXPECT_TRUE(platform_.dialogs.messages.empty());
  // Named after the race, in the documents folder: not "print.pdf" in the home folder.
  const QString title = QString::fromStdString(PrintTitle(session_.MainModel()->Race()));
  ASSERT_FALSE(title.isEmpty());
  EXPECT_EQ(
      file.toStdString(),
      PrintFileSuggestion(title, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath())
          .toStdString());
  EXPECT_TRUE(file.endsWith("/" + title + ".pdf")) << file.toStdString();
}

TEST(PrintFileSuggestion, NamedAfterTheTitleInTheDocumentsFolder) {
  char pattern[] = "/tmp/tw-print-name-XXXXXX";
  const fs::path home = ::mkdtemp(pattern);
  fs::create_directories(home / "書類");
  const QString documents = QString::fromStdString((home / "書類").string());
  const QString homeFolder = QString::fromStdString(home.string());
  const struct {
    const char* title;
    QString documents;
    QString expected;  // below home
  } cases[] = {
      {"東京 11R 毎日王冠", documents, "書類/東京 11R 毎日王冠.pdf"},
      {"  京都 1R 未勝利  ", documents, "書類/京都 1R 未勝利.pdf"},
      {"a/b\\c\td", documents, "書類/a_b_c_d.pdf"},
      {"", documents, "書類/Tarnwick.pdf"},
      {"..", documents, "書類/Tarnwick...pdf"},
      // No documents folder: the home folder.
      {"東京 11R", QString::fromStdString((home / "Documents").string()), "東京 11R.pdf"},
      {"東京 11R", QString(), "東京 11R.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(PrintFileSuggestion(QString::fromUtf8(c.title), c.documents, homeFolder).toStdString(),
              (home / c.expected.toStdString()).string());
  }
  fs::remove_all(home);
}

TEST_F(PrintGridTest, AFailedPrintSaysPrintErrWithAWarning) {
  RaceCardWindow* window = RaceCard(11);
  ASSERT_NE(window, nullptr);
  const fs::path unwritable = out_ / "no-such-folder" / "card.pdf";
  window->SetPrinterChoice(PdfFileChoice(unwritable.string()));
  window->CommandAction(RaceCardCommand::Print)->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(fs::exists(unwritable));
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  const MessageCall& message = platform_.dialogs.messages[0];
  EXPECT_EQ(message.text.rfind("Print Err 482 ", 0), 0u) << message.text;
  EXPECT_GT(message.text.size(), std::string("Print Err 482 ").size());
  EXPECT_EQ(message.icon, MessageIcon::Warning);
  EXPECT_EQ(message.buttons, MessageButtons::Ok);
}

}  // namespace
}  // namespace tw
