/*
 * Mirrors a progress window: each call is appended to calls and updates the fields it concerns,
 * and Cancel runs the cancel offer only while the window is open.
 */
#include "platform/fake/fake_progress.h"

namespace tw {

void FakeProgress::Open() {
  calls.push_back("Open");
  // Open resets the window to maximum 100 and value 0 and drops any offer left from an earlier
  // run.
  onCancel = nullptr;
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

void FakeProgress::OfferCancel(std::function<void()> cancel) {
  calls.push_back("OfferCancel");
  onCancel = std::move(cancel);
}

void FakeProgress::Close() {
  calls.push_back("Close");
  isOpen = false;
  onCancel = nullptr;
}

bool FakeProgress::Cancel() {
  if (!isOpen || !onCancel) return false;
  // A copy: the task may close the window (and drop the offer) from inside.
  const std::function<void()> cancel = onCancel;
  cancel();
  return true;
}

}  // namespace tw
