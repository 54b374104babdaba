#pragma once
// Desktop notifications through the freedesktop notification service on the session bus
// (org.freedesktop.Notifications, Notify); where no such service is registered, the system
// tray's balloon message; where there is no tray either, nothing but a line on stderr.
#include <QObject>
#include <memory>

#include "platform/notifier.h"

class QSystemTrayIcon;

namespace tw {

class QtNotifier : public Notifier {
 public:
  QtNotifier();
  ~QtNotifier() override;

  void Notify(const std::string& title, const std::string& body) override;

  // Which way the last notification went: "dbus", "tray" or "none".
  const char* LastRoute() const { return lastRoute_; }

 private:
  bool NotifyOverDbus(const std::string& title, const std::string& body);
  bool NotifyInTray(const std::string& title, const std::string& body);

  std::unique_ptr<QSystemTrayIcon> tray_;
  unsigned replaces_ = 0;  // the id of our last notification: the service replaces it with the next
  const char* lastRoute_ = "none";
};

}  // namespace tw
