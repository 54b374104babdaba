#pragma once
// frmWak, frmUma, frmWide, frmTan and frmFuk3 drawn from the headless OddsMatrixModel with the
// window kit: the strip Picture1 at the top with the arrangement buttons Option1 (toggle
// buttons), the command buttons Command1 and the value toggle, frmFuk3's axis list Combo1, the
// grid MSFlexGrid1 and the status bar. It forwards presses and commands and redraws when the
// model tells it.
#include <QMainWindow>
#include <string>
#include <vector>

#include "app/desktop/kit/print_grid.h"
#include "windows/odds_matrix/odds_matrix_model.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QAbstractButton;

namespace tw {

class Dialogs;
class GridView;

class OddsMatrixWindow : public QMainWindow {
 public:
  // The strip's height in pixels: the grid's top (360 twips).
  static constexpr int kStripPixels = 24;

  // The model must outlive the window.
  explicit OddsMatrixWindow(OddsMatrixModel& model, QWidget* parent = nullptr);
  ~OddsMatrixWindow() override;

  OddsMatrixModel& Model() { return model_; }
  GridView* Grid() const { return grid_; }
  // The arrangement buttons (0-based) and the command strip's buttons.
  QAbstractButton* Option(int i) const;
  QAbstractButton* Command(OddsMatrixCommand command) const;
  QComboBox* AxisList() const { return combo1_; }  // frmFuk3 only, else null
  const std::vector<QLabel*>& Panels() const { return panels_; }
  bool Closed() const { return closed_; }

  // Caption, size, options, commands, axis list and panels again from the model.
  void Refresh();
  // 印刷: the grid's whole content under the title line, on the printer chosen in the print
  // dialog (or by SetPrinterChoice).
  void Print(const std::string& title, int orientation, int zoom, Dialogs& dialogs);
  void SetPrinterChoice(PrinterChoice choice) { printerChoice_ = std::move(choice); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildStrip();
  void OnChange(OddsMatrixChange change);
  void RefreshCommands();
  QSize DesignSize() const;
  void RunCommand(OddsMatrixCommand command);

  OddsMatrixModel& model_;
  GridView* grid_ = nullptr;
  QButtonGroup* options_ = nullptr;
  std::vector<std::pair<OddsMatrixCommand, QAbstractButton*>> commands_;
  QComboBox* combo1_ = nullptr;
  std::vector<QLabel*> panels_;
  bool closed_ = false;
  PrinterChoice printerChoice_;
};

}  // namespace tw
