#include "platform/x11/x11_window_service.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
extern "C" {
#include <dlfcn.h>
#include <xdo.h>
}

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace tw {
namespace {

using Steady = std::chrono::steady_clock;

// X errors on our own connections (a window that vanished between two requests) are expected and
// answered by the status of the call; errors of any other connection go to the handler that was
// there before.
std::vector<Display*>& OwnDisplays() {
  static std::vector<Display*> displays;
  return displays;
}
XErrorHandler g_previousHandler = nullptr;
bool g_handlerInstalled = false;

int OnXError(Display* display, XErrorEvent* event) {
  const auto& own = OwnDisplays();
  if (std::find(own.begin(), own.end(), display) != own.end()) return 0;
  return g_previousHandler != nullptr ? g_previousHandler(display, event) : 0;
}

void Adopt(Display* display) {
  OwnDisplays().push_back(display);
  if (!g_handlerInstalled) {
    g_previousHandler = XSetErrorHandler(OnXError);
    g_handlerInstalled = true;
  }
}

void Release(Display* display) {
  auto& own = OwnDisplays();
  own.erase(std::remove(own.begin(), own.end(), display), own.end());
}

// WM_STATE values.
constexpr long kNormalState = 1;
constexpr long kIconicState = 3;
// How deep a window manager's frames may nest the client window below a child of the root.
constexpr int kMaxFrameDepth = 4;
// The pause between two looks of a wait: about one frame of the program's windows.
constexpr auto kPollInterval = std::chrono::milliseconds(16);
// Delay between the key events of one stroke, in microseconds.
constexpr useconds_t kKeyDelay = 12000;

// The characters of a UTF-8 text, one per element.
std::vector<std::string> Utf8Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    length = std::min(length, text.size() - i);
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

// "alt+ctrl+shift+F4": the form of a key that xdo_send_keysequence_window takes.
std::string XdoKeyName(const tw::KeyStroke& stroke) {
  std::string name;
  if (stroke.control) name += "ctrl+";
  if (stroke.alt) name += "alt+";
  if (stroke.shift) name += "shift+";
  return name + stroke.key;
}

// The parent of a process, from /proc/PID/stat ("pid (name) state ppid ..."; the name may hold
// blanks and parentheses, so the fields are read after its last ')'); 0 when unknown.
std::int64_t ParentProcess(std::int64_t process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 1));
  std::string state;
  std::int64_t parent = 0;
  fields >> state >> parent;
  return fields ? parent : 0;
}

// libxdo, loaded when the window service first opens the display rather than when the program
// starts (it brings libXtst and libXinerama, and only the PAT automation types into windows).
// Loaded by its soname.
struct XdoApi {
  decltype(&xdo_new_with_opened_display) new_with_opened_display = nullptr;
  decltype(&xdo_free) free = nullptr;
  decltype(&xdo_get_active_window) get_active_window = nullptr;
  decltype(&xdo_activate_window) activate_window = nullptr;
  decltype(&xdo_focus_window) focus_window = nullptr;
  decltype(&xdo_send_keysequence_window) send_keysequence_window = nullptr;
  decltype(&xdo_enter_text_window) enter_text_window = nullptr;
  bool loaded = false;
};

template <typename F>
bool Resolve(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(::dlsym(library, name));
  return function != nullptr;
}

// The loaded library; loaded is false when it could not be loaded (then the display cannot be
// opened for automation, as when xdo itself fails).
const XdoApi& Xdo() {
  static const XdoApi api = [] {
    XdoApi a;
    void* library = ::dlopen("libxdo.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!library) return a;  // stays loaded for the rest of the run when it was
    a.loaded = Resolve(library, "xdo_new_with_opened_display", a.new_with_opened_display) &&
               Resolve(library, "xdo_free", a.free) && Resolve(library, "xdo_get_active_window", a.get_active_window) &&
               Resolve(library, "xdo_activate_window", a.activate_window) &&
               Resolve(library, "xdo_focus_window", a.focus_window) &&
               Resolve(library, "xdo_send_keysequence_window", a.send_keysequence_window) &&
               Resolve(library, "xdo_enter_text_window", a.enter_text_window);
    return a;
  }();
  return api;
}

}  // namespace

struct X11WindowService::Impl {
  explicit Impl(Clock& c) : clock(c) {}

  Clock& clock;
  std::string displayName;
  Display* display = nullptr;
  xdo_t* xdo = nullptr;
  Atom netWmName = None, utf8String = None, wmState = None, netActiveWindow = None, netSupported = None;
  enum class ClientIds { Unknown, Present, Missing };
  ClientIds clientIds = ClientIds::Unknown;

  ~Impl() { Close(); }

  bool Open() {
    if (display != nullptr) return true;
    if (!Xdo().loaded) return false;
    display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (display == nullptr) return false;
    xdo = Xdo().new_with_opened_display(display, nullptr, 0);
    if (xdo == nullptr) {
      XCloseDisplay(display);
      display = nullptr;
      return false;
    }
    xdo->quiet = 1;
    Adopt(display);
    netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    utf8String = XInternAtom(display, "UTF8_STRING", False);
    wmState = XInternAtom(display, "WM_STATE", False);
    netActiveWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    netSupported = XInternAtom(display, "_NET_SUPPORTED", False);
    return true;
  }

