// Desktop notifications through a real D-Bus session bus (a private dbus-daemon of the test) with
// a stand-in notification service, and without one.
#include "platform/qt/qt_notifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

namespace tw {
namespace {

// org.freedesktop.Notifications as a notification server answers it: Notify returns an id.
class StandInServer : public QDBusVirtualObject {
 public:
  explicit StandInServer(QDBusConnection connection) : connection_(std::move(connection)) {}
  QString introspect(const QString&) const override { return {}; }
  // Only Notify is answered; returning false for any other member leaves the message unhandled.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
    if (message.member() != QStringLiteral("Notify")) return false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      calls_.push_back(message.arguments());
    }
    // The reply's id is the number of calls recorded so far, so the first Notify gets 1.
    connection_.send(message.createReply(QVariant::fromValue(static_cast<uint>(calls_.size()))));
    return true;
  }
  // Returns a copy under the lock, because handleMessage runs on the server thread.
  std::vector<QVariantList> Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

 private:
  QDBusConnection connection_;
  std::mutex mutex_;
  std::vector<QVariantList> calls_;
};

class QtNotifierTest : public ::testing::Test {
 protected:
  // Starts one private session bus for the whole suite. --print-address=1 writes its address to
  // standard output, and the first line read is that address.
  static void SetUpTestSuite() {
    daemon_ = new QProcess;
    daemon_->start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(daemon_->waitForStarted(5000));
    ASSERT_TRUE(daemon_->waitForReadyRead(5000));
    address_ = QString::fromUtf8(daemon_->readLine()).trimmed();
    // An empty address means the daemon printed nothing usable, and every test below would fail to
    // connect.
    ASSERT_FALSE(address_.isEmpty());
    // The notifier uses the session bus: this one, for the whole test program.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
  }
  static void TearDownTestSuite() {
    // The daemon runs with --nofork, so killing this process ends the bus.
    daemon_->kill();
    daemon_->waitForFinished(5000);
    delete daemon_;
  }
  static QProcess* daemon_;
  static QString address_;
};
QProcess* QtNotifierTest::daemon_ = nullptr;
QString QtNotifierTest::address_;

TEST_F(QtNotifierTest, WithoutAServiceNothingGoesOverTheBus) {
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
  QtNotifier notifier;
  // Nothing owns the notification service name here, so the notifier must report that it used no
  // route.
  notifier.Notify("Tarnwick オッズ警告", "東京11R 09:40 単勝 3番 12.5 → 8.1");
  // The offscreen platform has no system tray either.
  EXPECT_STREQ(notifier.LastRoute(), "none");
}

TEST_F(QtNotifierTest, ARegisteredServiceGetsTheTitleAndBody) {
  QThread serverThread;
  serverThread.start();
  // A second, named connection to the same bus acts as the service owner, separate from the
  // notifier's session bus connection.
  QDBusConnection connection = QDBusConnection::connectToBus(address_, QStringLiteral("standin"));
  ASSERT_TRUE(connection.isConnected());
  StandInServer server(connection);
  // The server is moved to a thread of its own so the service can answer while the test thread is
  // busy inside Notify.
  server.moveToThread(&serverThread);
  ASSERT_TRUE(connection.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &server));
  ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.Notifications")));

  QtNotifier notifier;
  notifier.Notify("Tarnwick オッズ警告", "東京11R 09:40 単勝 3番 12.5 → 8.1");
  EXPECT_STREQ(notifier.LastRoute(), "dbus");
  const std::vector<QVariantList> calls = server.Calls();
  ASSERT_EQ(calls.size(), 1U);
  // Notify takes eight arguments: the application name at index 0, the summary at index 3 and the
  // body at index 4.
  ASSERT_EQ(calls[0].size(), 8);
  EXPECT_EQ(calls[0][0].toString(), QStringLiteral("Tarnwick"));
  EXPECT_EQ(calls[0][3].toString(), QString::fromUtf8("Tarnwick オッズ警告"));
  EXPECT_EQ(calls[0][4].toString(), QString::fromUtf8("東京11R 09:40 単勝 3番 12.5 → 8.1"));

  // Cleanup undoes the setup in reverse order and drops the named connection last.
  connection.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
  connection.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
  serverThread.quit();
  serverThread.wait(5000);
  QDBusConnection::disconnectFromBus(QStringLiteral("standin"));
}

}  // namespace
}  // namespace tw
