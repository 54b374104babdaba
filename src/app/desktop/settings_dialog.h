#pragma once
// frmSet drawn from the headless SettingsDialogModel: the tab control SSTab1 with the folder rows and the
// options, OK and Cancel. Every edit and press goes to SettingsDialogModel; the dialog redraws what SettingsDialogModel
// changed and closes when SettingsDialogModel closes. It decides nothing itself. The PIN and the A-PAT number
// are drawn as password fields.
#include <QDialog>
#include <array>

#include "windows/settings_dialog/settings_dialog_model.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tw {

class SettingsDialog : public QDialog {
 public:
  // The widgets carry the control names of the window ("SSTab1", "Text1_0", "Command1_0",
  // "Text2_2", "Option1_1", "Check1" .. "Check5", "Combo1_2", "Text3_0" .. "Text3_2", "OKButton",
  // "CancelButton").
  SettingsDialog(SettingsDialogModel& frm, QWidget* parent = nullptr);
  ~SettingsDialog() override;

  QTabWidget* Tabs() const { return tabs_; }

  // Escape and the close box: the model's Cancel.
  void reject() override;

 private:
  QWidget* BuildFolderTab(int tab);
  QWidget* BuildOptionTab();
  QWidget* BuildPrivateFrame(int frame);
  QWidget* BuildWebTab();
  void OnChange(SettingsDialogChange change);
  void DrawFolders();
  void DrawPrivate();
  void DrawOptions();
  void DrawWeb();

  SettingsDialogModel& frm_;
  QTabWidget* tabs_ = nullptr;
  std::array<QLineEdit*, 5> folderBoxes_{};
  std::array<QLineEdit*, 5> privateBoxes_{};
  std::array<QRadioButton*, 3> patTypes_{};
  QButtonGroup* patTypeGroup_ = nullptr;
  std::array<QCheckBox*, 5> checks_{};
  std::array<QComboBox*, 3> waits_{};
  std::array<QLineEdit*, 3> webBoxes_{};
  bool drawing_ = false;  // set while the model's values are put into the widgets
};

// Opens frmSet modally on the current settings, centred on the screen. True when closed by OK.
bool ShowSettingsDialog(QWidget* parent, AppState& state, Dialogs& dialogs);

}  // namespace tw
