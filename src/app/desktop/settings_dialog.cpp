/*
 * A Qt view over SettingsDialogModel: the constructor builds six tabs from the model's content,
 * and every control forwards the user's edits to a setter on the model. The model reports what
 * changed through the change listener, and OnChange redraws only that group from the model.
 * Controls whose signals also fire on programmatic changes (tabs, radio buttons, check boxes and
 * spin boxes) are guarded by drawing_. The Draw methods set drawing_ while they write, so a redraw
 * does not echo back into the model. OK, Cancel and the close box also go through the model, and
 * the dialog ends when the model reports Closed.
 */
#include "app/desktop/settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qt/qt_text.h"
#include "program/main_window_state.h"

namespace tw {
namespace {

// ControlName("folderBox", 2) gives "folderBox_2"; each control gets such an object name so it can
// be found by name.
QString ControlName(const char* kind, int index) { return QString("%1_%2").arg(kind).arg(index); }

// Sets a line edit's text only when it differs, so the cursor stays where the user left it.
void SetText(QLineEdit* box, const std::string& text) {
  const QString q = Q(text);
  if (box->text() != q) box->setText(q);
}

// A frame caption that names several controls ("加入者番号       暗証番号") is spaced so that each
// name sits above its control: the pixel offsets where the names start, or nothing when the
// caption has another number of names.
std::vector<int> NameOffsets(const QString& caption, const QFontMetrics& metrics, std::size_t names) {
  std::vector<int> offsets;
  bool inName = false;
  for (int i = 0; i < caption.size(); ++i) {
    const bool blank = caption[i].isSpace();
    // A name starts at each non-blank character that follows a blank or opens the caption, and its
    // offset is the width of the caption text before it: in "ab  cd" the names start at 0 and at
    // the width of "ab  ".
    if (!blank && !inName) offsets.push_back(metrics.horizontalAdvance(caption.left(i)));
    inName = !blank;
  }
  // A count other than the number of controls gives no offsets, and the controls then share the
  // width.
  if (offsets.size() != names) offsets.clear();
  return offsets;
}

// Lays the controls of a frame side by side; each starts below its name in the caption when the
// names leave room enough, otherwise they share the width.
void PlaceUnderNames(QGroupBox* frame, const std::vector<QWidget*>& controls, int minimumWidth) {
  auto* row = new QHBoxLayout(frame);
  // A negative spacing leaves the gap to the style, and 6 pixels is assumed for it in that case.
  const int spacing = row->spacing() < 0 ? 6 : row->spacing();
  const std::vector<int> offsets = NameOffsets(frame->title(), frame->fontMetrics(), controls.size());
  bool aligned = !offsets.empty();
  std::vector<int> widths;
  for (std::size_t i = 0; aligned && i + 1 < controls.size(); ++i) {
    // A control's width is the gap between its name's start and the next name's start, less the
    // spacing: offsets 0 and 120 with spacing 6 give 114. A single width under minimumWidth drops
    // the alignment for every control.
    widths.push_back(offsets[i + 1] - offsets[i] - spacing);
    aligned = widths.back() >= minimumWidth;
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    QWidget* control = controls[i];
    control->setMinimumWidth(minimumWidth);
    // The last control, or every control when the row is not aligned, stretches over the width
    // that is left.
    if (aligned && i + 1 < controls.size()) {
      control->setFixedWidth(widths[i]);
      row->addWidget(control);
    } else {
      row->addWidget(control, 1);
    }
  }
}

}  // namespace

SettingsDialog::SettingsDialog(SettingsDialogModel& dialogModel, QWidget* parent)
    : QDialog(parent), model_(dialogModel) {
  const SettingsDialogContent& model = model_.Model();
  setObjectName("frmSet");
  setWindowTitle(Q(model.caption));
  // A fixed border with the close box only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("tabs");
  // The widget's tab index goes straight to SelectTab and comes back from currentTab, so the order
  // of these addTab calls must match the model's tab numbers.
  tabs_->addTab(BuildFolderTab(kPatFolderTab), Q(model.tabs[kPatFolderTab]));
  tabs_->addTab(BuildFolderTab(kBetFolderTab), Q(model.tabs[kBetFolderTab]));
  tabs_->addTab(BuildOptionTab(), Q(model.tabs[kOptionTab]));
  tabs_->addTab(BuildWebTab(), Q(model.tabs[kWebTab]));
  tabs_->addTab(BuildHistoryTab(), Q(model.tabs[kHistoryTab]));
  tabs_->addTab(BuildValueTab(), Q(model.tabs[kValueTab]));
  layout->addWidget(tabs_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(Q(model.okCaption), this);
  ok->setObjectName("okButton");
  ok->setDefault(true);
  auto* cancel = new QPushButton(Q(model.cancelCaption), this);
  cancel->setObjectName("cancelButton");
  // OK is the default button, and Cancel is kept from becoming the default when it has focus, so
  // Enter stays with OK.
  cancel->setAutoDefault(false);
  for (QPushButton* button : {ok, cancel}) {
    // At least the 1095-twip width, and wider when the caption's size hint asks for more.
    button->setMinimumWidth(std::max(TwipsToPixels(1095), button->sizeHint().width()));
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);

  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
    // A tab change made while drawing_ is set came from the model, so it is not reported back.
    if (!drawing_) model_.SelectTab(tab);
  });
  // Neither button closes the dialog itself; the model decides and then reports Closed.
  connect(ok, &QPushButton::clicked, this, [this] { model_.Ok(); });
  connect(cancel, &QPushButton::clicked, this, [this] { model_.Cancel(); });
  // The listener is set only after every control exists, because OnChange writes into them.
  model_.SetChangeListener([this](SettingsDialogChange change) { OnChange(change); });

