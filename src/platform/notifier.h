#pragma once
// Desktop notifications: a short message that the desktop shows outside the program's windows.
#include <string>

namespace tw {

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Shows a notification with a title and a body of one or more lines. Never waits for the user.
  virtual void Notify(const std::string& title, const std::string& body) = 0;
};

}  // namespace tw
