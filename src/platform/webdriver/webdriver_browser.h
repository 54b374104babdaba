#pragma once
// A Chromium window driven over the W3C WebDriver protocol through the ChromeDriver process that
// was started for it. The session is made "detached": when the browser is released the driver
// ends and the window stays with the user.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/browser.h"
#include "platform/webdriver/driver_process.h"

namespace tw {

class Clock;

// What is known of one opened browser: its main process and its temporary profile folder.
struct OpenedBrowser {
  int pid = 0;
  std::filesystem::path profile;
};

class WebDriverBrowser : public Browser {
 public:
  // timeout bounds every command; pollTimeout the reads that a wait repeats (title, address,
  // finding an element): the driver holds those back while a page is still coming, and such a
  // read is answered as "not there yet" instead. The clock keeps the windows live meanwhile.
  WebDriverBrowser(std::unique_ptr<DriverProcess> driver, std::string session, OpenedBrowser opened,
                   std::chrono::milliseconds timeout, std::chrono::milliseconds pollTimeout, Clock& clock);
  ~WebDriverBrowser() override;

  // Puts the new window on an empty page, from which pages are loaded.
  void Start();

  bool Navigate(const std::string& url) override;
  std::optional<std::string> Title() override;
  std::optional<std::string> CurrentUrl() override;
  std::optional<ScreenSize> Screen() override;
  bool SetWindowRect(const BrowserRect& rect) override;
  bool FocusElement(const std::string& name) override;
  bool SetElementValue(const std::string& name, const std::string& value) override;
  bool SendKeys(const KeySequence& keys) override;
  bool Gone() const override { return gone_; }
  // Ends the browser and removes its profile.
  void Quit() override;
  // The window stays with the user, on its profile; the launcher removes that once the browser
  // has ended.
  void Release() override;

 private:
  // One command of the session; nullopt when it failed (a lost browser or driver marks it gone).
  std::optional<nlohmann::json> Command(const std::string& method, const std::string& path,
                                        const nlohmann::json& body = nullptr);
  // A read that a wait repeats: no answer within pollTimeout leaves the browser as it is and sets
  // waiting_.
  std::optional<nlohmann::json> Poll(const std::string& method, const std::string& path,
                                     const nlohmann::json& body = nullptr);
  std::optional<nlohmann::json> Send(const std::string& method, const std::string& path, const nlohmann::json& body,
                                     std::chrono::milliseconds timeout, bool poll);
  std::optional<nlohmann::json> Script(const std::string& script, const nlohmann::json& args);
  // The element reference of the element with that name attribute.
  std::optional<nlohmann::json> FindByName(const std::string& name);

  std::unique_ptr<DriverProcess> driver_;
  std::string base_;
  std::string session_;
  OpenedBrowser opened_;
  std::chrono::milliseconds timeout_;
  std::chrono::milliseconds pollTimeout_;
  Clock& clock_;
  bool gone_ = false;
  bool waiting_ = false;  // the last read went unanswered: the driver is held up by a page
  bool finished_ = false;
};

}  // namespace tw
