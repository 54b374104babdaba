#include "platform/fake/fake_progress.h"

namespace tw {

void FakeProgress::Open() {
  calls.push_back("Open");
  isOpen = true;
  maximum = 100;
  value = 0;
}

void FakeProgress::SetLabel(const std::string& text) {
  calls.push_back("Label:" + text);
  labels.push_back(text);
  label = text;
}

void FakeProgress::SetMaximum(int newMaximum) {
  calls.push_back("Maximum:" + std::to_string(newMaximum));
  maximum = newMaximum;
}

void FakeProgress::SetValue(int newValue) {
  calls.push_back("Value:" + std::to_string(newValue));
  values.push_back(newValue);
  value = newValue;
}

void FakeProgress::Close() {
  calls.push_back("Close");
  isOpen = false;
}

}  // namespace tw
