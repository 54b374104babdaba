#pragma once
// Prints one window's grid on one page: a title line naming the race at the top of the page, and
// below it a picture of the grid's whole content (every row and column, drawn as the grid view
// draws them, whatever part is scrolled into view), as large as the page allows with its
// proportions kept. A zoom below 100 shrinks the whole page, title and picture alike.
//
// Where the page goes is chosen first: the print dialog (the usual way), or a PDF file named by
// the caller (no dialog; how the tests and the screenshots print). A cancelled choice prints
// nothing and shows nothing; a failure after it is reported once with "Print Err ", the error
// number, a blank and its description, with a warning icon.
#include <QPicture>
#include <QPrinter>
#include <functional>
#include <string>

class QWidget;

namespace tw {

class Dialogs;
class GridView;

inline constexpr int kPrintPortrait = 0;
inline constexpr int kPrintLandscape = 1;

// Chooses the printer of a page. It gets a high-resolution printer already turned to the page's
// orientation and may change any of its settings; false cancels the print.
using PrinterChoice = std::function<bool(QPrinter& printer)>;

// The print dialog over parent. Its file for printing to PDF is PrintFileSuggestion of the
// printer's document name (PrintGrid names the document after the page's title).
PrinterChoice PrintDialogChoice(QWidget* parent);
// The PDF file suggested for a page titled title: in the documents folder (the home folder when
// that folder does not exist), named after the title, such as "東京 11R 毎日王冠.pdf". A
// character that cannot be in a file name becomes "_"; an empty title gives "Tarnwick.pdf".
QString PrintFileSuggestion(const QString& title, const QString& documentsFolder, const QString& homeFolder);
// A PDF file at path instead of a printer, without a dialog.
PrinterChoice PdfFileChoice(const std::string& path);

// orientation: 0 portrait, 1 landscape (any other value prints portrait); zoom: a percentage
// (below 1 prints at 100). True when the page was printed.
bool PrintGrid(const GridView& grid, const std::string& title, int orientation, int zoom, Dialogs& dialogs,
               const PrinterChoice& choose);
// What a window's print command calls: the print dialog over parent, then the page.
void PrintGrid(QWidget* parent, const GridView& grid, const std::string& title, int orientation, int zoom,
               Dialogs& dialogs);

// The picture of a grid's whole content, one unit per grid pixel, its bounding rectangle the
// grid's full size at the origin.
QPicture GridPicture(const GridView& grid);

}  // namespace tw
