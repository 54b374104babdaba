// A stand-in for the PAT software, for tests on a real X display. It shows the windows of one PAT
// version by their titles (main, login, 通信, 開催場案内), appends every key a window receives to a
// file as "title<TAB>key" lines ("1", "{TAB}", "{ENTER}", "%{F4}"), and plays a morning:
//   the login window appears after --login-delay ms (never with --no-login; version 50 logs in
//   through its main window); the login ends with {ENTER}; the guide appears --guide-delay ms
//   later; {TAB}{ENTER}{TAB}{ENTER} in the main window shows 通信 for --communicate ms and then
//   writes the voting report "Uy-a.jra" into --folder; {ENTER} closes the guide; %{F4} then "y" in
//   the main window ends the program. --communicating shows 通信 from the start, for good.
// No window takes the focus by itself: the driver under test brings each to the front.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

struct Options {
  QString version = "95";
  QString keysFile;
  QString folder;
  int loginDelay = 300;
  int guideDelay = 300;
  int communicate = 1500;
  bool noLogin = false;
  bool communicating = false;
};

QString KeyName(const QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  QString name;
  switch (event->key()) {
    case Qt::Key_Tab:
      name = "{TAB}";
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      name = "{ENTER}";
      break;
    case Qt::Key_F4:
      name = "{F4}";
      break;
    case Qt::Key_Alt:
    case Qt::Key_Shift:
    case Qt::Key_Control:
      return {};
    default:
      name = event->text().isEmpty() ? QString("{%1}").arg(event->key()) : event->text();
      break;
  }
  if (alt) name = "%" + name;
  return name;
}

class Window : public QWidget {
 public:
  Window(const QString& title, Options& options, std::function<void(const QString&)> onKey)
      : options_(options), onKey_(std::move(onKey)) {
    setWindowTitle(title);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(title, this));
    resize(320, 120);
  }

 protected:
  bool event(QEvent* e) override {
    // Tab is a key here, not a move between controls.
    if (e->type() == QEvent::KeyPress) {
      keyPressEvent(static_cast<QKeyEvent*>(e));
      return true;
    }
    return QWidget::event(e);
  }
  void keyPressEvent(QKeyEvent* event) override {
    const QString name = KeyName(event);
    if (name.isEmpty()) return;
    QFile file(options_.keysFile);
    if (file.open(QIODevice::Append | QIODevice::Text)) {
      QTextStream(&file) << windowTitle() << '\t' << name << '\n';
    }
    onKey_(name);
  }

 private:
  Options& options_;
  std::function<void(const QString&)> onKey_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Options o;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString a = args[i];
    const auto next = [&] { return i + 1 < args.size() ? args[++i] : QString(); };
    if (a == "--version")
      o.version = next();
    else if (a == "--keys")
      o.keysFile = next();
    else if (a == "--folder")
      o.folder = next();
    else if (a == "--login-delay")
      o.loginDelay = next().toInt();
    else if (a == "--guide-delay")
      o.guideDelay = next().toInt();
    else if (a == "--communicate")
      o.communicate = next().toInt();
    else if (a == "--no-login")
      o.noLogin = true;
    else if (a == "--communicating")
      o.communicating = true;
  }
  QString mainTitle, loginTitle, guideTitle = QString::fromUtf8("開催場案内");
  if (o.version == "50") {
    mainTitle = "JRA PAT for Windows";
  } else if (o.version == "98") {
    mainTitle = "JRA PAT for Win98/95";
    loginTitle = "JRA PAT for Win 98/95";
    guideTitle += QChar(0x3000);
  } else {
    mainTitle = "JRA PAT for Win95";
    loginTitle = "JRA PAT for Win 95";
  }

  bool loggedIn = false, closing = false;
  QString mainKeys;  // the main window's keys since the login
  std::unique_ptr<Window> main, login, guide, communicating;

  const auto showCommunicating = [&](int forMs) {
    communicating = std::make_unique<Window>(QString::fromUtf8("通信"), o, [](const QString&) {});
    communicating->move(400, 300);
    communicating->show();
    if (forMs > 0)
      QTimer::singleShot(forMs, [&] {
        communicating.reset();
        QFile report(o.folder + "/Uy-a.jra");
        if (report.open(QIODevice::WriteOnly)) report.write("report\n");
      });
  };
  const auto loginDone = [&] {
    loggedIn = true;
    login.reset();
    QTimer::singleShot(o.guideDelay, [&] {
      guide = std::make_unique<Window>(guideTitle, o, [&](const QString& key) {
        if (key == "{ENTER}") QTimer::singleShot(0, [&] { guide.reset(); });
      });
      guide->move(200, 200);
      guide->show();
    });
  };
  const auto loginKeys = [&](const QString& key) {
    if (!loggedIn && key == "{ENTER}") QTimer::singleShot(0, loginDone);
  };

  main = std::make_unique<Window>(mainTitle, o, [&](const QString& key) {
    if (!loggedIn && loginTitle.isEmpty()) return loginKeys(key);
    if (closing && key == "y") return QApplication::quit();
    if (key == "%{F4}") {
      closing = true;
      return;
    }
    mainKeys += key;
    if (mainKeys.endsWith("{TAB}{ENTER}{TAB}{ENTER}")) {
      mainKeys.clear();
      showCommunicating(o.communicate);
    }
  });
  main->move(0, 0);
  main->show();
  if (o.communicating) showCommunicating(0);
  if (!loginTitle.isEmpty() && !o.noLogin) {
    QTimer::singleShot(o.loginDelay, [&] {
      login = std::make_unique<Window>(loginTitle, o, loginKeys);
      login->move(100, 100);
      login->show();
    });
  }
  return app.exec();
}