  void Close() {
    if (display == nullptr) return;
    Xdo().free(xdo);  // leaves the display open (it was handed in)
    xdo = nullptr;
    XSync(display, False);
    Release(display);
    XCloseDisplay(display);
    display = nullptr;
    clientIds = ClientIds::Unknown;
  }

  Window Root() const { return DefaultRootWindow(display); }

  // The children of a window, bottom of the stack first; empty when the window is gone.
  std::vector<Window> Children(Window window) const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return result;
    result.assign(children, children + count);
    if (children != nullptr) XFree(children);
    return result;
  }

  Window Parent(Window window) const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    return parent;
  }

  // The process of the client that made the window, as the X server knows it (the X-Resource
  // extension, version 1.2 or later, which asks the operating system for the peer of a local
  // connection); 0 when the server cannot say. Window properties such as _NET_WM_PID are never
  // asked: any client may set them on its own windows.
  std::int64_t ProcessOf(Window window) {
    if (!HasClientIds()) return 0;
    XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    std::int64_t process = 0;
    if (XResQueryClientIds(display, 1, &spec, &count, &ids) == Success && ids != nullptr) {
      for (long i = 0; i < count; ++i) {
        if (XResGetClientIdType(&ids[i]) != XRES_CLIENT_ID_PID) continue;
        const pid_t pid = XResGetClientPid(&ids[i]);
        if (pid > 0) process = pid;
      }
      XResClientIdsDestroy(count, ids);
    }
    return process;
  }

  // Whether the server speaks X-Resource 1.2 (client ids); asked once per connection.
  bool HasClientIds() {
    if (clientIds == ClientIds::Unknown) {
      int event = 0, error = 0, major = 0, minor = 0;
      const bool present = XResQueryExtension(display, &event, &error) != 0 &&
                           XResQueryVersion(display, &major, &minor) != 0 && (major > 1 || (major == 1 && minor >= 2));
      clientIds = present ? ClientIds::Present : ClientIds::Missing;
    }
    return clientIds == ClientIds::Present;
  }

  // The WM_STATE of a client window, or -1 when it has none.
  long StateOf(Window window) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long state = -1;
    if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
      if (type == wmState && format == 32 && count >= 1) state = reinterpret_cast<long*>(data)[0];
      XFree(data);
    }
    return state;
  }

  // The window that carries WM_STATE at or below `window` (a window manager's frame holds its
  // client), or 0.
  Window ClientBelow(Window window, int depth) const {
    if (StateOf(window) >= 0) return window;
    if (depth >= kMaxFrameDepth) return 0;
    for (Window child : Children(window))
      if (Window client = ClientBelow(child, depth + 1)) return client;
    return 0;
  }

  bool Viewable(Window window, bool* overrideRedirect = nullptr) const {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
    if (overrideRedirect != nullptr) *overrideRedirect = attributes.override_redirect != 0;
    return attributes.map_state == IsViewable;
  }

  std::string NetWmName(Window window) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netWmName, 0, 4096, False, utf8String, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
      if (type == utf8String && format == 8) name.assign(reinterpret_cast<const char*>(data), count);
      XFree(data);
    }
    return name;
  }

  // WM_NAME in UTF-8, whatever its encoding (STRING, COMPOUND_TEXT, UTF8_STRING).
  std::string WmName(Window window) const {
    XTextProperty property{};
    std::string name;
    if (XGetWMName(display, window, &property) == 0 || property.value == nullptr) return name;
    char** list = nullptr;
    int count = 0;
    if (property.encoding == utf8String && property.format == 8) {
      name.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    } else if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && list != nullptr) {
      if (count > 0 && list[0] != nullptr) name = list[0];
      XFreeStringList(list);
    }
    XFree(property.value);
    return name;
  }

  bool TitleIs(Window window, const std::string& title) const {
    return NetWmName(window) == title || WmName(window) == title;
  }

  // The top-level client window shown for a child of the root: one with WM_STATE normal or
  // minimised, or without a window manager a mapped window that is not a pop-up.
  Window TopLevelOf(Window rootChild) const {
    if (Window client = ClientBelow(rootChild, 0)) {
      const long state = StateOf(client);
      return state == kNormalState || state == kIconicState ? client : 0;
    }
    bool overrideRedirect = false;
    if (!Viewable(rootChild, &overrideRedirect) || overrideRedirect) return 0;
    return rootChild;
  }

  // Every top-level window titled `title`, the top of the stack first (as the desktop finds
  // windows); with firstOnly, at most one.
  std::vector<Window> FindAll(const std::string& title, bool firstOnly) {
    std::vector<Window> found;
    if (title.empty() || !Open()) return found;
    const std::vector<Window> children = Children(Root());
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      const Window window = TopLevelOf(*it);
      if (window == 0 || !TitleIs(window, title)) continue;
      found.push_back(window);
      if (firstOnly) break;
    }
    return found;
  }

  Window Find(const std::string& title) {
    const std::vector<Window> found = FindAll(title, /*firstOnly=*/true);
    return found.empty() ? 0 : found.front();
  }

  bool WindowManagerActivates() const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool supported = false;
    if (XGetWindowProperty(display, Root(), netSupported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
      if (type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        supported = std::find(atoms, atoms + count, netActiveWindow) != atoms + count;
      }
      XFree(data);
    }
    return supported;
  }

  bool Exists(Window window) const {
    XWindowAttributes attributes{};
    return window != 0 && XGetWindowAttributes(display, window, &attributes) != 0;
  }

  bool Active(Window window) {
    if (window == 0 || !Open()) return false;
    if (WindowManagerActivates()) {
      Window active = 0;
      if (Xdo().get_active_window(xdo, &active) == XDO_SUCCESS && active == window) return true;
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // The focus may sit on a window inside the top-level one.
    for (int depth = 0; focus != 0 && focus != PointerRoot && depth < 64; ++depth) {
      if (focus == window) return true;
      if (focus == Root()) break;
      focus = Parent(focus);
    }
    return false;
  }

  // One pause of a wait that ends at `deadline`; false (no pause) when the deadline has passed or
  // a stop was asked for.
  bool PauseUntil(Steady::time_point deadline) {
    const auto now = Steady::now();
    if (now >= deadline || clock.StopRequested()) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    clock.Pause(static_cast<int>(std::min(left, kPollInterval).count()));
    return true;
  }
};

