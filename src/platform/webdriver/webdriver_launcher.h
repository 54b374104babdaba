#pragma once
// Opens Chromium windows driven through ChromeDriver, which is started for each window on a free
// port of 127.0.0.1. Each window gets a new temporary profile (mode 0700) and is an incognito
// window with the password manager, autofill and crash reports off, so no number typed into a
// page is kept or sent anywhere: the browser writes no session to restore (pages, form posts),
// no history, cookies or cache into the profile. A profile stays only while its browser runs: the
// launcher removes the profiles of ended browsers (see profile_sweep.h) when it is made, at each
// Open and when it is destroyed. Every wait (for the driver, the browser, an answer) goes through
// the clock given, so the program's windows stay live while a browser starts.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/browser.h"

namespace tw {

class Clock;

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
  WebDriverLauncher(WebDriverOptions options, Clock& clock);
  ~WebDriverLauncher() override;

  BrowserOpen Open() override;

 private:
  void Sweep();

  WebDriverOptions options_;
  Clock& clock_;
  std::filesystem::path root_;
  // The profiles of the browsers this launcher started that may still be there.
  std::vector<std::filesystem::path> started_;
};

}  // namespace tw
