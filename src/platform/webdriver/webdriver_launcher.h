#pragma once
// Opens Chromium windows driven through ChromeDriver, which is started for each window on a free
// port of 127.0.0.1. Each window gets a new temporary profile (mode 0700), with the password
// manager, autofill and crash reports off, so no number typed into a page is kept or sent anywhere.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser.h"

namespace tw {

struct OpenedBrowser;

struct WebDriverOptions {
  // Empty: "chromedriver" in PATH, then /usr/lib/chromium/chromedriver.
  std::string driverPath;
  // Empty: /usr/lib/chromium/chromium, then "chromium" and "chromium-browser" in PATH.
  std::string browserPath;
  // A window without a screen (tests). The user's window is always visible.
  bool headless = false;
  std::chrono::milliseconds commandTimeout{10000};
  // The reads a wait repeats (title, address, finding an element).
  std::chrono::milliseconds pollTimeout{1000};
  std::chrono::milliseconds startTimeout{30000};
  // Where the temporary profiles go; empty: $XDG_RUNTIME_DIR, else the temporary folder.
  std::filesystem::path profileRoot;
};

class WebDriverLauncher : public BrowserLauncher {
 public:
  explicit WebDriverLauncher(WebDriverOptions options = {});
  ~WebDriverLauncher() override;

  BrowserOpen Open() override;

  // Closes every window this launcher opened that is still open, released ones too, and removes
  // their profiles (for tests; the program leaves released windows to the user).
  void CloseAll();

 private:
  WebDriverOptions options_;
  std::vector<std::shared_ptr<OpenedBrowser>> opened_;
};

}  // namespace tw
