/*
 * Each request is logged and answered from its own queue of booleans, true when that queue is
 * empty.
 */
#include "platform/fake/fake_shell.h"

namespace tw {
namespace {

bool Next(std::deque<bool>& answers) {
  if (answers.empty()) return true;
  bool answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace

bool FakeShell::OpenUrl(const std::string& url) {
  openedUrls.push_back(url);
  return Next(openUrlAnswers);
}

bool FakeShell::OpenInTextEditor(const std::string& path) {
  editedFiles.push_back(path);
  return Next(textEditorAnswers);
}

bool FakeShell::StartProgram(const std::string& program, const std::vector<std::string>& arguments, WindowState state) {
  startedPrograms.push_back({program, arguments, state});
  const bool started = Next(startProgramAnswers);
  // A failed start reports process 0, which the fake window service's BelongsToProcess never
  // matches.
  lastProcess_ = started ? startedProcess : 0;
  return started;
}

}  // namespace tw