X11WindowService::X11WindowService(Clock& clock, std::string displayName) : impl_(std::make_unique<Impl>(clock)) {
  impl_->displayName = std::move(displayName);
}

X11WindowService::~X11WindowService() = default;

bool X11WindowService::Connected() { return impl_->Open(); }

WindowHandle X11WindowService::FindWindow(const std::string& title) { return impl_->Find(title); }

std::vector<WindowHandle> X11WindowService::FindWindows(const std::string& title) {
  const std::vector<Window> found = impl_->FindAll(title, /*firstOnly=*/false);
  return {found.begin(), found.end()};
}

WindowHandle X11WindowService::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
  const auto deadline = Steady::now() + timeout;
  for (;;) {
    if (const WindowHandle window = impl_->Find(title)) return window;
    if (!impl_->PauseUntil(deadline)) return 0;
  }
}

bool X11WindowService::Activate(WindowHandle handle, std::chrono::milliseconds timeout) {
  Impl& x = *impl_;
  const auto window = static_cast<Window>(handle);
  if (x.clock.StopRequested() || !x.Open() || !x.Exists(window)) return false;
  const auto deadline = Steady::now() + timeout;
  if (x.WindowManagerActivates()) {
    Xdo().activate_window(x.xdo, window);
  } else {
    // No window manager: map (a hidden window), raise, wait until it can take the focus.
    XMapRaised(x.display, window);
    XSync(x.display, False);
    while (!x.Viewable(window) && x.PauseUntil(deadline)) {
    }
    if (!x.Viewable(window)) return false;
    Xdo().focus_window(x.xdo, window);
  }
  XSync(x.display, False);
  for (;;) {
    if (x.Active(window)) return true;
    if (!x.PauseUntil(deadline)) return false;
  }
}

bool X11WindowService::IsActive(WindowHandle window) { return impl_->Active(static_cast<Window>(window)); }

bool X11WindowService::SendKeys(WindowHandle handle, const KeySequence& keys) {
  Impl& x = *impl_;
  const auto window = static_cast<Window>(handle);
  if (!x.Open()) return false;
  // Before each character or key: no stop asked for, and the target has the focus. After it,
  // the program's own windows get their turn (a stroke takes about one frame).
  const auto mayType = [&] { return !x.clock.StopRequested() && x.Active(window); };
  for (const KeyStroke& stroke : keys) {
    if (stroke.text.empty()) {
      if (!mayType()) return false;
      if (Xdo().send_keysequence_window(x.xdo, CURRENTWINDOW, XdoKeyName(stroke).c_str(), kKeyDelay) != XDO_SUCCESS)
        return false;
      XSync(x.display, False);
      x.clock.ProcessEvents();
      continue;
    }
    for (const std::string& character : Utf8Characters(stroke.text)) {
      if (!mayType()) return false;
      if (Xdo().enter_text_window(x.xdo, CURRENTWINDOW, character.c_str(), kKeyDelay) != XDO_SUCCESS) return false;
      XSync(x.display, False);
      x.clock.ProcessEvents();
    }
  }
  return true;
}

bool X11WindowService::BelongsToProcess(WindowHandle window, std::int64_t process) {
  Impl& x = *impl_;
  if (process <= 0 || !x.Open()) return false;
  std::int64_t current = x.ProcessOf(static_cast<Window>(window));
  // Up the process tree from the window's process: the started program may have started the one
  // that made the window (Wine's loader does).
  for (int depth = 0; current > 1 && depth < 32; ++depth) {
    if (current == process) return true;
    current = ParentProcess(current);
  }
  return false;
}

}  // namespace tw
