// The X11 window service against a real X server (Xvfb, started by the test's command). The test
// plays the other program: it makes its windows over a connection of its own, as a separate
// client of the server, and checks the server's own answers beside the service's.
// GoogleTest comes before Xlib, whose macros (None, Bool, ...) it must not see.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/x11_window_service.h"
#include "sleeping_clock.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tw {
namespace {

using namespace std::chrono_literals;

// A full-width blank (U+3000) between the words.
const std::string kJapaneseTitle = "ふぇんうぃ９５\u3000テスト";
const std::string kHalfWidthBlank = "ふぇんうぃ９５ テスト";

enum class TitleForm { NetWmName, WmNameCompoundText, WmNameUtf8, WmNameLatin1 };

class OtherProgram {
 public:
  // Windows destroyed with their frame are destroyed again at the end: errors are expected here.
  OtherProgram() {
    for (int i = 0; i < 50 && display_ == nullptr; ++i) {  // a server started just now may still be resetting
      display_ = XOpenDisplay(nullptr);
      if (display_ == nullptr) usleep(100000);
    }
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~OtherProgram() {
    if (display_ == nullptr) return;
    for (Window w : windows_) XDestroyWindow(display_, w);
    XCloseDisplay(display_);
  }
  Display* display() const { return display_; }

  Window Make(const std::string& title, TitleForm form, bool show = true, Window parent = 0) {
    Window w = XCreateSimpleWindow(display_, parent != 0 ? parent : DefaultRootWindow(display_), 10, 10, 200, 100, 0, 0,
                                   0xFFFFFF);
    windows_.push_back(w);
    SetTitle(w, title, form);
    if (show) Show(w);
    return w;
  }

  void SetTitle(Window w, const std::string& title, TitleForm form) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    switch (form) {
      case TitleForm::NetWmName:
        XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False), utf8, 8, PropModeReplace, bytes,
                        static_cast<int>(title.size()));
        break;
      case TitleForm::WmNameUtf8:
        XChangeProperty(display_, w, XA_WM_NAME, utf8, 8, PropModeReplace, bytes, static_cast<int>(title.size()));
        break;
      case TitleForm::WmNameCompoundText: {
        char* list[] = {const_cast<char*>(title.c_str())};
        XTextProperty property{};
        ASSERT_EQ(Xutf8TextListToTextProperty(display_, list, 1, XCompoundTextStyle, &property), Success);
        ASSERT_EQ(property.encoding, XInternAtom(display_, "COMPOUND_TEXT", False));
        XSetWMName(display_, w, &property);
        XFree(property.value);
        break;
      }
      case TitleForm::WmNameLatin1: {
        // The title given in UTF-8 is stored as ISO 8859-1 (a plain STRING).
        std::string latin1;
        for (std::size_t i = 0; i < title.size(); ++i) {
          const auto c = static_cast<unsigned char>(title[i]);
          if (c == 0xC3 && i + 1 < title.size()) {
            latin1 += static_cast<char>(0xC0 | (static_cast<unsigned char>(title[++i]) & 0x3F));
          } else {
            latin1 += static_cast<char>(c);
          }
        }
        XStoreName(display_, w, latin1.c_str());
        break;
      }
    }
    XSync(display_, False);
  }

  void Show(Window w) {
    XMapWindow(display_, w);
    XSync(display_, False);
    for (int i = 0; i < 250 && !Viewable(w); ++i) usleep(20000);
    ASSERT_TRUE(Viewable(w));
  }

  bool Viewable(Window w) const {
    XWindowAttributes a{};
    return XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
  }

  // What a window manager puts on the client windows it manages.
  void SetWmState(Window w, long state) {
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    long data[2] = {state, 0};
    XChangeProperty(display_, w, wmState, wmState, 32, PropModeReplace, reinterpret_cast<unsigned char*>(data), 2);
    XSync(display_, False);
  }

  void Destroy(Window w) {
    XDestroyWindow(display_, w);
    XSync(display_, False);
    std::erase(windows_, w);
  }

  // The server's focus, as seen from this client.
  Window Focus() const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
  }

 private:
  Display* display_ = nullptr;
  std::vector<Window> windows_;
};

