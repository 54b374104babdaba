#pragma once
// Message boxes and the folder and open-file choosers on Qt widgets.
#include <functional>

#include "platform/dialogs.h"

class QWidget;

namespace tw {

class QtDialogs : public Dialogs {
 public:
  // parent: the owner window (may be null). defaultTitle gives the title of a message box whose
  // title is empty (the program title); when empty the application's display name is used.
  explicit QtDialogs(QWidget* parent = nullptr, std::function<std::string()> defaultTitle = {});
  void SetParent(QWidget* parent) { parent_ = parent; }

  MessageResult ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                            MessageButtons buttons) override;
  std::string ChooseFolder(const std::string& prompt, const std::string& startFolder) override;
  std::string ChooseOpenFile(const std::string& title, const std::string& startFolder,
                             const std::string& filter) override;

 private:
  QWidget* parent_;
  std::function<std::string()> defaultTitle_;
};

}  // namespace tw
