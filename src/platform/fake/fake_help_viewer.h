#pragma once
#include <string>
#include <vector>

#include "platform/help_viewer.h"

namespace tw {

// Records the help requests: "Contents", "KeywordIndex", "Close".
class FakeHelpViewer : public HelpViewer {
 public:
  std::vector<std::string> calls;
  void ShowContents() override { calls.push_back("Contents"); }
  void ShowKeywordIndex() override { calls.push_back("KeywordIndex"); }
  void Close() override { calls.push_back("Close"); }
};

}  // namespace tw
