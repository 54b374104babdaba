#pragma once
// Message boxes, questions and the file and folder choosers.
#include <string>

namespace tw {

enum class MessageIcon { None, Information, Warning, Question, Error };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageResult { Ok, Cancel, Yes, No };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A modal message box. title may be empty (the program title is used then).
  virtual MessageResult ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                                    MessageButtons buttons) = 0;
  // The folder browser: returns the chosen folder (as the platform spells it, without a trailing
  // separator added) or an empty text on cancel. startFolder is selected when it exists.
  virtual std::string ChooseFolder(const std::string& prompt, const std::string& startFolder) = 0;
  // The open-file dialog. filter is a Qt-style name filter such as "LZH (*.lzh)". Empty on cancel.
  virtual std::string ChooseOpenFile(const std::string& title, const std::string& startFolder,
                                     const std::string& filter) = 0;
};

}  // namespace tw
