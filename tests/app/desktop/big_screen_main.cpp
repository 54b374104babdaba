// The main of the Qt tests that need a screen the size of a desktop's (1920 x 1200): the offscreen
// platform with such a screen, unless the caller chose another platform.
#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  const QString config = QDir::temp().filePath(QStringLiteral("tw_big_screen_%1.json").arg(getpid()));
  if (platform.isEmpty() || platform == "offscreen") {
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
  }
  int result = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  QFile::remove(config);
  return result;
}
