#pragma once
// Scripted message boxes and choosers: records every request and answers from queues.
#include <deque>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace tw {

struct MessageCall {
  std::string text;
  std::string title;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
};

struct ChooserCall {
  std::string title;  // the prompt of the folder browser, the title of the open-file dialog
  std::string startFolder;
  std::string filter;  // open-file dialog only
};

class FakeDialogs : public Dialogs {
 public:
  std::vector<MessageCall> messages;
  std::vector<ChooserCall> folderRequests;
  std::vector<ChooserCall> openFileRequests;

  // Answers are taken front first. With nothing queued a message box answers Ok (Yes for a
  // yes/no question) and the choosers answer an empty text (cancel).
  std::deque<MessageResult> messageAnswers;
  std::deque<std::string> folderAnswers;
  std::deque<std::string> openFileAnswers;

  MessageResult ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                            MessageButtons buttons) override;
  std::string ChooseFolder(const std::string& prompt, const std::string& startFolder) override;
  std::string ChooseOpenFile(const std::string& title, const std::string& startFolder,
                             const std::string& filter) override;

  // The texts of every message shown so far, in order.
  std::vector<std::string> MessageTexts() const;
};

}  // namespace tw