class X11WindowServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under Xvfb (the ctest entry does)";
    ASSERT_NE(other_.display(), nullptr);
    ASSERT_TRUE(service_.Connected());
  }
  OtherProgram other_;
  testing::SleepingClock clock_;
  X11WindowService service_{clock_};
};

TEST_F(X11WindowServiceTest, FindsTheExactTitleInEveryForm) {
  struct Case {
    const char* name;
    TitleForm form;
    std::string title;
  };
  const std::vector<Case> cases = {
      {"_NET_WM_NAME", TitleForm::NetWmName, kJapaneseTitle},
      {"WM_NAME as COMPOUND_TEXT", TitleForm::WmNameCompoundText, kJapaneseTitle},
      {"WM_NAME as UTF8_STRING", TitleForm::WmNameUtf8, kJapaneseTitle},
      {"WM_NAME as ISO 8859-1", TitleForm::WmNameLatin1, "Marro SecondEdition Caf\u00e9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Window window = other_.Make(c.title, c.form);
    // Near copies of the title, each on a window of its own.
    const Window halfWidth = other_.Make(kHalfWidthBlank, TitleForm::NetWmName);
    const Window longer = other_.Make(c.title + " ", TitleForm::NetWmName);

    EXPECT_EQ(service_.FindWindow(c.title), window);
    EXPECT_EQ(service_.FindWindow(kHalfWidthBlank), halfWidth);
    EXPECT_EQ(service_.FindWindow(c.title + " "), longer);
    EXPECT_EQ(service_.FindWindow(c.title.substr(0, c.title.size() - 3)), 0u);
    EXPECT_EQ(service_.FindWindow("ふぇんうぃ９５"), 0u);
    EXPECT_EQ(service_.FindWindow(""), 0u);
    for (Window w : {window, halfWidth, longer}) other_.Destroy(w);
    EXPECT_EQ(service_.FindWindow(c.title), 0u);
  }
}

TEST_F(X11WindowServiceTest, LetterCaseCountsAndTheTopmostCopyIsFound) {
  const Window lower = other_.Make("quillet for excel", TitleForm::NetWmName);
  EXPECT_EQ(service_.FindWindow("Quillet for Excel"), 0u);
  const Window first = other_.Make("Quillet for Excel", TitleForm::NetWmName);
  const Window second = other_.Make("Quillet for Excel", TitleForm::NetWmName);
  EXPECT_EQ(service_.FindWindow("Quillet for Excel"), second);
  XRaiseWindow(other_.display(), first);
  XSync(other_.display(), False);
  EXPECT_EQ(service_.FindWindow("Quillet for Excel"), first);
  EXPECT_EQ(service_.FindWindow("quillet for excel"), lower);
}

TEST_F(X11WindowServiceTest, FindWindowsListsEveryCopyTopFirst) {
  const Window first = other_.Make("Quillet for Excel", TitleForm::NetWmName);
  const Window second = other_.Make("Quillet for Excel", TitleForm::WmNameUtf8);
  other_.Make("Quillet for Word", TitleForm::NetWmName);
  EXPECT_EQ(service_.FindWindows("Quillet for Excel"), (std::vector<WindowHandle>{second, first}));
  EXPECT_TRUE(service_.FindWindows("Quillet").empty());
}

// A program of its own, started as a child process: it opens its own connection, shows one
// window titled `title` and waits to be ended.
class ChildProgram {
 public:
  explicit ChildProgram(const std::string& title) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      Display* display = XOpenDisplay(nullptr);
      if (display == nullptr) _exit(1);
      const Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 50, 0, 0, 0xFFFFFF);
      XStoreName(display, w, title.c_str());
      XMapWindow(display, w);
      XSync(display, False);
      if (write(ready[1], &w, sizeof w) != sizeof w) _exit(1);
      for (;;) pause();
    }
    close(ready[1]);
    if (pid_ > 0 && read(ready[0], &window_, sizeof window_) != sizeof window_) window_ = 0;
    close(ready[0]);
  }
  ~ChildProgram() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }
  Window window() const { return window_; }

 private:
  pid_t pid_ = 0;
  Window window_ = 0;
};

