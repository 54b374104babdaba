#include "app/desktop/kit/print_grid.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <optional>

#include "app/desktop/kit/grid_painter.h"
#include "app/desktop/kit/grid_style.h"
#include "app/desktop/kit/grid_view.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_text.h"
#include "windows/print/fit_picture.h"

namespace tw {
namespace {

// The title line's font size, in points at zoom 100.
constexpr double kTitlePoints = 12;

// The error numbers of a failed print: the printer could not be opened or it failed while
// printing (kPrinterError), or there is no usable printer (kNoPrinterInfo).
constexpr int kPrinterError = 482;
constexpr int kNoPrinterInfo = 484;

struct PrintFailure {
  int number = 0;
  std::string description;
};

std::string OutputNote(const QPrinter& printer) {
  const QString file = printer.outputFileName();
  return file.isEmpty() ? std::string() : " (" + S(file) + ")";
}

// The page itself, on a printer the choice has set up.
std::optional<PrintFailure> PrintPage(QPrinter& printer, const GridView& grid, const std::string& title, int zoom) {
  if (!printer.isValid()) return PrintFailure{kNoPrinterInfo, "プリンタの情報を取得できません。" + OutputNote(printer)};
  QPainter painter;
  if (!painter.begin(&printer)) return PrintFailure{kPrinterError, "プリンタ エラーです。" + OutputNote(printer)};
  // The zoom scales everything drawn, title and picture alike: the page is laid out on the
  // printable area at full size, and at 75 it takes three quarters of its width and height from
  // the printable area's top-left corner (the painter's origin).
  const double scale = zoom / 100.0;
  painter.scale(scale, scale);
  const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
  const double pageWidth = printable.width();
  const double pageHeight = printable.height();

  painter.setFont(GridFont(kTitlePoints));
  painter.setPen(Qt::black);
  const QFontMetricsF metrics(painter.font(), &printer);
  painter.drawText(QPointF(0, metrics.ascent()), Q(title));
  // The grid starts half a line below the title.
  const double top = metrics.height() * 1.5;

  const QPicture picture = GridPicture(grid);
  const QRect bounds = picture.boundingRect();
  const PrintRect fit = FitPicture({static_cast<double>(bounds.width()), static_cast<double>(bounds.height())},
                                   {pageWidth, pageHeight - top});
  if (fit.width > 0 && fit.height > 0) {
    painter.save();
    painter.translate(fit.x, top + fit.y);
    // A picture plays itself larger by the device's resolution over its own (so that its fonts
    // keep their size to its lines); the fitted size already says how large it is to be.
    painter.scale(fit.width / bounds.width() * picture.logicalDpiX() / printer.logicalDpiX(),
                  fit.height / bounds.height() * picture.logicalDpiY() / printer.logicalDpiY());
    painter.drawPicture(0, 0, picture);
    painter.restore();
  }
  if (!painter.end() || printer.printerState() == QPrinter::Error)
    return PrintFailure{kPrinterError, "プリンタ エラーです。" + OutputNote(printer)};
  return std::nullopt;
}

}  // namespace

QPicture GridPicture(const GridView& grid) {
  const GridGeometry& geometry = grid.Geometry();
  const QSize size(geometry.TotalWidth(), geometry.TotalHeight());
  QPicture picture;
  QPainter painter(&picture);
  PaintGrid(painter, geometry, grid.Adapter(), size, QPoint(0, 0), false);
  painter.end();
  picture.setBoundingRect(QRect(QPoint(0, 0), size));
  return picture;
}

QString PrintFileSuggestion(const QString& title, const QString& documentsFolder, const QString& homeFolder) {
  QString name;
  for (const QChar c : title.trimmed())
    name += c == '/' || c == '\\' || c.category() == QChar::Other_Control ? QChar('_') : c;
  if (name.isEmpty() || name.startsWith('.')) name.prepend("Tarnwick");
  const QString folder =
      !documentsFolder.isEmpty() && QFileInfo(documentsFolder).isDir() ? documentsFolder : homeFolder;
  return QDir(folder).filePath(name + ".pdf");
}

PrinterChoice PrintDialogChoice(QWidget* parent) {
  return [parent](QPrinter& printer) {
    // The dialog shows the file's name for printing to a file; the printer stays the default one.
    printer.setOutputFileName(PrintFileSuggestion(
        printer.docName(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()));
    printer.setOutputFormat(QPrinter::NativeFormat);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  };
}

PrinterChoice PdfFileChoice(const std::string& path) {
  return [path](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Q(path));
    return true;
  };
}

bool PrintGrid(const GridView& grid, const std::string& title, int orientation, int zoom, Dialogs& dialogs,
               const PrinterChoice& choose) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(Q(title));
  printer.setPageOrientation(orientation == kPrintLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!choose || !choose(printer)) return false;
  const std::optional<PrintFailure> failure = PrintPage(printer, grid, title, zoom >= 1 ? zoom : 100);
  if (!failure) return true;
  dialogs.ShowMessage("Print Err " + std::to_string(failure->number) + " " + failure->description, "",
                      MessageIcon::Warning, MessageButtons::Ok);
  return false;
}

void PrintGrid(QWidget* parent, const GridView& grid, const std::string& title, int orientation, int zoom,
               Dialogs& dialogs) {
  PrintGrid(grid, title, orientation, zoom, dialogs, PrintDialogChoice(parent));
}

}  // namespace tw
