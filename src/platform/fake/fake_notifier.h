/*
 * Keeps each notification's title and body in shown, in the order Notify was called; it displays
 * nothing.
 */
#pragma once
// Records every notification.
#include <string>
#include <vector>

#include "platform/notifier.h"

namespace tw {

class FakeNotifier : public Notifier {
 public:
  struct Shown {
    std::string title;
    std::string body;
  };
  std::vector<Shown> shown;
  void Notify(const std::string& title, const std::string& body) override { shown.push_back({title, body}); }
};

}  // namespace tw