  // The first tab is set under drawing_ so it is not reported as a user's choice; the other groups
  // then draw from the model.
  drawing_ = true;
  tabs_->setCurrentIndex(model.currentTab);
  drawing_ = false;
  DrawFolders();
  DrawPrivate();
  DrawOptions();
  DrawWeb();
  DrawHistory();
  DrawValue();
  for (int cap = 0; cap < 2; ++cap) SetText(capBoxes_[cap], model_.Model().caps[cap].text);

  // The window's own size, grown where the texts of this desktop need more room.
  const QSize hint = sizeHint();
  setFixedSize(std::max(TwipsToPixels(SettingsDialogContent::kWidthTwips), hint.width()),
               std::max(TwipsToPixels(SettingsDialogContent::kHeightTwips), hint.height()));
  // Centred on the available area of the parent's screen, or else the dialog's own screen; without
  // a screen it stays where Qt places it.
  if (QScreen* screen = parent != nullptr ? parent->screen() : this->screen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

// The listener captures this dialog, so it is cleared before the dialog goes while the model lives
// on.
SettingsDialog::~SettingsDialog() { model_.SetChangeListener({}); }

// Each call walks all five folder rows and builds only those whose tab is this one, so the two
// folder tabs together fill folderBoxes_, which DrawFolders reads in full.
QWidget* SettingsDialog::BuildFolderTab(int tab) {
  const SettingsDialogContent& model = model_.Model();
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  for (int row = 0; row < 5; ++row) {
    const FolderRow& folder = model.folders[row];
    if (folder.tab != tab) continue;
    auto* frame = new QGroupBox(Q(folder.frameCaption), page);
    frame->setObjectName(ControlName("folderFrame", row));
    auto* line = new QHBoxLayout(frame);
    auto* box = new QLineEdit(frame);
    box->setObjectName(ControlName("folderBox", row));
    auto* browse = new QPushButton(Q(model.browseCaption), frame);
    browse->setObjectName(ControlName("browseButton", row));
    // Not auto-default, so focusing it does not take Enter away from OK.
    browse->setAutoDefault(false);
    line->addWidget(box, 1);
    line->addWidget(browse);
    folderBoxes_[row] = box;
    // textEdited fires only when the user types, not on setText, so line edits need no drawing_
    // guard.
    connect(box, &QLineEdit::textEdited, this,
            [this, row](const QString& text) { model_.SetFolderText(row, S(text)); });
    connect(browse, &QPushButton::clicked, this, [this, row] { model_.Browse(row); });
    column->addWidget(frame);
  }
  // The two cap boxes belong only to the bet-folder tab.
  if (tab == kBetFolderTab) {
    for (int cap = 0; cap < 2; ++cap) {
      auto* frame = new QGroupBox(Q(model.caps[cap].frameCaption), page);
      frame->setObjectName(ControlName("capFrame", cap));
      auto* line = new QHBoxLayout(frame);
      auto* box = new QLineEdit(frame);
      box->setObjectName(ControlName("capBox", cap));
      line->addWidget(box, 1);
      capBoxes_[cap] = box;
      connect(box, &QLineEdit::textEdited, this, [this, cap](const QString& text) { model_.SetCapText(cap, S(text)); });
      column->addWidget(frame);
    }
  }
  column->addStretch(1);
  return page;
}

QWidget* SettingsDialog::BuildPrivateFrame(int index) {
  const SettingsDialogContent& model = model_.Model();
  auto* frame = new QGroupBox(Q(model.frames[index].caption));
  frame->setObjectName(ControlName("optionFrame", index));
  std::vector<QWidget*> controls;
  // Each frame lists the private fields it holds by index, and privateBoxes_ is filled across the
  // three frames.
  for (int field : model.frames[index].fields) {
    const PrivateField& f = model.privateFields[field];
    auto* box = new QLineEdit(frame);
    box->setObjectName(ControlName("accessBox", field));
    if (f.maxLength > 0) box->setMaxLength(static_cast<int>(f.maxLength));
    if (f.masked) box->setEchoMode(QLineEdit::Password);
    connect(box, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { model_.SetPrivateText(field, S(text)); });
    privateBoxes_[field] = box;
    controls.push_back(box);
  }
  // 40 pixels is the least width a box keeps, whether aligned or not.
  PlaceUnderNames(frame, controls, 40);
  return frame;
}

QWidget* SettingsDialog::BuildOptionTab() {
  const SettingsDialogContent& model = model_.Model();
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  // Left: the access numbers and the waits; right: the PAT type and the switches.
  for (int frame = 0; frame < 3; ++frame) grid->addWidget(BuildPrivateFrame(frame), frame, 0);

  auto* waitFrame = new QGroupBox(Q(model.frames[7].caption), page);
  waitFrame->setObjectName(ControlName("optionFrame", 7));
  std::vector<QWidget*> combos;
  for (int list = 0; list < 3; ++list) {
    auto* combo = new QComboBox(waitFrame);
    combo->setObjectName(ControlName("waitList", list));
    for (const std::string& item : model.waits[list].items) combo->addItem(Q(item));
    // AdjustToContents makes each size hint fit the widest item, and the last combo's hint then
    // serves as the least width for all three.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated fires only on a user's choice, so the setCurrentIndex calls in DrawOptions never
    // reach the model.
    connect(combo, &QComboBox::activated, this, [this, list](int index) { model_.SelectWait(list, index); });
    waits_[list] = combo;
    combos.push_back(combo);
  }
  PlaceUnderNames(waitFrame, combos, combos.back()->sizeHint().width());
  grid->addWidget(waitFrame, 3, 0);

  auto* typeFrame = new QGroupBox(Q(model.frames[3].caption), page);
  typeFrame->setObjectName(ControlName("optionFrame", 3));
  auto* typeRow = new QHBoxLayout(typeFrame);
  patTypeGroup_ = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    auto* option = new QRadioButton(Q(model.patTypeCaptions[i]), typeFrame);
    option->setObjectName(ControlName("patTypeOption", i));
    patTypeGroup_->addButton(option, i);
    typeRow->addWidget(option);
    patTypes_[i] = option;
    connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
      // toggled also fires for the button that goes off; only the button turning on reports, and
      // none reports while drawing.
      if (on && !drawing_) model_.ChoosePatType(i);
    });
  }
  grid->addWidget(typeFrame, 0, 1);

  // Frame2(4): Check1; Frame2(5): Check2 and Check3; Frame2(6): Check4; Frame2(8): Check5.
  const std::array<std::pair<int, std::vector<int>>, 4> frameChecks = {
      {{4, {kCheckDenColor}}, {5, {kCheckKido, kCheckPatEnd}}, {6, {kCheckKsInfo}}, {8, {kCheckLiveOdds}}}};
  for (int f = 0; f < 4; ++f) {
    const auto& [index, checks] = frameChecks[f];
    auto* frame = new QGroupBox(Q(model.frames[index].caption), page);
    frame->setObjectName(ControlName("optionFrame", index));
    auto* row = new QHBoxLayout(frame);
    for (int check : checks) {
      auto* box = new QCheckBox(Q(model.checks[check].caption), frame);
      box->setObjectName(QString("switch%1").arg(check + 1));
      row->addWidget(box);
      checks_[check] = box;
      // toggled also fires on setChecked, hence the drawing_ guard.
      connect(box, &QCheckBox::toggled, this, [this, check](bool on) {
        if (!drawing_) model_.SetCheck(check, on);
      });
    }
    row->addStretch(1);
    // Frame f of the four lands in row 1 + f of the right column.
    grid->addWidget(frame, 1 + f, 1);
  }
  grid->setColumnStretch(0, 1);
  // The empty row 5 takes the spare height, so the frames stay at the top.
  grid->setRowStretch(5, 1);
  return page;
}

