// A small X11 helper for the desktop tests:
//   x11_window find TITLE [SECONDS [PID]]  prints the id of the shown window named TITLE (waits),
//                                    of process PID when given
//   x11_window close ID              asks the window to close, as a window manager's close box does
//                                    (a WM_DELETE_WINDOW message); the program runs its own close handling
//   x11_window gone ID [SECONDS]     waits until the window no longer exists
//   x11_window geometry ID           prints "x y width height" of the window on the screen
//   x11_window children ID           prints "id x y width height" (on the screen) of every shown
//                                    window inside it, as a program with native child windows has them
//   x11_window click X Y [BUTTON]    moves the pointer to a point of the screen and clicks there
//   x11_window keys ID KEYS...       gives the window the keyboard focus and types the keys
//                                    (X key names such as Down, Tab, Return, space)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
extern "C" {
#include <xdo.h>
}
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool g_badWindow = false;
int IgnoreErrors(Display*, XErrorEvent*) {
  g_badWindow = true;
  return 0;
}

std::string NameOf(Display* d, Window w) {
  Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    return name;
  }
  char* plain = nullptr;
  if (XFetchName(d, w, &plain) && plain != nullptr) {
    name = plain;
    XFree(plain);
  }
  return name;
}

long PidOf(Display* d, Window w) {
  Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (count == 1) pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return pid;
}

bool Viewable(Display* d, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

Window Find(Display* d, Window w, const std::string& title, long pid) {
  if (NameOf(d, w) == title && Viewable(d, w) && (pid < 0 || PidOf(d, w) == pid)) return w;
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < n && found == 0; ++i) found = Find(d, children[i], title, pid);
  if (children) XFree(children);
  return found;
}

void Children(Display* d, Window w) {
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) {
      int x = 0, y = 0;
      Window child;
      XTranslateCoordinates(d, children[i], DefaultRootWindow(d), 0, 0, &x, &y, &child);
      std::printf("%lu %d %d %d %d\n", children[i], x, y, a.width, a.height);
      Children(d, children[i]);
    }
  }
  if (children) XFree(children);
}

bool Exists(Display* d, Window w) {
  XWindowAttributes attributes;
  g_badWindow = false;
  Status ok = XGetWindowAttributes(d, w, &attributes);
  XSync(d, False);
  return ok != 0 && !g_badWindow;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  Display* d = nullptr;
  for (int i = 0; i < 50 && d == nullptr; ++i) {  // the server may be resetting for a moment
    d = XOpenDisplay(nullptr);
    if (d == nullptr) usleep(100000);
  }
  if (!d) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const std::string command = argv[1];
  const double seconds = argc > 3 ? std::atof(argv[3]) : 20;
  if (command == "find") {
    const long pid = argc > 4 ? std::atol(argv[4]) : -1;
    for (int i = 0; i < seconds * 10; ++i) {
      if (Window w = Find(d, DefaultRootWindow(d), argv[2], pid)) {
        std::printf("%lu\n", w);
        return 0;
      }
      usleep(100000);
    }
    return 1;
  }
  if (command == "click" && argc >= 4) {
    xdo_t* xdo = xdo_new_with_opened_display(d, nullptr, 0);
    const int button = argc > 4 ? std::atoi(argv[4]) : 1;
    xdo_move_mouse(xdo, std::atoi(argv[2]), std::atoi(argv[3]), 0);
    usleep(50000);
    xdo_click_window(xdo, CURRENTWINDOW, button);
    XSync(d, False);
    return 0;
  }
  const Window w = std::strtoul(argv[2], nullptr, 0);
  if (command == "children") {
    Children(d, w);
    return 0;
  }
  if (command == "keys") {
    xdo_t* xdo = xdo_new_with_opened_display(d, nullptr, 0);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XSync(d, False);
    usleep(100000);
    for (int i = 3; i < argc; ++i) {
      xdo_send_keysequence_window(xdo, CURRENTWINDOW, argv[i], 20000);
      usleep(60000);
    }
    XSync(d, False);
    return 0;
  }
  if (command == "close") {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &event);
    XSync(d, False);
    return g_badWindow ? 1 : 0;
  }
  if (command == "gone") {
    for (int i = 0; i < seconds * 10; ++i) {
      if (!Exists(d, w)) return 0;
      usleep(100000);
    }
    return 1;
  }
  if (command == "geometry") {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return 1;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    std::printf("%d %d %d %d\n", x, y, a.width, a.height);
    return 0;
  }
  return 2;
}
