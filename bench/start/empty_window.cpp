// The floor for the desktop program's start: a Qt Widgets window with one label, nothing else.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label("Tarnwick");
  label.setWindowTitle("empty Qt window");
  label.show();
  return app.exec();
}