QWidget* SettingsDialog::BuildWebTab() {
  const SettingsDialogContent& model = model_.Model();
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  auto* note = new QLabel(Q(model.webNote), page);
  note->setObjectName("webNote");
  note->setWordWrap(true);
  column->addWidget(note);
  for (int field = 0; field < 3; ++field) {
    auto* frame = new QGroupBox(Q(model.webFields[field].frameCaption), page);
    frame->setObjectName(ControlName("webFrame", field));
    auto* line = new QHBoxLayout(frame);
    auto* box = new QLineEdit(frame);
    box->setObjectName(ControlName("webBox", field));
    line->addWidget(box);
    webBoxes_[field] = box;
    connect(box, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { model_.SetWebText(field, S(text)); });
    column->addWidget(frame);
  }
  column->addStretch(1);
  return page;
}

QWidget* SettingsDialog::BuildHistoryTab() {
  const HistoryOptions& history = model_.Model().history;
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  historyCapture_ = new QCheckBox(Q(history.capture.caption), page);
  historyCapture_->setObjectName("historyCapture");
  connect(historyCapture_, &QCheckBox::toggled, this, [this](bool on) {
    if (!drawing_) model_.SetHistoryCapture(on);
  });
  column->addWidget(historyCapture_);
  auto* frame = new QGroupBox(Q("警告"), page);
  frame->setObjectName("historyAlerts");
  auto* grid = new QGridLayout(frame);
  for (int limit = 0; limit < 3; ++limit) {
    const HistoryLimitField& field = history.limits[static_cast<std::size_t>(limit)];
    grid->addWidget(new QLabel(Q(field.caption), frame), limit, 0);
    auto* box = new QSpinBox(frame);
    box->setObjectName(ControlName("historyLimit", limit));
    box->setRange(0, field.maximum);
    box->setSuffix(Q(" " + field.unit));
    grid->addWidget(box, limit, 1);
    historyLimits_[static_cast<std::size_t>(limit)] = box;
    // valueChanged also fires on setValue, so the writes in DrawHistory are guarded by drawing_.
    connect(box, qOverload<int>(&QSpinBox::valueChanged), this, [this, limit](int value) {
      if (!drawing_) model_.SetHistoryLimit(limit, value);
    });
  }
  grid->setColumnStretch(0, 1);
  column->addWidget(frame);
  auto* note = new QLabel(Q(history.note), page);
  note->setObjectName("historyNote");
  note->setWordWrap(true);
  column->addWidget(note);
  column->addStretch(1);
  return page;
}

