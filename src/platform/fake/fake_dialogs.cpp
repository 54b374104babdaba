/*
 * Each dialog call appends its arguments to its own request log and then pops the front of its
 * answer queue; an empty queue gives the default answer.
 */
#include "platform/fake/fake_dialogs.h"

namespace tw {

MessageResult FakeDialogs::ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                                       MessageButtons buttons) {
  messages.push_back({text, title, icon, buttons});
  if (!messageAnswers.empty()) {
    MessageResult answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
  }
  // The default lets questions go ahead: Yes for YesNo, Ok for both Ok and OkCancel.
  return buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
}

std::string FakeDialogs::ChooseFolder(const std::string& prompt, const std::string& startFolder) {
  // The folder browser takes no filter, so the third field stays empty.
  folderRequests.push_back({prompt, startFolder, {}});
  if (folderAnswers.empty()) return {};
  std::string answer = folderAnswers.front();
  folderAnswers.pop_front();
  return answer;
}

std::string FakeDialogs::ChooseOpenFile(const std::string& title, const std::string& startFolder,
                                        const std::string& filter) {
  openFileRequests.push_back({title, startFolder, filter});
  if (openFileAnswers.empty()) return {};
  std::string answer = openFileAnswers.front();
  openFileAnswers.pop_front();
  return answer;
}

// Only the texts, in the order shown, for checks that ignore title, icon and buttons.
std::vector<std::string> FakeDialogs::MessageTexts() const {
  std::vector<std::string> texts;
  for (const auto& m : messages) texts.push_back(m.text);
  return texts;
}

}  // namespace tw
