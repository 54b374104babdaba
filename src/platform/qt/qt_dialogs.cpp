/*
 * Message boxes and file choosers built on Qt dialogs that run modally over parent_ until the user
 * answers. Each call makes a fresh dialog on the stack and turns the abstract icon, button and
 * result values to and from Qt's own. The choosers use Qt's own dialog rather than the desktop's,
 * so they look and behave the same everywhere, and both return an empty string when the user
 * cancels or picks nothing.
 */
#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/qt/qt_text.h"

namespace tw {

QtDialogs::QtDialogs(QWidget* parent, std::function<std::string()> defaultTitle)
    : parent_(parent), defaultTitle_(std::move(defaultTitle)) {}

MessageResult QtDialogs::ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                                     MessageButtons buttons) {
  QMessageBox box(parent_);
  std::string caption = title;
  // An empty title falls back to defaultTitle_, then to the application's display name if that is
  // empty too or not set.
  if (caption.empty() && defaultTitle_) caption = defaultTitle_();
  box.setWindowTitle(caption.empty() ? QApplication::applicationDisplayName() : Q(caption));
  box.setText(Q(text));
  switch (icon) {
    case MessageIcon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
    case MessageIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageIcon::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
    case MessageIcon::Error:
      box.setIcon(QMessageBox::Critical);
      break;
  }
  switch (buttons) {
    case MessageButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      box.setDefaultButton(QMessageBox::Ok);
      box.setEscapeButton(QMessageBox::Ok);
      break;
    case MessageButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Ok);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    case MessageButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::No);
      break;
  }
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // clickedButton is null when the box is closed by the window manager rather than a button, which
  // the default branch turns into the escape answer.
  switch (clicked ? box.standardButton(clicked) : QMessageBox::NoButton) {
    case QMessageBox::Ok:
      return MessageResult::Ok;
    case QMessageBox::Yes:
      return MessageResult::Yes;
    case QMessageBox::No:
      return MessageResult::No;
    case QMessageBox::Cancel:
      return MessageResult::Cancel;
    default:
      // Closed without a button: the escape answer.
      return buttons == MessageButtons::YesNo ? MessageResult::No
             : buttons == MessageButtons::Ok  ? MessageResult::Ok
                                              : MessageResult::Cancel;
  }
}

std::string QtDialogs::ChooseFolder(const std::string& prompt, const std::string& startFolder) {
  QFileDialog dialog(parent_, Q(prompt));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  // The root is the starting point unless startFolder names an existing folder.
  dialog.setDirectory(QDir::rootPath());
  const QFileInfo start(Q(startFolder));
  // For example, a start of "/home/a/data" opens at "/home/a" with "data" selected.
  if (!startFolder.empty() && start.isDir()) {
    // Open at the start folder's parent with the start folder selected.
    dialog.setDirectory(start.absoluteDir());
    dialog.selectFile(start.absoluteFilePath());
  }
  // Cancel or closing the dialog gives an empty string, which the caller must treat as no choice.
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return {};
  // cleanPath drops a trailing slash and "." or ".." segments, so "/home/a/data/" comes back as
  // "/home/a/data".
  return S(QDir::cleanPath(chosen.front()));
}

std::string QtDialogs::ChooseOpenFile(const std::string& title, const std::string& startFolder,
                                      const std::string& filter) {
  // An empty filter shows every file; ExistingFile means only a file that exists can be accepted.
  QFileDialog dialog(parent_, Q(title), Q(startFolder), Q(filter));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? std::string() : S(chosen.front());
}

}  // namespace tw