QWidget* SettingsDialog::BuildValueTab() {
  const ValueOptions& value = model_.Model().value;
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);

  auto* modelFrame = new QGroupBox(Q(value.modelCaption), page);
  modelFrame->setObjectName("fairModelFrame");
  auto* modelGrid = new QGridLayout(modelFrame);
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    auto* option = new QRadioButton(Q(value.modelCaptions[static_cast<std::size_t>(i)]), modelFrame);
    option->setObjectName(ControlName("fairModelOption", i));
    group->addButton(option, i);
    modelGrid->addWidget(option, 0, i * 2, 1, 2);
    fairModels_[static_cast<std::size_t>(i)] = option;
    connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on && !drawing_) model_.ChooseFairModel(i);
    });
  }
  auto* stakeFrame = new QGroupBox(Q(value.stakeCaption), page);
  stakeFrame->setObjectName("kellyFrame");
  auto* stakeGrid = new QGridLayout(stakeFrame);
  for (int number = 0; number < 4; ++number) {
    // Numbers below kValueBankroll go into row 1 of the model frame, under the two radio buttons
    // that span columns 0-1 and 2-3 of row 0; the rest go into row 0 of the stake frame.
    QGroupBox* frame = number < kValueBankroll ? modelFrame : stakeFrame;
    QGridLayout* grid = number < kValueBankroll ? modelGrid : stakeGrid;
    const int row = number < kValueBankroll ? 1 : 0;
    // Even numbers take columns 0 and 1 and odd ones take 2 and 3: number 3 puts its label in
    // column 2 and its box in column 3.
    const int col = (number % 2) * 2;
    grid->addWidget(new QLabel(Q(value.numbers[static_cast<std::size_t>(number)].caption), frame), row, col);
    auto* box = new QLineEdit(frame);
    box->setObjectName(ControlName("valueBox", number));
    // Wide enough for ten zero digits in the box's font.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(10, QChar('0'))));
    grid->addWidget(box, row, col + 1);
    valueBoxes_[static_cast<std::size_t>(number)] = box;
    connect(box, &QLineEdit::textEdited, this,
            [this, number](const QString& text) { model_.SetValueText(number, S(text)); });
  }
  for (QGridLayout* grid : {modelGrid, stakeGrid}) {
    // Only the box columns stretch, so the label columns keep the width of their text.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
  }
  column->addWidget(modelFrame);
  column->addWidget(stakeFrame);
  auto* note = new QLabel(Q(value.note), page);
  note->setObjectName("valueNote");
  note->setWordWrap(true);
  column->addWidget(note);
  column->addStretch(1);
  return page;
}

