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
class QSpinBox;
class QTabWidget;

namespace tw {

class SettingsDialog : public QDialog {
 public:
  // The widgets carry object names for tests and scripts: "tabs", "folderBox_0" and
  // "browseButton_0" .. (the folders), "accessBox_2" .. (the numbers and waits), "waitList_2" ..,
  // "patTypeOption_1" .., "switch1" .. "switch5", "webBox_0" .. "webBox_2", "historyCapture",
  // "historyLimit_0" .. "historyLimit_2", "capBox_0", "capBox_1", "fairModelOption_0", "fairModelOption_1",
  // "valueBox_0" .. "valueBox_3" (γ, δ, bankroll, Kelly fraction), "okButton", "cancelButton".
  SettingsDialog(SettingsDialogModel& model, QWidget* parent = nullptr);
  ~SettingsDialog() override;

  QTabWidget* Tabs() const { return tabs_; }

  // Escape and the close box: the model's Cancel.
  void reject() override;

 private:
  QWidget* BuildFolderTab(int tab);
  QWidget* BuildOptionTab();
  QWidget* BuildPrivateFrame(int frame);
  QWidget* BuildWebTab();
  QWidget* BuildHistoryTab();
  QWidget* BuildValueTab();
  void OnChange(SettingsDialogChange change);
  void DrawFolders();
  void DrawPrivate();
  void DrawOptions();
  void DrawWeb();
  void DrawHistory();
  void DrawValue();

  SettingsDialogModel& model_;
  QTabWidget* tabs_ = nullptr;
  std::array<QLineEdit*, 5> folderBoxes_{};
  std::array<QLineEdit*, 5> privateBoxes_{};
  std::array<QRadioButton*, 3> patTypes_{};
  QButtonGroup* patTypeGroup_ = nullptr;
  std::array<QCheckBox*, 5> checks_{};
  std::array<QComboBox*, 3> waits_{};
  std::array<QLineEdit*, 3> webBoxes_{};
  QCheckBox* historyCapture_ = nullptr;
  std::array<QSpinBox*, 3> historyLimits_{};
  std::array<QLineEdit*, 2> capBoxes_{};
  std::array<QRadioButton*, 2> fairModels_{};
  std::array<QLineEdit*, 4> valueBoxes_{};
  bool drawing_ = false;  // set while the model's values are put into the widgets
};

// Opens frmSet modally on the current settings, centred on the screen. True when closed by OK.
bool ShowSettingsDialog(QWidget* parent, AppState& state, Dialogs& dialogs);

}  // namespace tw
