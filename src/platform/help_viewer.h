#pragma once

namespace tw {

// The program's help pages.
class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  virtual void ShowContents() = 0;
  virtual void ShowKeywordIndex() = 0;
  virtual void Close() = 0;
};

}  // namespace tw