void SettingsDialog::DrawValue() {
  const ValueOptions& value = model_.Model().value;
  // Set under drawing_ so the radio toggles do not echo into the model; the line edits need no
  // guard.
  drawing_ = true;
  for (std::size_t i = 0; i < fairModels_.size(); ++i) fairModels_[i]->setChecked(static_cast<int>(i) == value.model);
  for (std::size_t i = 0; i < valueBoxes_.size(); ++i) SetText(valueBoxes_[i], value.numbers[i].text);
  drawing_ = false;
}

void SettingsDialog::DrawHistory() {
  const HistoryOptions& history = model_.Model().history;
  drawing_ = true;
  historyCapture_->setChecked(history.capture.checked);
  for (std::size_t limit = 0; limit < historyLimits_.size(); ++limit)
    historyLimits_[limit]->setValue(history.limits[limit].value);
  drawing_ = false;
}

void SettingsDialog::DrawFolders() {
  for (int row = 0; row < 5; ++row) SetText(folderBoxes_[row], model_.Model().folders[row].text);
}

void SettingsDialog::DrawPrivate() {
  for (int field = 0; field < 5; ++field) SetText(privateBoxes_[field], model_.Model().privateFields[field].text);
}

void SettingsDialog::DrawOptions() {
  const SettingsDialogContent& model = model_.Model();
  drawing_ = true;
  // No button is chosen when the stored type is none of the three.
  patTypeGroup_->setExclusive(model.patType >= 0);
  for (int i = 0; i < 3; ++i) patTypes_[i]->setChecked(i == model.patType);
  patTypeGroup_->setExclusive(true);
  for (std::size_t check = 0; check < checks_.size(); ++check) checks_[check]->setChecked(model.checks[check].checked);
  for (int list = 0; list < 3; ++list) waits_[list]->setCurrentIndex(model.waits[list].index);
  drawing_ = false;
}

void SettingsDialog::DrawWeb() {
  for (int field = 0; field < 3; ++field) SetText(webBoxes_[field], model_.Model().webFields[field].text);
}

void SettingsDialog::OnChange(SettingsDialogChange change) {
  // Each change redraws only its own group from the model.
  switch (change) {
    case SettingsDialogChange::Tab:
      // Set under drawing_ so the model's own tab change is not sent back as a new selection.
      drawing_ = true;
      tabs_->setCurrentIndex(model_.Model().currentTab);
      drawing_ = false;
      break;
    case SettingsDialogChange::Folders:
      DrawFolders();
      break;
    case SettingsDialogChange::Private:
      DrawPrivate();
      break;
    case SettingsDialogChange::Options:
      DrawOptions();
      break;
    case SettingsDialogChange::Web:
      DrawWeb();
      break;
    case SettingsDialogChange::History:
      DrawHistory();
      break;
    case SettingsDialogChange::Caps:
      for (int cap = 0; cap < 2; ++cap) SetText(capBoxes_[cap], model_.Model().caps[cap].text);
      break;
    case SettingsDialogChange::Value:
      DrawValue();
      break;
    case SettingsDialogChange::Closed:
      // Ends exec with the model's verdict, which ShowSettingsDialog then reads.
      QDialog::done(model_.Model().accepted ? Accepted : Rejected);
      break;
  }
}

void SettingsDialog::reject() {
  // Escape and the close box call reject. While the model counts the dialog as open, the model
  // records the cancel and ends the dialog itself.
  if (model_.Model().open) {
    model_.Cancel();  // closes through OnChange
  } else {
    QDialog::reject();
  }
}

bool ShowSettingsDialog(QWidget* parent, AppState& state, Dialogs& dialogs) {
  // The model is declared before the dialog so it outlives it, and exec blocks until the dialog is
  // done.
  SettingsDialogModel model(state, dialogs);
  SettingsDialog dialog(model, parent);
  dialog.exec();
  return model.Model().accepted;
}

}  // namespace tw