// Which program made a window is asked of the X server, which knows the peer of each connection:
// a window that claims another process's id in _NET_WM_PID is still the window of its maker.
TEST_F(X11WindowServiceTest, AWindowBelongsToTheProcessThatMadeItWhateverItClaims) {
  ChildProgram started("JRA PAT for Windows");
  ASSERT_GT(started.pid(), 0);
  ASSERT_NE(started.window(), 0u);
  // The forger: this process, whose window claims to be the started program's.
  const Window forged = other_.Make("JRA PAT for Windows", TitleForm::NetWmName);
  const long claimed = started.pid();
  XChangeProperty(other_.display(), forged, XInternAtom(other_.display(), "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&claimed), 1);
  XSync(other_.display(), False);

  struct Case {
    const char* name;
    Window window;
    std::int64_t process;
    bool belongs;
  };
  const std::vector<Case> cases = {
      {"the started program's own window", started.window(), started.pid(), true},
      {"a window of a descendant: the started program is this test's child", started.window(), getpid(), true},
      {"this test's own window", forged, getpid(), true},
      {"a window that forges the started program's id", forged, started.pid(), false},
      {"an unknown process", started.window(), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(service_.BelongsToProcess(c.window, c.process), c.belongs);
  }
}

TEST_F(X11WindowServiceTest, HiddenWindowsAndPopUpsDoNotCountAndTheWaitIsBounded) {
  const Window hidden = other_.Make(kJapaneseTitle, TitleForm::NetWmName, false);
  EXPECT_EQ(service_.FindWindow(kJapaneseTitle), 0u);
  EXPECT_EQ(service_.WaitForWindow(kJapaneseTitle, 200ms), 0u);

  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const Window popUp = other_.Make("Marro for PAT V50", TitleForm::NetWmName, false);
  XChangeWindowAttributes(other_.display(), popUp, CWOverrideRedirect, &attributes);
  other_.Show(popUp);
  EXPECT_EQ(service_.FindWindow("Marro for PAT V50"), 0u);

  other_.Show(hidden);
  EXPECT_EQ(service_.WaitForWindow(kJapaneseTitle, 5s), hidden);
}

// A window manager frames its clients and marks them with WM_STATE; a minimised client is unmapped
// but still a running program's window.
TEST_F(X11WindowServiceTest, ClientsOfAWindowManagerCountWhenShownOrMinimised) {
  struct Case {
    const char* name;
    long state;
    bool framed;
    bool found;
  };
  const std::vector<Case> cases = {
      {"framed, normal", 1, true, true},
      {"framed, minimised", 3, true, true},
      {"framed, withdrawn", 0, true, false},
      {"unframed, minimised", 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window frame = 0;
    if (c.framed) frame = other_.Make("", TitleForm::NetWmName, c.state == 1);
    const Window client = other_.Make("Marro SecondEdition", TitleForm::WmNameUtf8, false, frame);
    if (c.state == 1) other_.Show(client);
    other_.SetWmState(client, c.state);
    EXPECT_EQ(service_.FindWindow("Marro SecondEdition"), c.found ? client : 0u);
    other_.Destroy(c.framed ? frame : client);
  }
}

TEST_F(X11WindowServiceTest, ActivateGivesTheFocusAndIsActiveTellsWhichWindowHasIt) {
  const Window a = other_.Make(kJapaneseTitle, TitleForm::NetWmName);
  const Window b = other_.Make("Marro for PAT V50", TitleForm::WmNameCompoundText);
  for (Window target : {a, b, a}) {
    const Window other = target == a ? b : a;
    EXPECT_TRUE(service_.Activate(target, 5s));
    EXPECT_EQ(other_.Focus(), target);
    EXPECT_TRUE(service_.IsActive(target));
    EXPECT_FALSE(service_.IsActive(other));
  }
  // The focus on a window inside the top-level one counts for the top-level one.
  const Window inner = other_.Make("", TitleForm::NetWmName, true, b);
  XSetInputFocus(other_.display(), inner, RevertToParent, CurrentTime);
  XSync(other_.display(), False);
  EXPECT_TRUE(service_.IsActive(b));
  EXPECT_FALSE(service_.IsActive(a));
}

TEST_F(X11WindowServiceTest, ActivatingAHiddenWindowShowsIt) {
  const Window hidden = other_.Make("Quillet for Excel", TitleForm::NetWmName, false);
  EXPECT_TRUE(service_.Activate(hidden, 5s));
  EXPECT_TRUE(other_.Viewable(hidden));
  EXPECT_EQ(other_.Focus(), hidden);
  EXPECT_EQ(service_.FindWindow("Quillet for Excel"), hidden);
}

TEST_F(X11WindowServiceTest, WindowsThatAreGoneAreNeitherActivatedNorActive) {
  const Window w = other_.Make(kJapaneseTitle, TitleForm::NetWmName);
  ASSERT_TRUE(service_.Activate(w, 5s));
  other_.Destroy(w);
  EXPECT_EQ(service_.FindWindow(kJapaneseTitle), 0u);
  EXPECT_FALSE(service_.Activate(w, 200ms));
  EXPECT_FALSE(service_.IsActive(w));
  EXPECT_FALSE(service_.Activate(0, 200ms));
  EXPECT_FALSE(service_.IsActive(0));
}

// The keys a window received, as "keysym" or "alt+keysym" names (modifier presses left out), read until `count` have
// come or the server has nothing more for a while.
std::vector<std::string> KeysReceived(Display* display, Window w, std::size_t count) {
  std::vector<std::string> keys;
  XSync(display, False);
  for (int idle = 0; idle < 50 && keys.size() < count;) {
    XEvent event;
    if (!XCheckWindowEvent(display, w, KeyPressMask, &event)) {
      ++idle;
      usleep(20000);
      XSync(display, False);
      continue;
    }
    idle = 0;
    const KeySym sym = XLookupKeysym(&event.xkey, 0);
    if (IsModifierKey(sym)) continue;  // the press of a modifier itself
    std::string name = (event.xkey.state & Mod1Mask) ? "alt+" : "";
    const char* symName = XKeysymToString(sym);
    keys.push_back(name + (symName != nullptr ? symName : "?"));
  }
  return keys;
}

TEST_F(X11WindowServiceTest, KeysGoOnlyToTheActiveTargetWindow) {
  const Window target = other_.Make("JRA PAT for Win 95", TitleForm::NetWmName);
  const Window stranger = other_.Make("Someone else", TitleForm::NetWmName);
  for (Window w : {target, stranger}) XSelectInput(other_.display(), w, KeyPressMask);
  XSync(other_.display(), False);

  ASSERT_TRUE(service_.Activate(target, 5s));
  const KeySequence keys = {KeyStroke::Text("1a"), KeyStroke::Key("Tab"), KeyStroke::Key("F4", false, false, true)};
  EXPECT_TRUE(service_.SendKeys(target, keys));
  EXPECT_EQ(KeysReceived(other_.display(), target, 4), (std::vector<std::string>{"1", "a", "Tab", "alt+F4"}));

  // Another window is active: nothing is sent to either.
  ASSERT_TRUE(service_.Activate(stranger, 5s));
  EXPECT_FALSE(service_.SendKeys(target, {KeyStroke::Text("9999")}));
  EXPECT_TRUE(KeysReceived(other_.display(), stranger, 1).empty());
  EXPECT_TRUE(KeysReceived(other_.display(), target, 1).empty());
  // A window that is gone receives nothing either.
  other_.Destroy(target);
  EXPECT_FALSE(service_.SendKeys(target, {KeyStroke::Key("Return")}));
  EXPECT_TRUE(KeysReceived(other_.display(), stranger, 1).empty());
}

// Every wait of the service goes through its clock in pauses of one frame at most, and typing lets
// the program's windows run after every character and key: they are never held up for longer.
TEST_F(X11WindowServiceTest, WaitsGoThroughTheClockInShortPauses) {
  EXPECT_EQ(service_.WaitForWindow("Never shown", 300ms), 0u);
  EXPECT_GE(clock_.pauses, 10);
  EXPECT_GT(clock_.longestPause, 0);
  EXPECT_LE(clock_.longestPause, 16);
  const Window target = other_.Make("JRA PAT for Win 95", TitleForm::NetWmName);
  XSelectInput(other_.display(), target, KeyPressMask);
  XSync(other_.display(), False);
  ASSERT_TRUE(service_.Activate(target, 5s));
  EXPECT_LE(clock_.longestPause, 16);
  clock_.eventTurns = 0;
  EXPECT_TRUE(service_.SendKeys(target, {KeyStroke::Text("123"), KeyStroke::Key("Tab")}));
  EXPECT_EQ(clock_.eventTurns, 4);
  EXPECT_EQ(KeysReceived(other_.display(), target, 4), (std::vector<std::string>{"1", "2", "3", "Tab"}));
}

// A stop asked of the clock (the user's 中止) ends typing before the next character, even inside a
// text, and every wait at once; once cleared, the service works as before.
TEST_F(X11WindowServiceTest, AStopEndsTypingBeforeTheNextKeyAndEveryWait) {
  const Window target = other_.Make("JRA PAT for Win 95", TitleForm::NetWmName);
  XSelectInput(other_.display(), target, KeyPressMask);
  XSync(other_.display(), False);
  ASSERT_TRUE(service_.Activate(target, 5s));
  clock_.eventTurns = 0;
  clock_.onEvents = [this] {
    if (clock_.eventTurns == 2) clock_.RequestStop();  // pressed while the second digit went
  };
  EXPECT_FALSE(service_.SendKeys(target, {KeyStroke::Text("12345678"), KeyStroke::Key("Tab")}));
  EXPECT_EQ(KeysReceived(other_.display(), target, 8), (std::vector<std::string>{"1", "2"}));
  clock_.onEvents = nullptr;
  clock_.pauses = 0;
  EXPECT_EQ(service_.WaitForWindow("Never shown", 5s), 0u);
  EXPECT_EQ(clock_.pauses, 0);
  EXPECT_FALSE(service_.SendKeys(target, {KeyStroke::Key("Return")}));
  clock_.ClearStop();
  EXPECT_TRUE(service_.SendKeys(target, {KeyStroke::Text("9")}));
  EXPECT_EQ(KeysReceived(other_.display(), target, 2), std::vector<std::string>{"9"});
}

TEST(X11WindowServiceWithoutDisplay, AnswersNothingAndNeverWaits) {
  testing::SleepingClock clock;
  X11WindowService service(clock, "127.0.0.1:5999");  // nothing listens there under the test's Xvfb
  EXPECT_FALSE(service.Connected());
  EXPECT_EQ(service.FindWindow(kJapaneseTitle), 0u);
  EXPECT_EQ(service.WaitForWindow(kJapaneseTitle, 100ms), 0u);
  EXPECT_FALSE(service.Activate(1, 100ms));
  EXPECT_FALSE(service.IsActive(1));
}

}  // namespace
}  // namespace tw
