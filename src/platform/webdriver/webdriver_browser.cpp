#include "platform/webdriver/webdriver_browser.h"

#include <algorithm>
#include <cctype>

#include "platform/webdriver/http_json.h"
#include "platform/webdriver/webdriver_keys.h"

namespace tw {
namespace {

constexpr const char* kElementKey = "element-6066-11e4-a52e-4f735466cecf";

// Element names are the program's own ("InetID", "Form1", ...): letters, digits, "_" and "-" only.
bool PlainName(const std::string& name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// Errors after which the browser cannot be driven any more.
bool LosesBrowser(const std::string& error, const std::string& message) {
  if (error == "invalid session id" || error == "no such window") return true;
  return error == "unknown error" &&
         (message.find("not reachable") != std::string::npos || message.find("disconnected") != std::string::npos);
}

}  // namespace

WebDriverBrowser::WebDriverBrowser(std::unique_ptr<DriverProcess> driver, std::string session, OpenedBrowser opened,
                                   std::chrono::milliseconds timeout, std::chrono::milliseconds pollTimeout,
                                   Clock& clock)
    : driver_(std::move(driver)),
      base_(driver_->BaseUrl()),
      session_(std::move(session)),
      opened_(std::move(opened)),
      timeout_(timeout),
      pollTimeout_(pollTimeout),
      clock_(clock) {}

WebDriverBrowser::~WebDriverBrowser() {
  if (!finished_) Quit();
}

std::optional<nlohmann::json> WebDriverBrowser::Command(const std::string& method, const std::string& path,
                                                        const nlohmann::json& body) {
  return Send(method, path, body, timeout_, false);
}

std::optional<nlohmann::json> WebDriverBrowser::Poll(const std::string& method, const std::string& path,
                                                     const nlohmann::json& body) {
  return Send(method, path, body, pollTimeout_, true);
}

std::optional<nlohmann::json> WebDriverBrowser::Send(const std::string& method, const std::string& path,
                                                     const nlohmann::json& body, std::chrono::milliseconds timeout,
                                                     bool poll) {
  if (gone_) return std::nullopt;
  const HttpReply reply = HttpJson(method, base_ + "/session/" + session_ + path, body, timeout, clock_);
  if (!reply.delivered) {
    if (poll && reply.timedOut) {
      waiting_ = true;
      return std::nullopt;
    }
    // No answer: the driver or the browser hangs or has ended; nothing more is asked of it.
    gone_ = true;
    return std::nullopt;
  }
  waiting_ = false;
  const nlohmann::json value =
      reply.body.is_object() && reply.body.contains("value") ? reply.body["value"] : nlohmann::json();
  if (reply.status == 200) return value;
  const std::string error = value.is_object() ? value.value("error", "") : "";
  const std::string message = value.is_object() ? value.value("message", "") : "";
  if (LosesBrowser(error, message)) gone_ = true;
  return std::nullopt;
}

std::optional<nlohmann::json> WebDriverBrowser::Script(const std::string& script, const nlohmann::json& args) {
  return Command("POST", "/execute/sync", {{"script", script}, {"args", args}});
}

std::optional<nlohmann::json> WebDriverBrowser::FindByName(const std::string& name) {
  if (!PlainName(name)) return std::nullopt;
  const auto found = Poll("POST", "/element", {{"using", "css selector"}, {"value", "[name=\"" + name + "\"]"}});
  if (!found || !found->is_object() || !found->contains(kElementKey)) return std::nullopt;
  return found;
}

void WebDriverBrowser::Start() { Command("POST", "/url", {{"url", "about:blank"}}); }

bool WebDriverBrowser::Navigate(const std::string& url) {
  // Returns at once (the session loads pages without waiting); the title is polled afterwards.
  return Command("POST", "/url", {{"url", url}}).has_value();
}

std::optional<std::string> WebDriverBrowser::Title() {
  const auto title = Poll("GET", "/title");
  // A page still on its way has no title yet.
  if (!title && waiting_) return std::string();
  if (!title || !title->is_string()) return std::nullopt;
  return title->get<std::string>();
}

std::optional<std::string> WebDriverBrowser::CurrentUrl() {
  const auto url = Poll("GET", "/url");
  if (!url || !url->is_string()) return std::nullopt;
  return url->get<std::string>();
}

std::optional<ScreenSize> WebDriverBrowser::Screen() {
  const auto size = Script("return [window.screen.width, window.screen.height];", nlohmann::json::array());
  if (!size || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number())
    return std::nullopt;
  return ScreenSize{(*size)[0].get<int>(), (*size)[1].get<int>()};
}

bool WebDriverBrowser::SetWindowRect(const BrowserRect& r) {
  return Command("POST", "/window/rect", {{"x", r.left}, {"y", r.top}, {"width", r.width}, {"height", r.height}})
      .has_value();
}

bool WebDriverBrowser::FocusElement(const std::string& name) {
  const auto element = FindByName(name);
  if (!element) return false;
  // An element that takes no focus of its own (a form) is made focusable out of the tab order, so
  // that the next Tab goes to the first field after it.
  const auto focused = Script(
      "var e = arguments[0];"
      "if (e.tabIndex < 0 && !e.hasAttribute('tabindex')) e.setAttribute('tabindex', '-1');"
      "e.focus();"
      "return document.activeElement === e;",
      nlohmann::json::array({*element}));
  return focused && focused->is_boolean() && focused->get<bool>();
}

bool WebDriverBrowser::SetElementValue(const std::string& name, const std::string& value) {
  const auto element = FindByName(name);
  if (!element) return false;
  return Script(
             "var e = arguments[0]; e.value = arguments[1];"
             "e.dispatchEvent(new Event('input', {bubbles: true}));"
             "e.dispatchEvent(new Event('change', {bubbles: true}));"
             "return true;",
             nlohmann::json::array({*element, value}))
      .has_value();
}

bool WebDriverBrowser::SendKeys(const KeySequence& keys) {
  const std::optional<nlohmann::json> actions = KeyActions(keys);
  if (!actions) return false;
  const bool sent = Command("POST", "/actions", *actions).has_value();
  Command("DELETE", "/actions");
  return sent;
}

void WebDriverBrowser::Quit() {
  if (finished_) return;
  finished_ = true;
  // A driver held up by a page would hold the close back as well: the process is ended instead.
  if (!gone_ && !waiting_) HttpJson("DELETE", base_ + "/session/" + session_, nullptr, timeout_, clock_);
  gone_ = true;
  driver_->Stop();
  // A browser that its driver could not close is ended by its process id.
  EndProcessGroup(opened_.pid, clock_);
  std::error_code error;
  std::filesystem::remove_all(opened_.profile, error);
}

void WebDriverBrowser::Release() {
  if (finished_) return;
  finished_ = true;
  gone_ = true;
  // The session is detached: the window outlives its driver.
  driver_->Stop();
}

}  // namespace tw
