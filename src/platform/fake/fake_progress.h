#pragma once
// Records what a long task showed in its progress window.
#include <string>
#include <vector>

#include "platform/progress.h"

namespace tw {

class FakeProgress : public Progress {
 public:
  // Every call in order: "Open", "Label:<text>", "Maximum:<n>", "Value:<n>", "OfferCancel",
  // "Close".
  std::vector<std::string> calls;
  std::vector<std::string> labels;  // every label text set
  std::vector<int> values;          // every value set
  // The window's state as the last calls left it.
  bool isOpen = false;
  std::string label;
  int maximum = 100;
  int value = 0;
  std::function<void()> onCancel;  // offered while the window is open

  void Open() override;
  void SetLabel(const std::string& text) override;
  void SetMaximum(int newMaximum) override;
  void SetValue(int newValue) override;
  void OfferCancel(std::function<void()> cancel) override;
  void Close() override;

  // The user presses 中止: runs what was offered; false when the window offers nothing.
  bool Cancel();
};

}  // namespace tw
