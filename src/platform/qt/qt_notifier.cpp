/*
 * Shows a desktop notification by the first route that works: the session bus notification
 * service, then a tray balloon, then a line on stderr. lastRoute_ records which route was used so
 * callers and tests can see it. The tray icon is made on the first tray notification and stays
 * shown for the notifier's lifetime.
 */
#include "platform/qt/qt_notifier.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QIcon>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVariantMap>
#include <cstdio>

#include "platform/qt/qt_text.h"

namespace tw {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// A bounded wait for the service's answer: a notification never holds the window up for long.
constexpr int kDbusTimeoutMs = 2000;
// Asks the desktop to show each notification for ten seconds.
constexpr int kShownMs = 10000;

}  // namespace

QtNotifier::QtNotifier() = default;
QtNotifier::~QtNotifier() = default;

void QtNotifier::Notify(const std::string& title, const std::string& body) {
  if (NotifyOverDbus(title, body)) {
    lastRoute_ = "dbus";
    return;
  }
  if (NotifyInTray(title, body)) {
    lastRoute_ = "tray";
    return;
  }
  lastRoute_ = "none";
  // Last resort: the text is still written out even when no notification could be shown.
  std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
}

bool QtNotifier::NotifyOverDbus(const std::string& title, const std::string& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || bus.interface() == nullptr) return false;
  // Checks that the service is present before sending, so a desktop without one falls through to
  // the tray rather than waiting for an error.
  const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(QString::fromLatin1(kService));
  if (!registered.isValid() || !registered.value()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                     QString::fromLatin1(kService), QStringLiteral("Notify"));
  // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
  call << QStringLiteral("Tarnwick") << static_cast<uint>(replaces_) << QStringLiteral("tarnwick") << Q(title)
       << Q(body) << QStringList() << QVariantMap() << static_cast<int>(kShownMs);
  // Blocks the calling thread for at most kDbusTimeoutMs.
  const QDBusMessage reply = bus.call(call, QDBus::Block, kDbusTimeoutMs);
  // An error reply, a timeout or a reply with no id counts as a failure and falls back to the
  // tray.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  replaces_ = 0;  // each alert a notification of its own
  return true;
}

bool QtNotifier::NotifyInTray(const std::string& title, const std::string& body) {
  // The tray needs a widgets application; a core-only application goes straight to stderr.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr || !QSystemTrayIcon::isSystemTrayAvailable())
    return false;
  if (!tray_) {
    tray_ = std::make_unique<QSystemTrayIcon>();
    tray_->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
    tray_->setToolTip(QStringLiteral("Tarnwick"));
    tray_->show();
  }
  tray_->showMessage(Q(title), Q(body), QSystemTrayIcon::Information, kShownMs);
  return true;
}

}  // namespace tw
